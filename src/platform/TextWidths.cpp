#include "platform/TextWidths.h"

namespace platform {
namespace {
// Texts measured whole that a font keeps before it starts afresh: a long run of reports then
// holds no more than this many.
constexpr qsizetype kWholeKept = 1 << 18;
}  // namespace

bool isUnshapedCjk(char16_t u) {
    return (u >= 0x3000 && u < 0x3040) || (u >= 0x3400 && u < 0xA000) || (u >= 0xF900 && u < 0xFB00) ||
           (u >= 0xFF00 && u < 0xFFF0);
}

TextWidths::TextWidths(const QFont& font, Unshaped unshaped) : m_fm(font), m_unshaped(unshaped) {}

qreal TextWidths::width(const QString& text) {
    qreal w = 0;
    for (QChar ch : text) {
        const char16_t u = ch.unicode();
        if (!m_unshaped(u)) {
            auto it = m_whole.constFind(text);
            if (it != m_whole.constEnd()) return *it;
            if (m_whole.size() >= kWholeKept) m_whole.clear();
            return *m_whole.insert(text, m_fm.horizontalAdvance(text));
        }
        if (m_advance.empty()) m_advance.assign(0x10000, -1.0f);
        float& a = m_advance[u];
        if (a < 0) a = static_cast<float>(m_fm.horizontalAdvance(QString(ch)));
        w += a;
    }
    return w;
}

}  // namespace platform
