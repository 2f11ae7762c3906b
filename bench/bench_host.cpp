/*
 * Fills a dialog's fields by object name and clicks its button without a modal loop, and triggers
 * a window's actions by name.
 */
#include "bench_host.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include <cstdlib>

namespace bench {

int BenchDialogHost::exec(QDialog &dialog) {
    // Each widget is optional, so one routine serves dialogs that have only some of them.
    if (auto *text = dialog.findChild<QLineEdit *>(QStringLiteral("Text")))
        text->setText(nextFind);
    if (auto *text2 = dialog.findChild<QLineEdit *>(QStringLiteral("Text2")))
        text2->setText(nextReplace);
    if (auto *m = dialog.findChild<QCheckBox *>(QStringLiteral("M")))
        m->setChecked(matchCase);
    if (auto *ok = dialog.findChild<QPushButton *>(QStringLiteral("Command1")))
        ok->click();
    // Stays Rejected unless the click finished the dialog otherwise.
    return dialog.result();
}

void runItem(QWidget &window, const char *name) {
    QAction *item = window.findChild<QAction *>(QString::fromLatin1(name));
    if (!item)
        std::abort(); // a case without its command measures nothing
    item->trigger();
}

} // namespace bench
