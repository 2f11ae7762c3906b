#pragma once
// The one builder that turns catalogue rows into Qt actions and menus;
// addMarkupMenus (markup_target.h) is built on it.
#include "markup_catalogue.h"

#include <vector>

class QAction;
class QMenu;
class QObject;

namespace page_editor {

class MarkupTarget;

// A command row as an action named after it, with its caption and shortcut,
// owned by owner; triggering it runs the row on target, which must outlive it.
QAction *createMarkupAction(const MarkupItem &item, MarkupTarget &target, QObject *owner);

// Appends the rows to menu: commands as actions, submenus (QMenus named after
// their rows) filled in turn, separators as named separator actions.
void addMarkupItems(QMenu *menu, const std::vector<MarkupItem> &items, MarkupTarget &target,
                    QObject *actionOwner);

} // namespace page_editor
