#include "editing/files/colors.h"

namespace editing {

namespace {

constexpr std::uint32_t kSystemBit = 0x80000000u;

struct SystemRole {
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};

// The system colour indexes and the palette entries that play their part.
SystemRole systemRole(int index) {
    constexpr auto A = QPalette::Active;
    constexpr auto I = QPalette::Inactive;
    switch (index) {
    case 0: // scroll bar
        return {A, QPalette::Button};
    case 1: // desktop
        return {A, QPalette::Dark};
    case 2:  // active caption
    case 27: // its gradient
    case 29: // menu highlight
        return {A, QPalette::Highlight};
    case 3:  // inactive caption
    case 28: // its gradient
        return {I, QPalette::Highlight};
    case 4:  // menu
    case 10: // active border
    case 11: // inactive border
    case 30: // menu bar
        return {A, QPalette::Window};
    case 5: // window background
        return {A, QPalette::Base};
    case 6:  // window frame
    case 16: // button shadow
        return {A, QPalette::Dark};
    case 7: // menu text
        return {A, QPalette::WindowText};
    case 8: // window text
        return {A, QPalette::Text};
    case 9: // caption text
        return {A, QPalette::HighlightedText};
    case 12: // application workspace
        return {A, QPalette::Mid};
    case 13: // highlight
        return {A, QPalette::Highlight};
    case 14: // highlighted text
        return {A, QPalette::HighlightedText};
    case 15: // button face
        return {A, QPalette::Button};
    case 17: // gray text
        return {QPalette::Disabled, QPalette::Text};
    case 18: // button text
        return {A, QPalette::ButtonText};
    case 19: // inactive caption text
        return {I, QPalette::HighlightedText};
    case 20: // 3D highlight
        return {A, QPalette::Light};
    case 21: // 3D dark shadow
        return {A, QPalette::Shadow};
    case 22: // 3D light
        return {A, QPalette::Midlight};
    case 23: // tooltip text
        return {A, QPalette::ToolTipText};
    case 24: // tooltip background
        return {A, QPalette::ToolTipBase};
    case 26: // hot-tracked item
        return {A, QPalette::Link};
    default:
        return {A, QPalette::Window};
    }
}

} // namespace

bool isSystemColor(ColorNumber number) {
    return (static_cast<std::uint32_t>(number) & kSystemBit) != 0;
}

QColor colorFromNumber(ColorNumber number, const QPalette &palette) {
    const auto bits = static_cast<std::uint32_t>(number);
    if (isSystemColor(number)) {
        const SystemRole entry = systemRole(int(bits & 0xFF));
        return palette.color(entry.group, entry.role);
    }
    return QColor(int(bits & 0xFF), int((bits >> 8) & 0xFF), int((bits >> 16) & 0xFF));
}

ColorNumber numberFromColor(const QColor &color) {
    const QColor rgb = color.toRgb();
    return rgbNumber(rgb.red(), rgb.green(), rgb.blue());
}

} // namespace editing
