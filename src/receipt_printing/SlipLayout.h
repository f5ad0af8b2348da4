#pragma once
// What the paper slips and checks of the receipt-printer form and the 4x8 slip form share in
// laying out their texts: a text held between two edges (the roll's line, a frame) by the print
// control's wrapping rules, where it would otherwise run off the paper or over a line; a text the
// store stored fitted to its room; a page foot that grows upwards; the page break of a framed
// document's rows; a list of numbers or codes that breaks only between its items.
#include <QString>
#include <QStringList>
#include <functional>

#include "platform/RoomText.h"

namespace receipt {

// Writes text as a paragraph whose lines run from the current X to right (twips from the paper's
// left edge), wrapped there by the print control's rules (at blanks and between Chinese
// characters; a figure stays whole, drawn smaller where the span cannot hold it), each line
// placed by the alignment code between the two; then a line end to the margin as it was. Gives
// the height its lines take beyond the first (0 for one line), by which a document moves down
// what it places under the line.
double SpanParagraph(platform::PrintControl& vsp, const QString& text, double right);

// A text the store stored (a footer) as laid out in a room, and its fitting: platform/RoomText.h.
using platform::FitToRoom;
using platform::RoomText;

// The smallest size a footer is drawn at on the slips and checks.
constexpr double kLeastFootSize = 7;

// Writes a text the store stored as SpanParagraph does, fitted (FitToRoom) to the room from the
// current Y down to bottom (twips from the paper's top). The font size is left as it was.
void RoomParagraph(platform::PrintControl& vsp, const QString& text, double right, double bottom,
                   double minSize);

// A text drawn at a fixed place beside another (a head's table name before its guest count): it
// keeps to its room, from the current X to right and at most lines lines of its size high. It is
// drawn smaller where that holds it on one line, by half points down to the size under which a
// figure would not read (PrintControl::figureFloor); at that size it wraps into its lines; what
// they cannot hold ends after a whole piece with "…" (FitToRoom). Written as SpanParagraph
// writes it, a smaller line with its bottom where a line of the current size would have it; gives
// the height it takes beyond one line of the current size (0 for one line), by which a document
// moves down what it places under it. The font size is left as it was.
double FixedText(platform::PrintControl& vsp, const QString& text, double right, int lines);

// A page foot of a framed form: the footer as laid out, and the top of its first line.
struct Foot {
    double top = 0;
    RoomText text;
};

// The page foot of a text the store stored in regular weight at size points, wrapped to lines of
// width twips, whose last line stands at lastTop (where a foot of one line stands): a longer foot
// grows upwards, inside the frame it stands in, over the lower half of the room from rowsTop (where
// the rows start under the head) down to lastTop at the most, and below keepClear (what stands low
// on the page, the check's totals); fitted (FitToRoom, down to kLeastFootSize) where that room
// cannot hold it. The font is left as it was.
Foot PageFoot(platform::PrintControl& vsp, const QString& text, double size, double width, double lastTop,
              double rowsTop, double keepClear = 0);
// Writes the foot from its top, its lines running from left to right (twips from the paper's left
// edge), in the current face and weight. The font size is left as it was.
void WriteFoot(platform::PrintControl& vsp, const Foot& foot, double left, double right);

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
