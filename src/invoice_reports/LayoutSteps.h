#pragma once
// Small layout steps the invoice reports share.
#include "platform/PrintControl.h"

namespace invoice_reports {

// The right margin of the bill-printer documents on the 80 mm roll: with the print control's own
// inch a line would hold too little, and dates, ranges and counts would break.
constexpr double kRollSide = 300;

// The side margins of a bill-printer document: its own left margin, the roll's on the right.
inline void rollMargins(platform::PrintControl& vsp, double left) {
    vsp.setMarginLeft(left);
    vsp.setMarginRight(kRollSide);
}

// Moves the print control's current position down by twips.
inline void down(platform::PrintControl& vsp, double twips) {
    vsp.setCurrentY(vsp.currentY() + twips);
}

}  // namespace invoice_reports
