#pragma once
// Text widths measured once per font: a text made only of characters that the font draws with
// their own advance whatever stands beside them (no kerning, no joining) is as wide as the sum of
// those advances, each measured once; any other text is measured whole, once per distinct text.
// The grid's column fitting and the print control's layout both measure through it.
#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QString>
#include <vector>

namespace platform {

class TextWidths {
  public:
    // Whether the font draws UTF-16 unit u with its own advance, whatever its neighbours.
    using Unshaped = bool (*)(char16_t u);
    TextWidths(const QFont& font, Unshaped unshaped);
    // The width of one line of text, in the font's pixels.
    qreal width(const QString& text);

  private:
    // The advance of a unit met for the first time, or a negative value when it is shaped.
    float meet(char16_t u);
    qreal wholeWidth(const QString& text);

    QFontMetricsF m_fm;
    Unshaped m_unshaped;
    std::vector<float>
        m_advance;  // by UTF-16 unit: its advance, or < 0 (not met, shaped); sized on first use
    QHash<QString, qreal> m_whole;
};

// CJK ideographs, CJK punctuation and full-width forms: the Chinese faces draw each with its own
// advance, and a Latin face draws them in its linked Chinese face, so never kerned against Latin.
bool isUnshapedCjk(char16_t u);

}  // namespace platform
