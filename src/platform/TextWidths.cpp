#include "platform/TextWidths.h"

namespace platform {
namespace {
// Texts measured whole that a font keeps before it starts afresh: a long run of reports then
// holds no more than this many.
constexpr qsizetype kWholeKept = 1 << 18;
// Entries of the advance table that are no advance: a unit not met yet, and one that is shaped
// with its neighbours (its texts are measured whole).
constexpr float kUnmet = -1.0f;
constexpr float kShaped = -2.0f;
}  // namespace

bool isUnshapedCjk(char16_t u) {
    return (u >= 0x3000 && u < 0x3040) || (u >= 0x3400 && u < 0xA000) || (u >= 0xF900 && u < 0xFB00) ||
           (u >= 0xFF00 && u < 0xFFF0);
}

TextWidths::TextWidths(const QFont& font, Unshaped unshaped) : m_fm(font), m_unshaped(unshaped) {}

// The per-character path is one table read: whether a unit is drawn alone is asked, and its
// advance measured, the first time the unit is met.
qreal TextWidths::width(const QString& text) {
    if (m_advance.empty()) m_advance.assign(0x10000, kUnmet);
    const float* advance = m_advance.data();
    qreal w = 0;
    // read in place: utf16() would copy a text handed as a view (QString::fromRawData) to end it
    const char16_t* p = reinterpret_cast<const char16_t*>(text.constData());
    const char16_t* const end = p + text.size();
    for (; p < end; ++p) {
        const char16_t u = *p;
        float a = advance[u];
        if (a < 0) {
            a = meet(u);
            if (a < 0) return wholeWidth(text);
        }
        w += a;
    }
    return w;
}

float TextWidths::meet(char16_t u) {
    float& a = m_advance[u];
    if (a == kUnmet)
        a = m_unshaped(u) ? static_cast<float>(m_fm.horizontalAdvance(QString(QChar(u)))) : kShaped;
    return a;
}

qreal TextWidths::wholeWidth(const QString& text) {
    auto it = m_whole.constFind(text);
    if (it != m_whole.constEnd()) return *it;
    if (m_whole.size() >= kWholeKept) m_whole.clear();
    // kept as a copy of its own: a caller may hand a text that lives only as long as the call
    // (QString::fromRawData over a table's body)
    return *m_whole.insert(QString(text.constData(), text.size()), m_fm.horizontalAdvance(text));
}

}  // namespace platform
