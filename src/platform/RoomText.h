#pragma once
// A text kept to a room it may not pass (a store's footer under a frame, a text drawn at a fixed
// place before the next one): drawn smaller, and where that is not enough ended after a whole
// piece with the mark "…", never inside a figure or a word.
#include <QString>
#include <functional>

namespace platform {

class PrintControl;

// A text as laid out in a room: the size it is drawn at, and what is drawn: the text whole, or
// its start ended with the mark "…"; nothing where the room holds not even the mark.
struct RoomText {
    double size = 0;
    QString text;
};

// Fits a text to a room, whose fits tells whether it holds a text in the current font: at the
// current size where it holds the text, else drawn smaller, by half points down to minSize; one
// the room cannot hold at that size either ends after the most of its pieces that the room holds
// with the mark "…" after them, at a blank or beside a Chinese character, never inside a figure
// or a word. The font size is left as it was.
RoomText FitToRoom(PrintControl& vsp, const QString& text, double minSize,
                   const std::function<bool(const QString&)>& fits);

// A text on one line of width twips in the current font: smaller where that holds it, down to the
// size under which a figure would not read (PrintControl::figureFloor), else ended with "…".
RoomText FitToLine(PrintControl& vsp, const QString& text, double width);

}  // namespace platform
