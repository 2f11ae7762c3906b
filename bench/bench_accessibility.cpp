// A large file loading into Pagelark's source pane while a screen reader
// reads it, against the same load with no accessibility at all.
//
// The client is real accessibility, answered in the program's own process:
// each child process gets a private session bus with the accessibility bus
// on it (at-spi-bus-launcher), so that Qt's bridge turns accessibility on as
// it does when a screen reader runs. An update handler then takes every
// accessibility event in place of the bus (D-Bus and the other process are
// left out, the questions are the ones they would pass on) and asks what a
// screen reader asks on each change, and a timer asks again between the
// parts of the load, where the bus's questions would be answered too.
#include "bench_browser.h"
#include "bench_cases.h"
#include "bench_documents.h"
#include "bench_host.h"
#include "editing/text/rich_text_box.h"
#include "page_editor/form1.h"

#include <benchmark/benchmark.h>

#include <QAccessible>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace bench {

namespace {

constexpr int kMegabytes = 60;

// A session bus of our own with the accessibility bus on it, for the children.
class AccessibilityBus {
public:
    AccessibilityBus() {
        const QString launcher = QStringLiteral("/usr/libexec/at-spi-bus-launcher");
        if (!QFile::exists(launcher) || QStandardPaths::findExecutable("dbus-daemon").isEmpty())
            return;
        ::mkdir(QFile::encodeName(m_dir.filePath(QStringLiteral("run"))).constData(), 0700);
        m_env = QProcessEnvironment::systemEnvironment();
        m_env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_dir.filePath(QStringLiteral("run")));
        startInGroup(m_bus, QStringLiteral("dbus-daemon"),
                     {QStringLiteral("--session"), QStringLiteral("--nofork"),
                      QStringLiteral("--print-address=1"),
                      QStringLiteral("--address=unix:path=") + m_dir.filePath("bus")});
        if (!m_bus.waitForReadyRead(5000))
            return;
        m_env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                     QString::fromLatin1(m_bus.readLine()).trimmed());
        startInGroup(m_launcher, launcher, {QStringLiteral("--launch-immediately")});
        m_ok = m_launcher.waitForStarted(5000);
    }
    ~AccessibilityBus() {
        for (QProcess *p : {&m_launcher, &m_bus}) {
            if (p->state() != QProcess::NotRunning)
                ::kill(-pid_t(p->processId()), SIGTERM);
            p->waitForFinished(3000);
        }
    }
    bool ok() const { return m_ok; }
    // What a child needs to find the bus and to turn accessibility on.
    QProcessEnvironment environment() const {
        QProcessEnvironment env = m_env;
        env.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
        return env;
    }

private:
    void startInGroup(QProcess &p, const QString &program, const QStringList &args) {
        p.setProcessEnvironment(m_env);
        p.setChildProcessModifier([] { ::setsid(); }); // ended with all it starts
        p.start(program, args);
    }
    QTemporaryDir m_dir;
    QProcessEnvironment m_env;
    QProcess m_bus;
    QProcess m_launcher;
    bool m_ok = false;
};

AccessibilityBus &accessibilityBus() {
    static AccessibilityBus bus;
    return bus;
}

// A child loading the page; its time in milliseconds, as seconds of manual time.
void load(benchmark::State &state, bool withClient) {
    const QString path = pagePath(kMegabytes);
    if (withClient && !accessibilityBus().ok()) {
        state.SkipWithError("no accessibility bus (dbus-daemon, at-spi2-core)");
        return;
    }
    for (auto _ : state) {
        QProcess p;
        QProcessEnvironment env = withClient ? accessibilityBus().environment()
                                             : QProcessEnvironment::systemEnvironment();
        if (!withClient)
            env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        p.setProcessEnvironment(env);
        p.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--child"), QStringLiteral("a11y-load"), path,
                 withClient ? QStringLiteral("client") : QStringLiteral("none")});
        p.waitForFinished(300000);
        const QStringList out = QString::fromLatin1(p.readAllStandardOutput()).split(u' ');
        const double ms = out.value(0).toDouble();
        if (ms <= 0) {
            state.SkipWithError(qPrintable(QStringLiteral("the child failed: ") + out.join(u' ') +
                                           QString::fromLocal8Bit(p.readAllStandardError())));
            return;
        }
        state.SetIterationTime(ms / 1000);
        state.counters["queries"] = out.value(1).toDouble();
        state.counters["events"] = out.value(2).toDouble();
    }
}

const bool registered = [] {
    auto manual = [](const char *name, auto fn) {
        return benchmark::RegisterBenchmark(name, fn)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(1);
    };
    manual("a11y-load/60", [](benchmark::State &s) { load(s, true); });
    manual("a11y-load/baseline/60", [](benchmark::State &s) { load(s, false); });
    return true;
}();

// What a screen reader asks: where the caret is and its line, what changed,
// how long the text is, its words near the end, the whole of it (as a
// client asking for all text does), and the format at the caret.
class ReadingClient {
public:
    explicit ReadingClient(QObject *pane) : m_pane(pane) {
        s_client = this;
        QAccessible::installUpdateHandler(&ReadingClient::onEvent);
        m_poll.setInterval(1);
        QObject::connect(&m_poll, &QTimer::timeout, [this] { read(-1, 0); });
        m_poll.start();
    }
    ~ReadingClient() {
        QAccessible::installUpdateHandler(nullptr);
        s_client = nullptr;
    }
    long queries() const { return m_queries; }
    long events() const { return m_events; }

private:
    static void onEvent(QAccessibleEvent *event) {
        if (!s_client || event->object() != s_client->m_pane)
            return;
        ++s_client->m_events;
        if (event->type() == QAccessible::TextInserted)
            s_client->read(
                static_cast<QAccessibleTextInsertEvent *>(event)->changePosition(),
                int(static_cast<QAccessibleTextInsertEvent *>(event)->textInserted().size()));
        else if (event->type() == QAccessible::TextRemoved ||
                 event->type() == QAccessible::TextUpdated ||
                 event->type() == QAccessible::TextCaretMoved)
            s_client->read(-1, 0);
    }

    void read(int changedAt, int changed) {
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(m_pane);
        QAccessibleTextInterface *text = iface ? iface->textInterface() : nullptr;
        if (!text)
            return;
        int start = 0;
        int end = 0;
        const int count = text->characterCount();
        const int caret = text->cursorPosition();
        long sum = text->textAtOffset(caret, QAccessible::LineBoundary, &start, &end).size();
        if (changedAt >= 0)
            sum += text->text(changedAt, changedAt + qMin(changed, 200)).size();
        if (count > 0)
            sum += text->textAtOffset(count - 1, QAccessible::WordBoundary, &start, &end).size();
        sum += text->text(0, count).size();
        sum += text->attributes(caret, &start, &end).size();
        sum += text->characterRect(caret).width();
        m_seen += sum;
        m_queries += 6;
    }

    static inline ReadingClient *s_client = nullptr;
    QObject *m_pane;
    QTimer m_poll;
    long m_queries = 0;
    long m_events = 0;
    long m_seen = 0;
};

class LoadingHost : public BenchDialogHost {
public:
    int exec(QDialog &dialog) override {
        if (dialog.objectName() == QLatin1String("LoadProgress"))
            return dialog.exec(); // the progress of the large load runs as for the user
        return BenchDialogHost::exec(dialog);
    }
};

} // namespace

int runAccessibilityChild(const QStringList &args) {
    const bool withClient = args.value(1) == QLatin1String("client");
    // The bridge turns on once it has found the accessibility bus.
    QElapsedTimer waited;
    waited.start();
    while (withClient && !QAccessible::isActive() && waited.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    if (QAccessible::isActive() != withClient) {
        std::printf("0 accessibility-%s\n", QAccessible::isActive() ? "on" : "off");
        return 1;
    }
    LoadingHost host;
    host.nextFile = args.value(0);
    page_editor::Form1 window(&CountingBrowser::create);
    window.show();
    QCoreApplication::processEvents();
    std::unique_ptr<ReadingClient> client;
    if (withClient)
        client = std::make_unique<ReadingClient>(window.RichTextBox1);
    QElapsedTimer timer;
    timer.start();
    runItem(window, "FileOpen");
    window.RichTextBox1->viewport()->repaint();
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    if (window.RichTextBox1->Text().size() <
        kMegabytes * 1000 * 1000 / 2) { // Japanese: 3 bytes each
        std::printf("0 not-loaded %lld\n", qint64(window.RichTextBox1->Text().size()));
        return 1;
    }
    std::printf("%.1f %ld %ld\n", ms, client ? client->queries() : 0L,
                client ? client->events() : 0L);
    std::fflush(stdout);
    ::_exit(0); // tearing down is not the load
}

} // namespace bench
