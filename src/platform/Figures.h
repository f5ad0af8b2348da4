#pragma once
// What a printed text is made of, for every layout that must keep its figures whole (the print
// control's paragraphs and table cells, the receipt printer's lines): blanks, text and figures.
//
// A figure is a number with what belongs to it:
// - the number: digits with the marks between and around them, its sign, its decimal point
//   (1,234.56  -12.5  .5  2024/02/29  12:30  (02)2345-6789#123  :9999  C/N:4311-****-1234);
// - a unit or prefix of one or two letters glued to it (x2  AB12345678  200g  330ml  12x24);
// - the wide character it touches on either side: behind it its unit (100元  2杯), before it the
//   word it goes with (段100號  帶-999999  前12:30送), so that no line begins with a bare number
//   parted from its word or ends with one parted from its unit. A number behind a figure's wide
//   unit begins a figure of its own (2026年|1月|28日, 1樓|2樓|3樓): a date, an address or a list
//   may break between its figures, never inside one.
// A run of three letters or more is text, also where it touches digits: Heineken330mlx24Can is
// the text "Heineken", the figure "330", the text "mlx", the figure "24" and the text "Can".
// Full-width digits and letters count as their narrow forms, the minus sign U+2212 as "-"; a
// full-width mark is a wide character ("１，２３４" is whole, "辣；18:45上菜" breaks before "；").
//
// A line may break at the edge of any span: at blanks, around each wide character of text,
// between text and a figure (so a text breaks first between letters and digits). A run of narrow
// text breaks inside only where it alone is wider than the line. A figure never breaks.
#include <QString>
#include <QStringView>
#include <vector>

namespace platform {

struct TextSpan {
    enum Kind : unsigned char { Blank, Text, Figure };
    qsizetype from = 0, to = 0;  // [from, to) of the line
    Kind kind = Text;
    bool operator==(const TextSpan&) const = default;
};

// The spans of one line of text, in order, tiling it: each run of blanks one Blank span, each
// figure one Figure span, each wide character of text and each run of narrow text between them
// one Text span.
std::vector<TextSpan> textSpans(QStringView line);

// Whether the text holds a figure: a digit, narrow or full-width.
bool holdsFigure(QStringView text);

// Whether breaking the line before position at (0 < at < size) would part a figure: inside its
// number, or between the number and its unit. The number and its unit going whole to the next line
// after the word before them leaves the figure whole (the layout keeps them together where it can).
bool breaksFigure(QStringView line, qsizetype at);

}  // namespace platform
