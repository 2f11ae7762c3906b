#pragma once
// Positions and sizes of the forms are kept in twips; Qt wants pixels.
// At 96 dpi, 15 twips make one pixel. This is the only place that converts.

namespace editing {

constexpr int kTwipsPerPixel = 15;

constexpr int twipsToPixels(double twips) { return static_cast<int>(twips / kTwipsPerPixel); }
constexpr int pixelsToTwips(int pixels) { return pixels * kTwipsPerPixel; }

} // namespace editing
