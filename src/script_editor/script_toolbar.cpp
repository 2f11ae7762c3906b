// Toolbar1: one row per button, by key.
#include "editing_menus.h"
#include "script_commands.h"
#include "script_form1.h"
#include "toolbar_icons.h"

#include <QAction>
#include <QToolBar>

namespace script_editor {

namespace {

// One button or separator. The handlers capture nothing, which is what lets the lambdas in the
// table become plain function pointers.
struct ButtonRow {
    const char *key;
    const char *tooltip; // nullptr: a separator
    editing::ToolbarPicture picture;
    void (*run)(Form1 &);
};

// Row order is the order on the bar. Keys have to stay unique, since the lookup in
// runToolbarButton stops at the first match.
const ButtonRow kButtons[] = {
    {"new", "新規作成", editing::kNewPicture, [](Form1 &f) { f.FileNew(); }},
    {"open", "開く", editing::kOpenPicture, [](Form1 &f) { f.FileOpen(); }},
    {"save", "保存", editing::kSavePicture, [](Form1 &f) { f.FileSave(); }},
    {"Bar0", nullptr, {}, nullptr},
    {"print", "印刷", editing::kPrintPicture, [](Form1 &f) { f.services().printing.Print(); }},
    {"Bar1", nullptr, {}, nullptr},
    {"cut", "切り取り", editing::kCutPicture, [](Form1 &f) { f.services().edit.Cut(); }},
    {"copy", "コピー", editing::kCopyPicture, [](Form1 &f) { f.services().edit.Copy(); }},
    {"paste", "貼り付け", editing::kPastePicture, [](Form1 &f) { f.services().edit.Paste(); }},
};

} // namespace

void buildToolbar(Form1 &form) {
    QToolBar *bar = form.Toolbar1;
    bar->setIconSize(QSize(16, 16));
    for (const ButtonRow &row : kButtons) {
        QAction *action;
        // The null tooltip alone decides on a separator here, while runToolbarButton goes by the
        // null run, so a separator row needs both.
        if (!row.tooltip) {
            action = bar->addSeparator();
        } else {
            const QString tip = QString::fromUtf8(row.tooltip);
            action = bar->addAction(editing::toolbarIcon(row.picture), tip);
            action->setToolTip(tip);
            const QString key = QString::fromLatin1(row.key);
            // The key is captured by value because it has to outlive this loop. The form is the
            // connection's context, so the connection ends when the form is destroyed.
            QObject::connect(action, &QAction::triggered, &form,
                             [&form, key] { form.Toolbar1_ButtonClick(key); });
        }
        // Separators are named too, so that "Bar0" can be found among the bar's actions just like
        // "new".
        action->setObjectName(QString::fromLatin1(row.key));
    }
}

// The first row whose key matches exactly runs; separators and unknown keys do nothing.
void runToolbarButton(Form1 &form, const QString &key) {
    for (const ButtonRow &row : kButtons) {
        // Testing run first keeps a separator's key from calling a null pointer: "Bar0" matches no
        // runnable row and the loop simply ends.
        if (row.run && key == QLatin1String(row.key)) {
            row.run(form);
            return;
        }
    }
}

} // namespace script_editor
