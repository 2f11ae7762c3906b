#pragma once
// The forms place their controls where they were designed, in twips.
#include "editing/dialogs/twips.h"
#include <QWidget>

namespace script_editor {

using editing::placeTwips;

// A fixed dialog of the designed size, without minimize or maximize box.
inline void setFixedDialogSize(QWidget *form, int width, int height) {
    form->setFixedSize(editing::twipsToPixels(width), editing::twipsToPixels(height));
    form->setWindowFlags((form->windowFlags() | Qt::MSWindowsFixedSizeDialogHint) &
                         ~(Qt::WindowMinMaxButtonsHint));
}

} // namespace script_editor
