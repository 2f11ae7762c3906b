// Fresh processes for what one process cannot measure twice: start-up and peak memory.
#include "bench_cases.h"

#include "bench_browser.h"
#include "bench_documents.h"
#include "bench_engine_limit.h"
#include "bench_host.h"
#include "bench_preview.h"
#include "editing/app/app_setup.h"
#include "editing/disk/settings_folder.h"
#include "editing/text/rich_text_box.h"
#include "page_editor/form1.h"
#include "page_editor/preview/browser_setup.h"
#include "script_editor/form1.h"

#include <QApplication>
#include <QFile>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProcess>
#include <QSplitter>
#include <QTemporaryDir>
#include <QToolBar>
#include <QWebEngineView>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <unistd.h>

namespace bench {

namespace {

// Waits until the window is on screen, then ends at once: tearing down is not start-up.
[[noreturn]] void exitWhenShown(QWidget &window) {
    window.show();
    // show only asks for the window. The handle is null until the native window exists, and
    // isExposed turns true once the platform reports it visible, so both are tested while events
    // are handled.
    while (!window.windowHandle() || !window.windowHandle()->isExposed())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    // One more pass handles what the exposure itself has queued.
    QCoreApplication::processEvents();
    // _exit runs no destructors and does not flush stdio, so anything printed has to go out first.
    std::fflush(stdout);
    ::_exit(0);
}

// The floor for start-up: menus, a tool bar, a splitter with a plain text pane and, if asked for,
// an empty web view. Nothing deletes the window, because exitWhenShown never returns.
QMainWindow *bareWindow(bool withBrowser) {
    auto *window = new QMainWindow;
    for (const char *menu : {"File", "Edit", "Search", "Tags", "Characters", "Script", "Settings"})
        window->menuBar()->addMenu(QLatin1String(menu))->addAction(QStringLiteral("item"));
    window->addToolBar(QStringLiteral("tools"))->addAction(QStringLiteral("new"));
    auto *splitter = new QSplitter(window);
    splitter->addWidget(new QPlainTextEdit(splitter));
    if (withBrowser)
        splitter->addWidget(new QWebEngineView(splitter));
    window->setCentralWidget(splitter);
    return window;
}

// Reads the highest resident size the process has had so far, as Linux reports it. A line such as
// "VmHWM:   51200 kB" gives 51200; without such a line the result is 0.
long peakKiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    status.open(QIODevice::ReadOnly);
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return 0;
}

// The window is painted before the peak is read, so that layout and drawing count too. The number
// goes out alone on its line, since measureMemory turns the whole output into one value.
void reportPeak(QWidget &window) {
    window.show();
    QCoreApplication::processEvents();
    window.repaint();
    std::printf("%ld\n", peakKiB());
}

} // namespace

// Runs one child by name and gives its exit code, 2 for an unknown name or a memory child without
// a file. The preview- and engine- names leave before an application is made here, as a process
// can have only one.
int runChild(const QString &name, const QStringList &args) {
    if (name.startsWith(QLatin1String("preview-")))
        return runPreviewChild(name, args);
    if (name.startsWith(QLatin1String("engine-")))
        return runEngineChild(name, args);
    page_editor::disableWebSandboxWhenRoot();
    // QApplication keeps a reference to argc and uses argv, so both are declared before it and
    // outlive it.
    int argc = 1;
    char arg0[] = "editors_bench";
    char *argv[] = {arg0, nullptr};
    QTemporaryDir settings;
    // This attribute works only if set before the application is made. These are the two names
    // handled below whose windows hold a web view.
    if (name == QLatin1String("start-pagelark") || name == QLatin1String("start-bare-page"))
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    editing::setSettingsFolder(settings.path());
    if (name == QLatin1String("a11y-load"))
        return runAccessibilityChild(args);
    if (name == QLatin1String("start-pagelark")) {
        editing::setUpApplication(app, QStringLiteral("pagelark"), QStringLiteral("Pagelark"));
        page_editor::Form1 window(&page_editor::WebBrowser::create);
        exitWhenShown(window);
    }
    if (name == QLatin1String("start-bare-page"))
        exitWhenShown(*bareWindow(true));
    if (name == QLatin1String("start-quillbeck")) {
        editing::setUpApplication(app, QStringLiteral("quillbeck"), QStringLiteral("Quillbeck"));
        script_editor::Form1 window;
        exitWhenShown(window);
    }
    if (name == QLatin1String("start-bare-script"))
        exitWhenShown(*bareWindow(false));
    // The counting browser stands in for the preview, so the peak holds no browser engine, just as
    // the bare widget's does not.
    if (name == QLatin1String("memory-pagelark") && !args.isEmpty()) {
        BenchDialogHost host;
        host.nextFile = args.first();
        page_editor::Form1 window(&CountingBrowser::create);
        runItem(window, "FileOpen");
        reportPeak(window);
        return 0;
    }
    if (name == QLatin1String("memory-bare") && !args.isEmpty()) {
        QPlainTextEdit edit;
        QFile f(args.first());
        f.open(QIODevice::ReadOnly);
        edit.setPlainText(QString::fromUtf8(f.readAll()));
        reportPeak(edit);
        return 0;
    }
    return 2;
}

MemoryRow measureMemory(int runs) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("page10.html"));
    writePage(path, 10 * 1024 * 1024);
    // Each value comes from a fresh process, because a peak never falls again within one. With 5
    // runs the middle is values[2], and with 4 it is also values[2], the upper of the two. There
    // must be at least one run.
    auto median = [&](const char *child) {
        std::vector<double> values;
        for (int i = 0; i < runs; ++i) {
            QProcess p;
            p.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--child"), QLatin1String(child), path});
            p.waitForFinished(120000);
            values.push_back(QString::fromLatin1(p.readAllStandardOutput()).trimmed().toDouble());
        }
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    };
    return {median("memory-pagelark"), median("memory-bare")};
}

} // namespace bench
