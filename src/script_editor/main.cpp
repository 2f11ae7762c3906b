// Quillbeck, the script editor.
#include "editing/app/app_setup.h"
#include "editing/app/command_line.h"
#include "script_editor/form1.h"
#include "script_editor/messages.h"
#include "script_editor/program_icon.h"

#include <QApplication>
#include <QDir>

int main(int argc, char *argv[]) {
    // Read before anything needs a display: --help and --version print and end.
    const editing::CommandLine command =
        editing::parseCommandLine(editing::commandLineArguments(argc, argv),
                                  {QStringLiteral("quillbeck"), QStringLiteral("Quillbeck 2.3"),
                                   script_editor::translated(script_editor::kSummary)},
                                  QDir::currentPath());
    if (command.exits)
        return editing::printCommandLine(command);

    QApplication app(argc, argv);
    editing::setUpApplication(app, QStringLiteral("quillbeck"), QStringLiteral("Quillbeck"));
    QApplication::setWindowIcon(script_editor::programIcon());
    script_editor::Form1 form;
    form.show();
    // What a run that ended without closing left is offered first; the
    // command line's file then opens as the File menu's Open would open it,
    // asking before it replaces a restored text.
    form.offerRecovery();
    if (!command.file.isEmpty())
        form.openFile(command.file);
    return app.exec();
}
