#pragma once
// Commands as data: one row per menu item (object name, caption, shortcut,
// what it runs) or separator, and a builder that turns rows into QActions.
// The actions are children of their menu, so the window finds each one by
// name: window->findChild<QAction *>("EditCut").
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

inline CommandRow separatorRow(const QString &name) {
    return {name, {}, {}, {}, true};
}

// An action for a command row (not a separator), e.g. for a toolbar.
QAction *makeCommandAction(const CommandRow &row, QObject *parent);

// Appends the rows to the menu, in order; the actions, by row.
QList<QAction *> addCommandRows(QMenu *menu, const CommandTable &rows);

// A new menu at the end of the bar, named (also its menu action) and titled.
QMenu *addCommandMenu(QMenuBar *bar, const QString &name, const QString &title,
                      const CommandTable &rows);

} // namespace editing
