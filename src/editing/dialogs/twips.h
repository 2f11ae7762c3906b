#pragma once
// Positions and sizes of the forms are kept in twips; Qt wants pixels.
// At 96 dpi, 15 twips make one pixel. This is the only place that converts.

class QWidget;

namespace editing {

constexpr int kTwipsPerPixel = 15;

constexpr int twipsToPixels(double twips) {
    return static_cast<int>(twips / kTwipsPerPixel);
}
constexpr int pixelsToTwips(int pixels) {
    return pixels * kTwipsPerPixel;
}

// Moves a control to its designed place, in twips; without a size (0) it
// takes its own.
void placeTwips(QWidget *control, int left, int top, int width = 0, int height = 0);

} // namespace editing
