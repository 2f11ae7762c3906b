/*
 * Turns rows of command data into menu items. addCommandMenu makes and names the menu, then
 * addCommandRows walks the rows in order and adds a separator or, through makeCommandAction, an
 * action. The menu is the parent of both, so they are deleted with it.
 */
#include "command_table.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace editing {

QAction *makeCommandAction(const CommandRow &row, QObject *parent) {
    auto *action = new QAction(row.caption, parent);
    action->setObjectName(row.name);
    action->setShortcut(row.shortcut);
    action->setEnabled(row.enabled);
    // The lambda keeps its own copy of run, so the row may be gone when the action triggers.
    QObject::connect(action, &QAction::triggered, action, [run = row.run] { run(); });
    if (row.attach)
        row.attach(action);
    return action;
}

QList<QAction *> addCommandRows(QMenu *menu, const CommandTable &rows) {
    QList<QAction *> actions;
    for (const CommandRow &row : rows) {
        QAction *action = nullptr;
        if (row.isSeparator()) {
            action = menu->addSeparator();
            action->setObjectName(row.name);
        } else {
            action = makeCommandAction(row, menu);
            menu->addAction(action);
        }
        actions << action;
    }
    return actions;
}

QMenu *addCommandMenu(QMenuBar *bar, const QString &name, const QString &title,
                      const CommandTable &rows) {
    QMenu *menu = bar->addMenu(title);
    menu->setObjectName(name);
    menu->menuAction()->setObjectName(name);
    addCommandRows(menu, rows);
    return menu;
}

} // namespace editing
