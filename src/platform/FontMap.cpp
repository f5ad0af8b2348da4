#include "platform/FontMap.h"

#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>
#include <QPainterPath>
#include <QRawFont>
#include <QStringList>
#include <QtEndian>
#include <thread>

#include <fontconfig/fontconfig.h>

namespace platform {
namespace {

const QString kKaiTW = QStringLiteral("AR PL UKai TW");
const QString kMingTW = QStringLiteral("AR PL UMing TW");

// Faces that measure like Tahoma, loaded into the program the first time a document asks for
// Tahoma: fontconfig does not list the folder they are installed in.
const char* const kTahoma = "/usr/share/wine/fonts/tahoma.ttf";
const char* const kTahomaBold = "/usr/share/wine/fonts/tahomabd.ttf";

QByteArray readFile(const char* path) {
    QFile f(QString::fromLatin1(path));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// True when the bold face draws the regular face's outlines: the same shapes, only wider
// advances (the Wine bold face keeps its bold shapes in screen bitmaps alone).
bool hasRegularOutlines(const QByteArray& regular, const QByteArray& bold) {
    const QRawFont r(regular, 2048), b(bold, 2048);
    if (!r.isValid() || !b.isValid()) return false;
    const QString probe = QStringLiteral("0HWm/");
    const QList<quint32> rg = r.glyphIndexesForString(probe), bg = b.glyphIndexesForString(probe);
    if (rg.size() != probe.size() || bg.size() != probe.size()) return false;
    for (qsizetype i = 0; i < probe.size(); ++i)
        if (r.pathForGlyph(rg[i]) != b.pathForGlyph(bg[i])) return false;
    return true;
}

// The bold face marked as a face that is not bold (weight 600, no bold bit in OS/2 or head):
// asked for bold, Qt then emboldens its outlines, as it does for a face without a bold, while
// the face's own advances keep the widths of Tahoma Bold. Empty when the tables are not found.
QByteArray markedNotBold(QByteArray font) {
    const auto u16 = [&](qsizetype at) { return qFromBigEndian<quint16>(font.constData() + at); };
    const auto u32 = [&](qsizetype at) { return qFromBigEndian<quint32>(font.constData() + at); };
    const auto put16 = [&](qsizetype at, quint16 v) { qToBigEndian<quint16>(v, font.data() + at); };
    if (font.size() < 12) return {};
    const int tables = u16(4);
    if (font.size() < 12 + 16 * tables) return {};
    bool os2 = false, head = false;
    for (int i = 0; i < tables; ++i) {
        const qsizetype rec = 12 + 16 * i;
        const QByteArray tag = font.mid(rec, 4);
        const qsizetype at = u32(rec + 8), length = u32(rec + 12);
        if (at + length > font.size()) return {};
        if (tag == "OS/2" && length >= 64) {
            put16(at + 4, 600);                             // usWeightClass
            put16(at + 62, u16(at + 62) & ~quint16(0x20));  // fsSelection: not bold
            os2 = true;
        } else if (tag == "head" && length >= 46) {
            put16(at + 44, u16(at + 44) & ~quint16(0x01));  // macStyle: not bold
            head = true;
        }
    }
    return os2 && head ? font : QByteArray();
}

void loadTahoma() {
    static bool loaded = false;
    if (loaded) return;
    loaded = true;
    const QByteArray regular = readFile(kTahoma);
    if (!regular.isEmpty()) QFontDatabase::addApplicationFontFromData(regular);
    const QByteArray bold = readFile(kTahomaBold);
    if (bold.isEmpty()) return;
    const QByteArray marked = hasRegularOutlines(regular, bold) ? markedNotBold(bold) : QByteArray();
    QFontDatabase::addApplicationFontFromData(marked.isEmpty() ? bold : marked);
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

// The reading of the font configuration started by prepare(), waited for at the first family
// asked for and at the program's end.
class Preparation {
  public:
    ~Preparation() { wait(); }
    void start() {
        if (!m_thread.joinable()) m_thread = std::thread([] { FcInit(); });
    }
    void wait() {
        if (m_thread.joinable()) m_thread.join();
    }

  private:
    std::thread m_thread;
};

Preparation& preparation() {
    static Preparation p;
    return p;
}

}  // namespace

void FontMap::setApplicationFace(const QString& face) {
    const double size = QGuiApplication::font().pointSizeF();
    QGuiApplication::setFont(font(face, size > 0 ? size : 9, false));
}

void FontMap::prepare() {
    preparation().start();
}

QString FontMap::family(const QString& face) {
    static QHash<QString, QString> cache;
    auto it = cache.constFind(face);
    if (it != cache.constEnd()) return *it;
    preparation().wait();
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
