#pragma once
// The size below which a figure no longer reads, checked on a laid-out document as it prints: on
// slip paper (a page no wider than the 4x8 form: the 80 mm roll, the 4x8 slip) no figure is drawn
// under 7 points, nor under two thirds of the size of its row (the largest text its line box
// shares height with); on wider paper (A4) none under 6 points. A figure is a text holding a digit.
#include <QStringList>

#include "platform/PrintDoc.h"

namespace testsupport {

QStringList FigureFloorFaults(const platform::PrintDoc& doc);

}  // namespace testsupport
