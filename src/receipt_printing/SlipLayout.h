#pragma once
// What the paper slips and checks of the receipt-printer form and the 4x8 slip form share in
// laying out their texts: a text held between two edges (the roll's line, a frame) by the print
// control's wrapping rules, where it would otherwise run off the paper or over a line; a page foot
// that grows upwards; the page break of a framed document's rows; a list of numbers or codes that
// breaks only between its items.
#include <QString>
#include <QStringList>

namespace platform {
class PrintControl;
}

namespace receipt {

// Writes text as a paragraph whose lines run from the current X to right (twips from the paper's
// left edge), wrapped there by the print control's rules (at blanks and between Chinese
// characters; a figure stays whole, drawn smaller where the span cannot hold it), each line
// placed by the alignment code between the two; then a line end to the margin as it was. Gives
// the height its lines take beyond the first (0 for one line), by which a document moves down
// what it places under the line.
double SpanParagraph(platform::PrintControl& vsp, const QString& text, double right);

// Writes text as SpanParagraph does, in the room from the current Y down to bottom (twips from
// the paper's top): a text whose lines would pass bottom is drawn smaller, by half points down to
// minSize, and what still passes bottom at that size is left out after the last character that
// fits. The font size is left as it was.
void RoomParagraph(platform::PrintControl& vsp, const QString& text, double right, double bottom,
                   double minSize);

// The top of a page foot of text in regular weight at size points, wrapped to lines of width
// twips, whose last line stands at lastTop (where a foot of one line stands): a longer foot grows
// upwards, inside the frame it stands in. The font is left as it was.
double FootTop(platform::PrintControl& vsp, const QString& text, double size, double width, double lastTop);

// Whether the rows of one item, of this height, go on a new page of a framed document rather than
// at the current Y: they would start below breakY (the document's own rule) or end below bottom
// (the line or the page foot below them).
bool BreaksPage(const platform::PrintControl& vsp, double height, double breakY, double bottom);

// Items (invoice numbers, card types, a check number and its pay label) joined by separator and
// laid out for lines from the current X to right (twips from the paper's left edge) by the print
// control's list layout: a line end only between two items, where the next would pass the line.
QString ListText(platform::PrintControl& vsp, const QStringList& items, const QString& separator,
                 double right);

}  // namespace receipt
