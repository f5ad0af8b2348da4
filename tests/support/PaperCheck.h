#pragma once
// The paper check of a laid-out document: what a test lays out with the installed fonts (not the
// fixed-advance measurer) is checked as it prints. Each fault is one line naming its page, text
// and place:
// - a figure (platform/Figures.h: an amount, count, date, time, invoice or business number with
//   the unit glued to it) broken over two lines, inside the number ("12:" / "30送達") or between
//   the number and its unit ("99,999,999" / "元"); a figure that goes whole to the next line, at a
//   blank ("No Ice" / "2杯") or on a line of its own in its cell ("備註:" / "12,345.67"), is whole;
// - a text cut at the edge of its table cell, or holding a Tab (drawn as a jump to a tab stop,
//   so not where it was measured);
// - a text whose ink passes the paper's printable area (kPrintableInset inside each edge);
// - a text crossed or touched by a line or by the edge of a frame (a rectangle), that is standing
//   partly outside its frame, cell or ruled row, or on its line;
// - two texts whose ink overlaps, or a text's ink over a picture.
// Each text is measured in its own font, the smaller one the layout drew a figure in included.
// SmallFigures adds the figures drawn under a size (the usual store's documents draw none under
// 7 pt).
//
//   platform::QtTextMeasurer real;  // or no fixed measurer installed
//   VERIFY_PAPER(*form.vsp, "framed_check");  // and HX_SHOTS/framed_check.pdf when asked
#include <QString>
#include <QStringList>
#include <QtTest>

#include "platform/PrintControl.h"
#include "platform/PrintDoc.h"
#include "support/FigureFloor.h"
#include "support/Shots.h"

namespace testsupport {

QStringList PaperFaults(const platform::PrintDoc& doc);

// Two texts drawn apart on one line (not in table cells: a head's time and its staff) that stand nearer than
// a blank of the left one's font, ink to ink: they read as one text. A caption (a text ending with a colon)
// may stand nearer its value.
QStringList CloseTexts(const platform::PrintDoc& doc);

// The texts holding a figure drawn in a font smaller than minPoints.
QStringList SmallFigures(const platform::PrintDoc& doc, double minPoints);

// The faults as one message (the first few, and how many there are).
QString PaperFaultText(const QStringList& faults);

// Saves the document as HX_SHOTS/name.pdf when HX_SHOTS is set.
bool SavePaperShot(const platform::PrintControl& vsp, const QString& name);

}  // namespace testsupport

// Fails the test with the document's faults; writes its PDF for a look when HX_SHOTS is set.
#define VERIFY_PAPER(vsp, name)                                                                            \
    do {                                                                                                   \
        QVERIFY(testsupport::SavePaperShot((vsp), (name)));                                                \
        const QStringList paperFaults_ =                                                                   \
            testsupport::PaperFaults((vsp).document()) + testsupport::FigureFloorFaults((vsp).document()); \
        QVERIFY2(paperFaults_.isEmpty(),                                                                   \
                 qPrintable(QString(name) + ": " + testsupport::PaperFaultText(paperFaults_)));            \
    } while (false)
