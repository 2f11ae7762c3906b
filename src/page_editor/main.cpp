// Pagelark: shows the page editor's window, maximized, and runs until it closes.
#include "editing/app/app_setup.h"
#include "editing/app/command_line.h"
#include "page_editor/editing_program.h"
#include "page_editor/form1.h"
#include "page_editor/messages/messages.h"
#include "page_editor/preview/browser_setup.h"
#include "page_editor/preview/page_buffers.h"

#include <QApplication>
#include <QDir>
#include <QScreen>

int main(int argc, char *argv[]) {
    // Read before anything needs a display: --help and --version print and end.
    const editing::CommandLine command = editing::parseCommandLine(
        editing::commandLineArguments(argc, argv),
        {QStringLiteral("pagelark"), QString::fromUtf8(page_editor::kUntitledCaption),
         page_editor::translated(page_editor::kSummary)},
        QDir::currentPath());
    if (command.exits)
        return editing::printCommandLine(command);

    // The browser engine refuses to run as root with its sandbox on, and
    // needs its switches, its contexts shared and its schemes known before
    // the application exists.
    page_editor::returnPageBuffersToTheSystem();
    page_editor::disableWebSandboxWhenRoot();
    page_editor::closeUnguardedChannels();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    page_editor::registerPreviewScheme();
    QApplication app(argc, argv);
    editing::setUpApplication(app, QStringLiteral("pagelark"), QStringLiteral("Pagelark"));
    page_editor::Form1 window(&page_editor::WebBrowser::create);
    app.setWindowIcon(window.windowIcon());
    // Where no window manager maximizes (a virtual display), fill the screen all the same.
    window.setGeometry(window.screen()->availableGeometry());
    window.showMaximized();
    // What a run that ended without closing left is offered first; the
    // command line's file then opens as the File menu's Open would open it,
    // asking before it replaces a restored text.
    window.offerRecovery();
    if (!command.file.isEmpty())
        window.openFile(command.file);
    return app.exec();
}
