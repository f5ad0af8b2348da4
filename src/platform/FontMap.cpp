#include "platform/FontMap.h"

#include <QFile>
#include <QFontDatabase>
#include <QHash>
#include <QStringList>

namespace platform {
namespace {

const QString kKaiTW = QStringLiteral("AR PL UKai TW");
const QString kMingTW = QStringLiteral("AR PL UMing TW");

// Faces that measure like Tahoma, loaded into the program the first time a document asks for
// Tahoma: fontconfig does not list the folder they are installed in.
const char* const kTahomaFiles[] = {"/usr/share/wine/fonts/tahoma.ttf", "/usr/share/wine/fonts/tahomabd.ttf"};

void loadTahoma() {
    static bool loaded = false;
    if (loaded) return;
    loaded = true;
    for (const char* path : kTahomaFiles)
        if (QFile::exists(QString::fromLatin1(path)))
            QFontDatabase::addApplicationFont(QString::fromLatin1(path));
}

bool isFace(const QString& f, std::initializer_list<const char*> names) {
    for (const char* n : names)
        if (f.compare(QString::fromUtf8(n), Qt::CaseInsensitive) == 0) return true;
    return false;
}

// Candidates in order of preference; the first installed one is taken. The Latin faces come
// first as the faces that measure as the named ones do (same advance widths), then the closest
// by measured width.
QStringList candidatesFor(const QString& face) {
    const QString f = face.trimmed();
    if (isFace(f, {"標楷體", "DFKai-SB"})) return {kKaiTW, "Noto Serif CJK TC", kMingTW};
    if (isFace(f, {"細明體", "新細明體", "MingLiU", "PMingLiU"})) return {kMingTW, "Noto Serif CJK TC"};
    if (isFace(f, {"Tahoma"})) {
        loadTahoma();
        return {"Tahoma", "Liberation Sans", "DejaVu Sans", "Noto Sans CJK TC"};
    }
    if (isFace(f, {"Arial"})) return {"Liberation Sans", "DejaVu Sans", "Noto Sans CJK TC"};
    if (isFace(f, {"Times New Roman"})) return {"Liberation Serif", "DejaVu Serif", "Noto Serif CJK TC"};
    if (isFace(f, {"Courier New"})) return {"Liberation Mono", "DejaVu Sans Mono", "Noto Sans Mono CJK TC"};
    return {f, "Noto Sans CJK TC", kMingTW, "DejaVu Sans"};
}

// The Chinese glyphs a Latin face lacks are drawn in the Traditional Ming face, as Windows links
// these faces to 新細明體 for them.
bool isChineseFamily(const QString& family) {
    return family.startsWith(QStringLiteral("AR PL ")) || family.contains(QStringLiteral("CJK"));
}

}  // namespace

QString FontMap::family(const QString& face) {
    static QHash<QString, QString> cache;
    auto it = cache.constFind(face);
    if (it != cache.constEnd()) return *it;
    const QStringList candidates = candidatesFor(face);
    const QStringList installed = QFontDatabase::families();
    QString chosen;
    for (const QString& c : candidates) {
        if (!c.isEmpty() && installed.contains(c, Qt::CaseInsensitive)) {
            chosen = c;
            break;
        }
    }
    if (chosen.isEmpty()) chosen = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    cache.insert(face, chosen);
    return chosen;
}

QFont FontMap::font(const QString& face, double pointSize, bool bold) {
    QFont f;
    const QString fam = family(face);
    if (isChineseFamily(fam))
        f.setFamily(fam);
    else
        f.setFamilies({fam, kMingTW});
    f.setPointSizeF(pointSize > 0 ? pointSize : 10.0);
    f.setBold(bold);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

}  // namespace platform
