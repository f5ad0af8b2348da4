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
// Draws page pageIndex (0-based) of doc; the painter's coordinates are twips.
void renderPage(QPainter& painter, const PrintDoc& doc, int pageIndex);
// Pages from..to (1-based; to < 1 means the last) to a PDF file; false when it cannot be written.
bool renderToPdf(const PrintDoc& doc, const QString& path, int from = 1, int to = -1);
// Pages from..to to a printer (a PDF QPrinter included); false when the printer is not valid.
bool renderToPrinter(const PrintDoc& doc, QPrinter& printer, int from, int to);

// Sets the C library's heap up for long documents, once at the program's start. Qt's PDF engine
// (PDF files, and printing through CUPS) takes and frees buffers of megabytes for every page it
// writes; unless the heap keeps a pad at its top, the memory goes back to the system and is
// faulted in again page after page, which takes about half the time of a document of hundreds
// of pages. Nothing else changes.
void PrepareHeapForPrinting();

}  // namespace platform
