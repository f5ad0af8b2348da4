#include "platform/FontMap.h"

#include <QFontDatabase>
#include <QHash>
#include <QStringList>

namespace platform {
namespace {

// Candidates in order of preference; the first installed one is taken.
QStringList candidatesFor(const QString& face) {
    const QString f = face.trimmed();
    if (f == QStringLiteral("標楷體") || f.compare("DFKai-SB", Qt::CaseInsensitive) == 0)
        return {"AR PL UKai TW", "AR PL UKai HK", "AR PL UKai CN", "Noto Serif CJK TC"};
    if (f == QStringLiteral("細明體") || f == QStringLiteral("新細明體") ||
        f.compare("MingLiU", Qt::CaseInsensitive) == 0 || f.compare("PMingLiU", Qt::CaseInsensitive) == 0)
        return {"AR PL UMing TW", "AR PL UMing HK", "AR PL UMing CN", "Noto Serif CJK TC"};
    if (f.compare("Tahoma", Qt::CaseInsensitive) == 0 || f.compare("Arial", Qt::CaseInsensitive) == 0)
        return {"DejaVu Sans", "Liberation Sans", "Noto Sans", "Noto Sans CJK TC"};
    if (f.compare("Times New Roman", Qt::CaseInsensitive) == 0)
        return {"Liberation Serif", "DejaVu Serif", "Noto Serif", "Noto Serif CJK TC"};
    if (f.compare("Courier New", Qt::CaseInsensitive) == 0)
        return {"Liberation Mono", "DejaVu Sans Mono", "Noto Sans Mono CJK TC"};
    return {f, "Noto Sans CJK TC", "AR PL UMing TW", "DejaVu Sans"};
}

}  // namespace

QString FontMap::family(const QString& face) {
    static QHash<QString, QString> cache;
    auto it = cache.constFind(face);
    if (it != cache.constEnd()) return *it;
    const QStringList installed = QFontDatabase::families();
    QString chosen;
    for (const QString& c : candidatesFor(face)) {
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
    QFont f(family(face));
    f.setPointSizeF(pointSize > 0 ? pointSize : 10.0);
    f.setBold(bold);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

}  // namespace platform
