#pragma once
// A toolbar as data: one row per button (its key, tooltip, the menu item it
// runs, its picture) or separator, and one builder for both programs. A
// button runs its menu item by triggering the item's own action, so that
// button and item always behave alike.
#include "editing/commands/toolbar_icons.h"
#include <QIcon>
#include <QString>
#include <cstddef>
#include <functional>

class QToolBar;

namespace editing {

class CommandActions;

struct ButtonRow {
    const char *key;      // the button's object name
    const char *tooltip;  // nullptr: a separator
    const char *menuItem; // the object name of the menu item's action
    ToolbarPicture picture;
};

// The icon of a button whose picture has no drawing; none: toolbarIcon.
using ButtonIcon = std::function<QIcon(const ButtonRow &)>;

// Appends the buttons to bar, each running its item's action in commands.
// textContext: the translation context of the program's catalogue, for the tooltips.
void addToolbarButtons(QToolBar *bar, const ButtonRow *rows, std::size_t count,
                       const CommandActions &commands, const char *textContext,
                       const ButtonIcon &icon = {});
template <std::size_t N>
void addToolbarButtons(QToolBar *bar, const ButtonRow (&rows)[N], const CommandActions &commands,
                       const char *textContext, const ButtonIcon &icon = {}) {
    addToolbarButtons(bar, rows, N, commands, textContext, icon);
}

// Runs the first button whose key matches exactly; separators and unknown
// keys do nothing.
void runToolbarButton(QToolBar *bar, const QString &key);

} // namespace editing
