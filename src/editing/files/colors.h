#pragma once
// 32-bit colour numbers: blue * 65536 + green * 256 + red for an RGB colour;
// with the top bit set, the low byte names a system colour.
#include <QColor>
#include <QPalette>
#include <cstdint>

namespace editing {

using ColorNumber = std::int32_t;

constexpr ColorNumber kSystemWindowBackground = static_cast<ColorNumber>(0x80000005u);
constexpr ColorNumber kSystemWindowText = static_cast<ColorNumber>(0x80000008u);

constexpr ColorNumber rgbNumber(int red, int green, int blue) {
    return static_cast<ColorNumber>(blue * 65536 + green * 256 + red);
}

bool isSystemColor(ColorNumber number);

// The colour a number stands for; system colours are read from the palette.
QColor colorFromNumber(ColorNumber number, const QPalette &palette = QPalette());

// The RGB number of a colour (never a system colour).
ColorNumber numberFromColor(const QColor &color);

} // namespace editing
