// Toolbar1: one row per button, by key. A button runs its menu item by
// triggering the item's own action, so that button and item behave alike.
#include "editing/commands/toolbar_icons.h"
#include "script_editor/commands.h"
#include "script_editor/form1.h"

#include <QAction>
#include <QToolBar>

namespace script_editor {

namespace {

struct ButtonRow {
    const char *key;
    const char *tooltip; // nullptr: a separator
    editing::ToolbarPicture picture;
    const char *menuItem; // the object name of the menu item's action
};

const ButtonRow kButtons[] = {
    {"new", "新規作成", editing::kNewPicture, "FileNew"},
    {"open", "開く", editing::kOpenPicture, "FileOpen"},
    {"save", "保存", editing::kSavePicture, "FileSave"},
    {"Bar0", nullptr, {}, nullptr},
    {"print", "印刷", editing::kPrintPicture, "FilePrint"},
    {"Bar1", nullptr, {}, nullptr},
    {"cut", "切り取り", editing::kCutPicture, "EditCut"},
    {"copy", "コピー", editing::kCopyPicture, "EditCopy"},
    {"paste", "貼り付け", editing::kPastePicture, "EditPaste"},
};

} // namespace

void buildToolbar(Form1 &form, const editing::CommandActions &commands) {
    QToolBar *bar = form.Toolbar1;
    bar->setIconSize(QSize(16, 16));
    for (const ButtonRow &row : kButtons) {
        QAction *action;
        if (!row.tooltip) {
            action = bar->addSeparator();
        } else {
            const QString tip = QString::fromUtf8(row.tooltip);
            action = bar->addAction(editing::toolbarIcon(row.picture), tip);
            action->setToolTip(tip);
            QAction *item = commands.find(QString::fromLatin1(row.menuItem));
            Q_ASSERT(item);
            if (item)
                QObject::connect(action, &QAction::triggered, item, &QAction::trigger);
        }
        action->setObjectName(QString::fromLatin1(row.key));
    }
}

// The first button whose key matches exactly runs; separators and unknown keys do nothing.
void runToolbarButton(Form1 &form, const QString &key) {
    for (QAction *button : form.Toolbar1->actions()) {
        if (!button->isSeparator() && button->objectName() == key) {
            button->trigger();
            return;
        }
    }
}

} // namespace script_editor
