#pragma once
// Draws laid-out pages through QPainter: on the preview, to PDF (QPdfWriter) and to a QPrinter.
#include <QFont>
#include <QString>

#include "platform/PrintDoc.h"

class QPainter;
class QPrinter;

namespace platform {

// The font of a document font in a twips coordinate space (pixel size = points × 20).
QFont twipsFont(const PrintFont& f);
// The line box of a font: its ascent (from the line's top to the baseline) and its height. A
// Latin face whose Chinese another face draws gets the taller ascent and descent of the two, so
// that a line holds the glyphs of both; layout and drawing take it from here alike.
struct LineBox {
    double ascent = 0, height = 0;
};
LineBox lineBoxOf(const QFont& font);
// Draws page pageIndex (0-based) of doc; the painter's coordinates are twips.
void renderPage(QPainter& painter, const PrintDoc& doc, int pageIndex);
// Pages from..to (1-based; to < 1 means the last) to a PDF file; false when it cannot be written.
bool renderToPdf(const PrintDoc& doc, const QString& path, int from = 1, int to = -1);
// Pages from..to to a printer (a PDF QPrinter included); false when the printer is not valid.
bool renderToPrinter(const PrintDoc& doc, QPrinter& printer, int from, int to);

}  // namespace platform
