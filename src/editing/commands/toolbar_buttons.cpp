/*
 * Fills a toolbar from a table of rows and connects the buttons to the menu actions found by name
 * in the program's commands. A row's key becomes the button's object name, which runToolbarButton
 * searches for later.
 */
#include "editing/commands/toolbar_buttons.h"

#include "editing/commands/command_table.h"
#include <QAction>
#include <QCoreApplication>
#include <QToolBar>

namespace editing {

void addToolbarButtons(QToolBar *bar, const ButtonRow *rows, std::size_t count,
                       const CommandActions &commands, const char *textContext,
                       const ButtonIcon &icon) {
    for (std::size_t i = 0; i < count; ++i) {
        const ButtonRow &row = rows[i];
        QAction *button = nullptr;
        if (!row.tooltip) {
            button = bar->addSeparator();
        } else {
            const QString tip = QCoreApplication::translate(textContext, row.tooltip);
            // A row's own drawing wins; the program's icon function is asked only for rows without
            // one.
            const QIcon picture = row.picture.draw || !icon ? toolbarIcon(row.picture) : icon(row);
            button = bar->addAction(picture, tip);
            button->setToolTip(tip);
            QAction *item = commands.find(QString::fromLatin1(row.menuItem));
            Q_ASSERT(item);
            // Where asserts are compiled out, a row naming an unknown item still gets its button,
            // but a click runs nothing.
            if (item)
                QObject::connect(button, &QAction::triggered, item, &QAction::trigger);
        }
        button->setObjectName(QString::fromLatin1(row.key));
    }
}

void runToolbarButton(QToolBar *bar, const QString &key) {
    for (QAction *button : bar->actions()) {
        if (!button->isSeparator() && button->objectName() == key) {
            button->trigger();
            return;
        }
    }
}

} // namespace editing
