#pragma once
// How the window is divided between the source and the preview, worked out in
// twips from the client size and the split value, as the controls will report it.
#include "editing/dialogs/twips.h"
#include <optional>

namespace page_editor {

// Design places, in twips, in the window's client area (a toolbar of 390
// twips has the top edge).
constexpr int kSourceTop = 600;
constexpr int kPreviewTop = 605;
constexpr int kLabelTop = 410;

// The split value: tenths of the window width given to the source pane.
constexpr int kMinSplit = 0;
constexpr int kMaxSplit = 10;
constexpr int kDefaultSplit = 5;

struct PageLayout {
    // Nothing where the control would refuse the value (a negative size).
    std::optional<int> sourceHeight;
    std::optional<int> previewHeight;
    std::optional<int> sourceWidth;
    int previewLeft = 0; // the source pane's width as the control keeps it
    std::optional<int> previewWidth;
    int label2Left = 0;
};

PageLayout computePageLayout(int clientWidthTwips, int clientHeightTwips, int split);

// The split value, in whole tenths, for a source pane that ends at x: the
// nearest tenth of the client width, from 0 to 10.
int splitAt(int xTwips, int clientWidthTwips);

// A size in twips as a control keeps it: whole pixels.
int keptTwips(int twips);

// The forms place their controls at their design positions, in twips.
using editing::placeTwips;

} // namespace page_editor
