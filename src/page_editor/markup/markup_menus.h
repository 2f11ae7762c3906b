#pragma once
// The one builder that turns catalogue rows into Qt actions and menus.
#include "page_editor/markup/markup_catalogue.h"

#include <vector>

class QMenu;
class QMenuBar;
class QWidget;

namespace editing {
class CommandActions;
}

namespace page_editor {

class MarkupTarget;

// Appends the rows to menu: commands as actions made in actions, submenus
// (QMenus named after their rows) filled in turn, separators as named
// separator actions.
void addMarkupItems(QMenu *menu, const std::vector<MarkupItem> &items, MarkupTarget &target,
                    editing::CommandActions &actions);

// Appends the menus mnuTag, mnuSpeFont and mnuJava to the bar, their items
// made in the window's actions.
void addMarkupMenus(QMenuBar *bar, MarkupTarget &target, editing::CommandActions &actions);
// The same, every item a QAction named after its menu item (parented to
// actionOwner, so that actionOwner->findChild<QAction *>("mnuHina") finds it)
// calling target.
void addMarkupMenus(QMenuBar *bar, MarkupTarget &target, QWidget *actionOwner);

} // namespace page_editor
