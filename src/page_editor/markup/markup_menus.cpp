/*
 * Walks the catalogue and builds one menu per top-level row, with nested menus filled by
 * recursion. A command's action carries its row and calls runMarkupItem() on the target when
 * triggered. Both overloads of addMarkupMenus() end in the same loop; the one taking a widget only
 * makes the CommandActions first.
 */
#include "page_editor/markup/markup_menus.h"

#include "editing/commands/command_table.h"
#include "page_editor/markup/markup_target.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace page_editor {

void addMarkupItems(QMenu *menu, const std::vector<MarkupItem> &items, MarkupTarget &target,
                    editing::CommandActions &actions) {
    for (const MarkupItem &item : items) {
        switch (item.kind) {
        case MarkupItem::Wrap:
        case MarkupItem::Replace:
            // The row is copied into the action, but the target is held by reference and must
            // outlive it.
            menu->addAction(actions.make({item.name, item.caption, item.shortcut,
                                          [item, &target] { runMarkupItem(item, target); }}));
            break;
        case MarkupItem::Submenu: {
            QMenu *submenu = menu->addMenu(item.caption);
            submenu->setObjectName(item.name);
            addMarkupItems(submenu, item.items, target, actions);
            break;
        }
        case MarkupItem::Separator: {
            // QMenu::addAction() takes no ownership, so the separator belongs to the actions'
            // owner, which can find it by name.
            auto *separator = new QAction(actions.owner());
            separator->setSeparator(true);
            separator->setObjectName(item.name);
            menu->addAction(separator);
            break;
        }
        }
    }
}

void addMarkupMenus(QMenuBar *bar, MarkupTarget &target, editing::CommandActions &actions) {
    for (const MarkupItem &row : markupCatalogue()) {
        QMenu *menu = bar->addMenu(row.caption);
        menu->setObjectName(row.name);
        addMarkupItems(menu, row.items, target, actions);
    }
}

void addMarkupMenus(QMenuBar *bar, MarkupTarget &target, QWidget *actionOwner) {
    editing::CommandActions actions(actionOwner);
    addMarkupMenus(bar, target, actions);
}

} // namespace page_editor
