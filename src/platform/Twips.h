#pragma once
// Positions and sizes of the forms are given in twips (1/1440 inch); the screen has 15 twips a
// pixel (96 dots an inch, device-independent pixels).
#include <cmath>

namespace platform {
constexpr double kTwipsPerPixel = 15.0;
inline int twipsToPx(double twips) {
    return static_cast<int>(std::lround(twips / kTwipsPerPixel));
}
inline double pxToTwips(int px) {
    return px * kTwipsPerPixel;
}
}  // namespace platform
