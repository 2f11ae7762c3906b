/*
 * Places form controls, cutting each twips value down to whole pixels on its own.
 */
#include "editing/dialogs/twips.h"

#include <QWidget>

namespace editing {

void placeTwips(QWidget *control, int left, int top, int width, int height) {
    // One missing side drops both: 1500 by 0 ignores the 1500.
    if (width <= 0 || height <= 0) {
        control->adjustSize();
        control->move(twipsToPixels(left), twipsToPixels(top));
        return;
    }
    control->setGeometry(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width),
                         twipsToPixels(height));
}

} // namespace editing
