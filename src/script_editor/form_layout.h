#pragma once
// The forms place their controls where they were designed, in twips.
#include "twips.h"
#include <QWidget>

namespace script_editor {

// Moves a control to its designed place; without a size it takes its own.
inline void placeTwips(QWidget *control, int left, int top, int width = 0, int height = 0) {
    if (width <= 0 || height <= 0)
        control->adjustSize();
    control->move(editing::twipsToPixels(left), editing::twipsToPixels(top));
    if (width > 0 && height > 0)
        control->resize(editing::twipsToPixels(width), editing::twipsToPixels(height));
}

// A fixed dialog of the designed size, without minimize or maximize box.
inline void setFixedDialogSize(QWidget *form, int width, int height) {
    form->setFixedSize(editing::twipsToPixels(width), editing::twipsToPixels(height));
    form->setWindowFlags((form->windowFlags() | Qt::MSWindowsFixedSizeDialogHint) &
                         ~(Qt::WindowMinMaxButtonsHint));
}

} // namespace script_editor
