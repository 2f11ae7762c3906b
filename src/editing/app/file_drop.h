#pragma once
// A file dropped on a pane opens as Open opens it; anything else dropped
// (text) goes on to the pane as before.
#include <QString>
#include <functional>

class QWidget;

namespace editing {

// Watches the widget and every widget inside it, also those added later
// (a browser view makes its inner widget when it first shows a page).
void openDroppedFiles(QWidget *pane, std::function<void(const QString &)> open);

} // namespace editing
