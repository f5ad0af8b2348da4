#pragma once
// Small layout steps the invoice reports share.
#include "platform/PrintControl.h"

namespace invoice_reports {

// Moves the print control's current position down by twips.
inline void down(platform::PrintControl& vsp, double twips) {
    vsp.setCurrentY(vsp.currentY() + twips);
}

}  // namespace invoice_reports
