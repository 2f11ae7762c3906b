#include "bench_host.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

namespace bench {

int BenchDialogHost::exec(QDialog &dialog) {
    if (auto *text = dialog.findChild<QLineEdit *>(QStringLiteral("Text")))
        text->setText(nextFind);
    if (auto *text2 = dialog.findChild<QLineEdit *>(QStringLiteral("Text2")))
        text2->setText(nextReplace);
    if (auto *m = dialog.findChild<QCheckBox *>(QStringLiteral("M")))
        m->setChecked(matchCase);
    if (auto *ok = dialog.findChild<QPushButton *>(QStringLiteral("Command1")))
        ok->click();
    return dialog.result();
}

} // namespace bench
