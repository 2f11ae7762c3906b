// Quillbeck, the script editor.
#include "app_setup.h"
#include "program_icon.h"
#include "script_form1.h"

#include <QApplication>

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    editing::setUpApplication(app, QStringLiteral("quillbeck"), QStringLiteral("Quillbeck"));
    QApplication::setWindowIcon(script_editor::programIcon());
    script_editor::Form1 form;
    form.show();
    form.offerRecovery();
    return app.exec();
}
