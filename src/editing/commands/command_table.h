#pragma once
// Commands as data: one row per menu item (object name, caption, shortcut,
// what it runs) or separator, and a builder that turns rows into QActions.
// The actions are children of the window (or of their menu), so the window
// finds each one by name: window->findChild<QAction *>("EditCut").
#include <QHash>
#include <QKeySequence>
#include <QList>
#include <QString>
#include <functional>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;
class QObject;

namespace editing {

struct CommandRow {
    QString name;    // object name of the action
    QString caption; // '&' marks the access key, "&&" shows one ampersand
    QKeySequence shortcut;
    std::function<void()> run; // empty: a separator line
    bool enabled = true;
    // Sets the action up further: a check mark, an enabling that follows something.
    std::function<void(QAction *)> attach = {};

    bool isSeparator() const { return !run; }
};

using CommandTable = std::vector<CommandRow>;

// One menu of the bar: its object name, its title and its rows.
struct MenuRows {
    QString name;
    QString caption;
    CommandTable rows;
};

inline CommandRow separatorRow(const QString &name) {
    return {name, {}, {}, {}, true};
}

// An action for a command row (not a separator), e.g. for a toolbar.
QAction *makeCommandAction(const CommandRow &row, QObject *parent);

// The actions of one window's commands, each made once from its row and
// found by item name: menus take them from here, and a toolbar button runs
// the action of its item. The actions belong to owner.
class CommandActions {
public:
    explicit CommandActions(QObject *owner) : m_owner(owner) {}

    // The row's new action, known from now on by its name.
    QAction *make(const CommandRow &row);
    // Knows an action made elsewhere by its object name.
    void add(QAction *action);
    // The action of that item; nullptr for none.
    QAction *find(const QString &name) const { return m_byName.value(name); }
    QObject *owner() const { return m_owner; }

    // Appends the rows to the menu, in order; the actions, by row.
    QList<QAction *> addRows(QMenu *menu, const CommandTable &rows);
    // A new menu at the end of the bar, named (also its menu action) and titled.
    QMenu *addMenu(QMenuBar *bar, const QString &name, const QString &title,
                   const CommandTable &rows);
    // The menus at the end of the bar, in order; the menus, by row.
    QList<QMenu *> addMenus(QMenuBar *bar, const std::vector<MenuRows> &menus);

private:
    QObject *m_owner;
    QHash<QString, QAction *> m_byName;
};

// The same, for rows of their own: their actions belong to the menu.
QList<QAction *> addCommandRows(QMenu *menu, const CommandTable &rows);

QMenu *addCommandMenu(QMenuBar *bar, const QString &name, const QString &title,
                      const CommandTable &rows);

} // namespace editing
