/*
 * Builds menus and actions from rows of command data and indexes the actions by object name.
 * CommandActions goes from addMenus through addMenu and addRows down to make, which parents the
 * action to the owner and records it for find. The free functions at the end reuse the same path
 * with a short-lived CommandActions whose owner is the menu.
 */
#include "editing/commands/command_table.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace editing {

QAction *makeCommandAction(const CommandRow &row, QObject *parent) {
    auto *action = new QAction(row.caption, parent);
    action->setObjectName(row.name);
    action->setShortcut(row.shortcut);
    action->setEnabled(row.enabled);
    QObject::connect(action, &QAction::triggered, action, [run = row.run] { run(); });
    // Runs last, so what attach sets, such as the enabling, replaces the row's plain values.
    if (row.attach)
        row.attach(action);
    return action;
}

static QMenu *namedMenu(QMenuBar *bar, const QString &name, const QString &title) {
    QMenu *menu = bar->addMenu(title);
    menu->setObjectName(name);
    menu->menuAction()->setObjectName(name);
    return menu;
}

QAction *CommandActions::make(const CommandRow &row) {
    QAction *action = makeCommandAction(row, m_owner);
    add(action);
    return action;
}

// The index stores bare pointers and does not drop them, so an action must live as long as find
// may return it.
void CommandActions::add(QAction *action) {
    // The first of a name stays the one found.
    if (!action->objectName().isEmpty() && !m_byName.contains(action->objectName()))
        m_byName.insert(action->objectName(), action);
}

QList<QAction *> CommandActions::addRows(QMenu *menu, const CommandTable &rows) {
    QList<QAction *> actions;
    for (const CommandRow &row : rows) {
        QAction *action = nullptr;
        if (row.isSeparator()) {
            // The separator belongs to the menu, not to m_owner, and does not enter the index.
            action = menu->addSeparator();
            action->setObjectName(row.name);
        } else {
            action = make(row);
            menu->addAction(action);
        }
        // Separators count too, so positions match the rows: command, separator, command gives
        // three entries.
        actions << action;
    }
    return actions;
}

QMenu *CommandActions::addMenu(QMenuBar *bar, const QString &name, const QString &title,
                               const CommandTable &rows) {
    QMenu *menu = namedMenu(bar, name, title);
    addRows(menu, rows);
    return menu;
}

QList<QMenu *> CommandActions::addMenus(QMenuBar *bar, const std::vector<MenuRows> &menus) {
    QList<QMenu *> made;
    for (const MenuRows &menu : menus)
        made << addMenu(bar, menu.name, menu.caption, menu.rows);
    return made;
}

QList<QAction *> addCommandRows(QMenu *menu, const CommandTable &rows) {
    // The index ends with this call; the actions live on as children of the menu.
    CommandActions own(menu);
    return own.addRows(menu, rows);
}

QMenu *addCommandMenu(QMenuBar *bar, const QString &name, const QString &title,
                      const CommandTable &rows) {
    QMenu *menu = namedMenu(bar, name, title);
    addCommandRows(menu, rows);
    return menu;
}

} // namespace editing
