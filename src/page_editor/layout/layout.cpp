/*
 * Divides the client area between the two panes for a given split, and turns a horizontal position
 * back into a split value.
 */
#include "page_editor/layout/layout.h"

#include <QtGlobal>

namespace page_editor {

int keptTwips(int twips) {
    return editing::pixelsToTwips(editing::twipsToPixels(twips));
}

PageLayout computePageLayout(int clientWidthTwips, int clientHeightTwips, int split) {
    // Worked in single precision, as the window always has been.
    const float width = float(clientWidthTwips);
    // Fractions are dropped: a width of 9999 at split 5 gives 4999.5, kept as 4999.
    const auto size = [](float twips) -> std::optional<int> {
        if (twips < 0)
            return std::nullopt;
        return int(twips);
    };
    PageLayout layout;
    layout.sourceHeight = size(float(clientHeightTwips) - 590.0f);
    layout.previewHeight = size(float(clientHeightTwips) - 600.0f);
    layout.sourceWidth = size(width * float(split) / 10.0f);
    layout.previewLeft = layout.sourceWidth ? keptTwips(*layout.sourceWidth) : 0;
    layout.previewWidth = size(width * float(10 - split) / 10.0f);
    layout.label2Left = keptTwips(layout.previewLeft) + 15;
    return layout;
}

int splitAt(int xTwips, int clientWidthTwips) {
    if (clientWidthTwips <= 0)
        return kDefaultSplit;
    // At 3600 of 8000 twips the quotient is 4.5, which rounds to 5; positions outside the window
    // end at 0 or 10.
    return qBound(kMinSplit, qRound(double(xTwips) * 10 / clientWidthTwips), kMaxSplit);
}

} // namespace page_editor
