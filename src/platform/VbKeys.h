#pragma once
// Key codes and shift states as the forms' KeyDown handlers receive them.
#include <Qt>

namespace platform {
enum VbKey : int {
    vbKeyBack = 8,
    vbKeyTab = 9,
    vbKeyReturn = 13,
    vbKeyEscape = 27,
    vbKeySpace = 32,
    vbKeyPageUp = 33,
    vbKeyPageDown = 34,
    vbKeyEnd = 35,
    vbKeyHome = 36,
    vbKeyLeft = 37,
    vbKeyUp = 38,
    vbKeyRight = 39,
    vbKeyDown = 40,
    vbKeyInsert = 45,
    vbKeyDelete = 46,
    vbKeyF1 = 112,
};
enum VbShift : int { vbShiftMask = 1, vbCtrlMask = 2, vbAltMask = 4 };

// The key code of a Qt key (letters as upper-case ASCII, digits as ASCII); 0 when it has none.
int vbKeyCode(int qtKey);
int vbShiftState(Qt::KeyboardModifiers m);
}  // namespace platform
