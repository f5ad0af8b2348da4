#pragma once
// The laid-out document of the print control: pages of items (texts, lines, rectangles, fills,
// pictures) placed in twips from the page's top-left corner, and the text measurer that the
// layout uses. The renderer draws these items; tests read them.
#include <QColor>
#include <QHash>
#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <vector>

namespace platform {

struct PrintFont {
    QString name;
    double size = 10.0;  // points
    bool bold = false;
    bool operator==(const PrintFont& o) const { return name == o.name && size == o.size && bold == o.bold; }
};

// A long report holds millions of items: the members are ordered so that no padding sits
// between them.
struct PrintItem {
    enum Kind : unsigned char { Text, Line, Rect, Fill, Picture };
    // Text: the top-left of its line box and its measured width and line height. Line: from (x, y)
    // to (x + w, y + h). Rect, Fill, Picture: the box.
    double x = 0, y = 0, w = 0, h = 0;
    QString text;
    QRectF clipRect;
    int font = -1;     // index into PrintDoc::fonts (texts)
    int picture = -1;  // index into PrintDoc::pictures
    int vAlign = 0;    // texts: 0 top, 1 bottom, 2 baseline group of the alignment code
    QRgb color = 0xff000000;
    Kind kind = Text;
    bool clip = false;  // texts of table cells are clipped to their cell
    // Texts: how the layout broke a longer text into lines (PrintItem::WrapFlags).
    unsigned char wrap = 0;
    enum WrapFlags : unsigned char {
        WrapBelow = 1,    // the layout broke the text after this line
        WrapAbove = 2,    // this line goes on from the line the layout broke before it
        WrapAtBlank = 4,  // with WrapBelow: the break stood at a blank, which was dropped
    };
};

struct PrintPage {
    std::vector<PrintItem> items;
};

struct PrintDoc {
    QSizeF pageSize;  // twips, as oriented
    std::vector<PrintPage> pages;
    std::vector<PrintFont> fonts;
    std::vector<QImage> pictures;
    QString jobName;

    int fontIndex(const PrintFont& f);
    int pageCount() const { return static_cast<int>(pages.size()); }

  private:
    int fontIndexOf(const PrintFont& f);
    QHash<QString, int> m_fontIndex;
    PrintFont m_lastFont;  // the font asked for last and its index
    int m_lastFontIndex = -1;
};

// Measures texts in twips. The layout asks it for each text's width and each font's line height.
class TextMeasurer {
  public:
    virtual ~TextMeasurer() = default;
    // The width of one line of text in twips. A measurer keeps nothing of text beyond the call
    // but a copy of its own: a caller may hand it a view of a longer text (QString::fromRawData).
    virtual double width(const QString& text, const PrintFont& font) = 0;
    virtual double lineHeight(const PrintFont& font) = 0;
};

// Qt font metrics on a 1440-dot-per-inch reference, through the font map.
class QtTextMeasurer : public TextMeasurer {
  public:
    QtTextMeasurer();
    ~QtTextMeasurer() override;
    double width(const QString& text, const PrintFont& font) override;
    double lineHeight(const PrintFont& font) override;

  private:
    struct Impl;
    Impl* d;
};

// A fixed advance for tests: every narrow character is advancePerPoint × size twips wide, a wide
// (CJK, full-width) character twice that; a line is lineHeightPerPoint × size twips high. At the
// defaults and 10 points: "A" 100, "中" 200, a line 240 twips.
class FixedAdvanceMeasurer : public TextMeasurer {
  public:
    explicit FixedAdvanceMeasurer(double advancePerPoint = 10.0, double lineHeightPerPoint = 24.0)
        : m_advance(advancePerPoint), m_line(lineHeightPerPoint) {}
    double width(const QString& text, const PrintFont& font) override;
    double lineHeight(const PrintFont& font) override { return m_line * font.size; }
    static bool isWide(QChar c) { return c.unicode() >= 0x1100; }

  private:
    double m_advance, m_line;
};

// The measurer new print controls use (the Qt one unless a test installs another). Not owned.
TextMeasurer& defaultMeasurer();
void setDefaultMeasurer(TextMeasurer* m);

}  // namespace platform
