// The live preview with the real browser engine: a keystroke until the changed
// element is drawn against the page's own full load, a burst of typing at the
// end of a 10 MB page, and the memory of all processes with that page open.
#include "bench_preview.h"

#include "bench_documents.h"
#include "bench_engine_app.h"
#include "bench_event_loop.h"
#include "bench_host.h"
#include "bench_live.h"
#include "bench_processes.h"
#include "bench_typing_memory.h"
#include "editing/app/app_setup.h"
#include "editing/disk/settings_folder.h"
#include "editing/files/text_codec.h"
#include "editing/text/rich_text_box.h"
#include "page_editor/form1.h"
#include "page_editor/preview/browser_setup.h"
#include "page_editor/preview/page_buffers.h"
#include "page_editor/preview/preview_patch.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QProcess>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEngineView>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <map>
#include <memory>

#include <unistd.h>

namespace bench {

namespace {

// Times the live preview in a real browser engine and registers the cases with manual timing. One
// window with its page is shared through live(), which opens another only when the size differs or
// a case has dropped it. Text goes in as key events, and the page's own scripts are then polled
// for when the result was drawn. caretFollowBaseline needs the position caretFollow recorded for
// the same size, so the case runs before its baseline. The memory cases start this program again,
// and runPreviewChild prints a single number for them to read.
constexpr int kBurstKeys = 200;

// Wall clock, not a steady one: it is subtracted from times the page reports, which count from the
// same epoch.
double epochMs() {
    using namespace std::chrono;
    return duration<double, std::milli>(system_clock::now().time_since_epoch()).count();
}

// CPU time of the calling thread alone, so time spent blocked on the disk is not in it. 2 s and
// 500,000,000 ns give 2500.
double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

// Pagelark with the real preview, the page open and loaded, the preview
// scrolled to the end and the caret in the last paragraph.
struct LivePreview {
    explicit LivePreview(int megabytes) {
        path = copyPage(megabytes, QStringLiteral("live%1.html").arg(megabytes));
        window = std::make_unique<page_editor::Form1>(&page_editor::WebBrowser::create);
        view = qobject_cast<QWebEngineView *>(window->WebBrowser1->widget());
        window->resize(1400, 900);
        window->show();
        // Connected before the file is opened, so that the page's load is counted.
        QObject::connect(view, &QWebEngineView::loadFinished, [this] { ++loads; });
        host.nextFile = path;
        runItem(*window, "FileOpen");
        waitUntil([this] { return loads > 0; }, 180000);
        // A finished load is not enough, as the cases read the preview script's state. This waits
        // until that state holds bytes, and the idle wait after it keeps leftover loading work out
        // of the first measurement.
        waitUntil([this] { return primed(); }, 60000);
        waitIdle();
        // The closing 0 gives the script a plain number as its result, since scrollTo returns
        // undefined.
        evaluate(view,
                 QStringLiteral("window.scrollTo(0, document.documentElement.scrollHeight); 0"));
        const QString text = window->RichTextBox1->Text();
        // The caret goes just before the marker, or before the last closing paragraph tag in a
        // page without one, so typed letters land inside the text.
        qsizetype at = text.indexOf(QLatin1String(kLastMarker));
        if (at < 0)
            at = text.lastIndexOf(QStringLiteral("</p>"));
        window->RichTextBox1->setSelStart(int(at));
        spin(200);
    }
    bool primed() {
        // The double negation turns a missing object into false, so this can be asked while the
        // page is still loading.
        return evaluate(view,
                        QStringLiteral("!!(window.__pagelarkPreview && "
                                       "window.__pagelarkPreview.state.bytes)"),
                        page_editor::kPreviewWorld)
            .toBool();
    }
    // The count of patches drawn and when the last was drawn (epoch ms).
    QPair<int, double> drawn() {
        // Count and time come from one evaluation, so they belong to the same patch. An answer
        // that is not a list reads as 0 and 0.
        const QVariantList answer =
            evaluate(view,
                     QStringLiteral("[window.__pagelarkPreview.state.drawnSeq,"
                                    " window.__pagelarkPreview.state.drawnAt]"),
                     page_editor::kPreviewWorld)
                .toList();
        return {answer.value(0).toInt(), answer.value(1).toDouble()};
    }
    // sendEvent delivers directly, so the text box has handled both events when this returns,
    // whichever widget has the focus.
    void type(Qt::Key key, const QString &text) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QCoreApplication::sendEvent(window->RichTextBox1, &press);
        QCoreApplication::sendEvent(window->RichTextBox1, &release);
    }

    // Declared before the window so that it is destroyed after it.
    BenchDialogHost host;
    QString path;
    std::unique_ptr<page_editor::Form1> window;
    // Belongs to the window's browser and is only borrowed here.
    QWebEngineView *view = nullptr;
    // Goes up on each loadFinished, failed loads included, because the handler ignores the
    // signal's flag. Cases compare it with an earlier value to notice a new load.
    int loads = 0;
};

// One preview at a time: a 10 MB page is heavy.
std::unique_ptr<LivePreview> &livePreview() {
    static std::unique_ptr<LivePreview> preview;
    return preview;
}
// -1 means no preview. 0 cannot serve for that, being the size that stands for the real page.
int liveSize = -1;

// A reference obtained from live() is dead after this, so the cases call live() again.
void dropLive() {
    livePreview().reset();
    liveSize = -1;
}

LivePreview &live(int megabytes) {
    if (!livePreview() || liveSize != megabytes) {
        // The old preview goes before the new one is built. Assigning alone would construct the
        // second while the first was still open.
        livePreview().reset();
        livePreview() = std::make_unique<LivePreview>(megabytes);
        liveSize = megabytes;
    }
    return *livePreview();
}

void keystroke(benchmark::State &state) {
    LivePreview &p = live(int(state.range(0)));
    const int loadsBefore = p.loads;
    for (auto _ : state) {
        // Taken before the key, so a patch from an earlier iteration cannot end the wait.
        const int before = p.drawn().first;
        const double start = epochMs();
        p.type(Qt::Key_A, QStringLiteral("a"));
        QPair<int, double> now;
        waitUntil(
            [&] {
                now = p.drawn();
                // A full reload ends the wait too. Otherwise a page that was never patched would
                // hold the case for two minutes before the check below reports it.
                return now.first > before || p.loads > loadsBefore;
            },
            120000);
        // The end is the page's own draw time, so the polling delay stays out. With a start of
        // 1000, a draw at 1042 and a poll that sees it at 1050, the result is 0.042 s.
        state.SetIterationTime((now.second - start) / 1000);
    }
    if (p.loads > loadsBefore)
        state.SkipWithError("the page was loaded again instead of patched");
}

// The page's own full load: from the navigation until its first paint.
void fullLoad(benchmark::State &state) {
    LivePreview &p = live(int(state.range(0)));
    page_editor::Browser *browser = p.window->WebBrowser1;
    const QString name = QFileInfo(p.path).fileName();
    for (auto _ : state) {
        int loads = p.loads;
        // This load is waited out before the clock starts, which keeps its cost and its
        // loadFinished out of the timing.
        browser->Navigate(QString());
        waitUntil([&] { return p.loads > loads; }, 60000);
        const double start = epochMs();
        browser->Navigate(p.path);
        double painted = 0;
        waitUntil(
            [&] {
                // Gives 0 until the current document is the wanted file and has painted. The name
                // check keeps the paint of the document being left from counting. A time origin of
                // 5000 and a first paint at 120 give 5120, and with a start of 4980 the load took
                // 140 ms.
                painted =
                    evaluate(p.view, QStringLiteral("(location.pathname.endsWith('%1') && "
                                                    "performance.getEntriesByType('paint').length)"
                                                    " ? performance.timeOrigin + "
                                                    "performance.getEntriesByType('paint')[0]."
                                                    "startTime : 0")
                                         .arg(name))
                        .toDouble();
                return painted > 0;
            },
            120000);
        state.SetIterationTime((painted - start) / 1000);
    }
    dropLive(); // the preview no longer shows what the window thinks
}

// maxGapMs is the longest stretch between paints of the text pane while typing. cpuMs runs on
// until the preview has caught up and is idle.
struct Burst {
    double maxGapMs = 0;
    double cpuMs = 0;
};

// 200 keystrokes at the end of the page, one every 20 ms, until the preview
// shows the last and the processes are idle.
Burst typeBurst(LivePreview &p) {
    QWidget *pane = p.window->RichTextBox1->viewport();
    QList<double> paints;
    struct PaintLog : QObject {
        QList<double> *paints;
        bool eventFilter(QObject *, QEvent *e) override {
            if (e->type() == QEvent::Paint)
                *paints << epochMs();
            // False passes the event on to the pane, and true would stop it from painting. The
            // filter runs first, so the logged time is the beginning of the paint.
            return false;
        }
    } log;
    log.paints = &paints;
    pane->installEventFilter(&log);
    const double cpuBefore = treeCpuMs();
    const double start = epochMs();
    int typed = 0;
    QTimer keys;
    // 200 keys take about 4 seconds. Ticks missed while the event loop is blocked are not made up
    // for, so a stall lengthens the burst instead of bunching the keys.
    keys.setInterval(20);
    QObject::connect(&keys, &QTimer::timeout, [&] {
        // The count goes up on each tick but only the first 200 type, so a late tick before the
        // timer stops adds no letter.
        if (typed++ < kBurstKeys)
            p.type(Qt::Key_B, QStringLiteral("b"));
    });
    keys.start();
    waitUntil([&] { return typed >= kBurstKeys; }, 120000);
    keys.stop();
    const double end = epochMs();
    spin(200);
    // Only the complete run of 200 letters matches, so the wait lasts until the last key has
    // reached the page. This needs a page without letters from an earlier burst in between.
    const QString expected = QString(kBurstKeys, QLatin1Char('b'));
    waitUntil(
        [&] {
            return evaluate(
                       p.view,
                       QStringLiteral("document.body.innerText.indexOf('%1') >= 0").arg(expected))
                .toBool();
        },
        180000);
    waitIdle();
    Burst burst;
    burst.cpuMs = treeCpuMs() - cpuBefore;
    pane->removeEventFilter(&log);
    // Counting from the start makes the wait for the first paint a gap as well. A start of 1000
    // and paints at 1015, 1040 and 1160 give gaps of 15, 25 and 120, so the result is 120.
    double last = start;
    for (double at : paints) {
        // Paints caused by the last keys may come shortly after the end. Later ones belong to an
        // idle pane, where long gaps mean nothing.
        if (at > end + 100)
            break;
        burst.maxGapMs = std::max(burst.maxGapMs, at - last);
        last = at;
    }
    return burst;
}

void burstGap(benchmark::State &state) {
    for (auto _ : state) {
        // Each burst gets a newly opened page, as live() would otherwise return the one already
        // typed into. Opening it is not in the reported figure.
        dropLive();
        const Burst burst = typeBurst(live(10));
        state.SetIterationTime(burst.maxGapMs / 1000);
    }
    dropLive();
}

// The limit itself: 100 ms without a repaint.
void burstGapLimit(benchmark::State &state) {
    for (auto _ : state)
        state.SetIterationTime(0.1);
}

void burstCpu(benchmark::State &state) {
    for (auto _ : state) {
        dropLive();
        const Burst burst = typeBurst(live(10));
        state.SetIterationTime(burst.cpuMs / 1000);
    }
    dropLive();
}

// One full load of the page until idle, and 200 writes of it.
void burstCpuBaseline(benchmark::State &state) {
    for (auto _ : state) {
        LivePreview &p = live(10);
        int loads = p.loads;
        p.window->WebBrowser1->Navigate(QString());
        waitUntil([&] { return p.loads > loads; }, 60000);
        waitIdle();
        loads = p.loads;
        // Read only after the empty navigation has settled, so the difference covers the page's
        // load alone.
        const double before = treeCpuMs();
        p.window->WebBrowser1->Navigate(p.path);
        waitUntil([&] { return p.loads > loads; }, 180000);
        waitIdle();
        const double load = treeCpuMs() - before;
        const QString text = p.window->RichTextBox1->Text();
        const editing::TextEncoding encoding = p.window->RichTextBox1->encoding();
        const double writesBefore = threadCpuMs();
        for (int i = 0; i < kBurstKeys; ++i)
            editing::writeTextFile(p.path, text, encoding, editing::Durability::Cached);
        // The load is measured over all processes, the writes on this thread only. 900 ms and 600
        // ms give 1.5 s.
        state.SetIterationTime((load + threadCpuMs() - writesBefore) / 1000);
        dropLive();
    }
}

// Peak memory of all processes in a fresh process, as its median over runs.
void memory(benchmark::State &state, const char *child) {
    const QString path = copyPage(10, QStringLiteral("memory10.html"));
    for (auto _ : state) {
        QProcess p;
        p.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--child"), QLatin1String(child), path});
        // Five minutes leaves room for the child's own limits: up to 240 s for the load, then
        // about 7 s of idle and keystroke sampling.
        p.waitForFinished(300000);
        // Empty or unreadable output becomes 0, so a child that failed or ran out of time ends in
        // the error below.
        const double kib = QString::fromLatin1(p.readAllStandardOutput()).trimmed().toDouble();
        if (kib <= 0)
            state.SkipWithError("the child reported no memory");
        // 1,048,576 KiB become 1.024, which the millisecond unit prints as 1024.
        state.SetIterationTime(kib / 1024 / 1000); // shown as MiB in the table
    }
}

// Samples the memory of all processes until `done`, then idle.
double peakWhile(const std::function<bool()> &done) {
    double peak = 0;
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < 240000) {
        peak = std::max(peak, treePssKiB());
        spin(100);
    }
    // Twenty more samples cover about two seconds, since memory can still grow after `done` turns
    // true. They are taken even if it was true from the beginning.
    for (int i = 0; i < 20; ++i) {
        peak = std::max(peak, treePssKiB());
        spin(100);
    }
    return peak;
}

// The preview following the caret: the caret moved to the end of the page
// (Ctrl+End) from its top, until the preview has scrolled to the element
// there and drawn it (the frame after the jump, the page's own clock).
QPair<int, double> jumpsDrawn(LivePreview &p) {
    // Gives 0 and 0 while the script's object is missing, so the first jump already counts as a
    // new one.
    const QVariantList answer =
        evaluate(p.view,
                 QStringLiteral("window.__pagelarkSync ? [window.__pagelarkSync.jumps.drawn,"
                                " window.__pagelarkSync.jumps.drawnAt] : [0, 0]"),
                 page_editor::kPreviewWorld)
            .toList();
    return {answer.value(0).toInt(), answer.value(1).toDouble()};
}

void pressCtrl(LivePreview &p, Qt::Key key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::ControlModifier);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::ControlModifier);
    QCoreApplication::sendEvent(p.window->RichTextBox1, &press);
    QCoreApplication::sendEvent(p.window->RichTextBox1, &release);
}

// Where each page's jump left the preview, for its baseline: the file, the
// preview's size and its scroll position.
struct Jump {
    QString path;
    // At the same width the text wraps alike, so the scroll position means the same place in the
    // bare view.
    QSize viewSize;
    double scrollY = 0;
};
// Keyed by the page size, and kept apart from the preview because the baseline drops that before
// it measures.
std::map<int, Jump> &jumps() {
    static std::map<int, Jump> made;
    return made;
}

void caretFollow(benchmark::State &state) {
    const int size = int(state.range(0));
    LivePreview &p = live(size);
    for (auto _ : state) {
        // From the top: the caret at the start, the preview at the page's top.
        int before = jumpsDrawn(p).first;
        pressCtrl(p, Qt::Key_Home);
        waitUntil([&] { return jumpsDrawn(p).first > before; }, 20000);
        waitIdle();
        // Read again once the jump to the top has settled, so that jump is not taken for the one
        // being timed.
        before = jumpsDrawn(p).first;
        const double start = epochMs();
        pressCtrl(p, Qt::Key_End);
        QPair<int, double> drawn;
        if (!waitUntil(
                [&] {
                    drawn = jumpsDrawn(p);
                    return drawn.first > before;
                },
                60000)) {
            state.SkipWithError("the preview did not follow the caret");
            // No position is stored on this path, so a first jump that fails leaves the baseline
            // without an entry and it skips itself.
            break;
        }
        state.SetIterationTime((drawn.second - start) / 1000);
        jumps()[size] = {
            p.path, p.view->size(),
            evaluate(p.view, QStringLiteral("window.scrollY"), page_editor::kPreviewWorld)
                .toDouble()};
    }
}

// The same jump made by a script in a bare view showing the same file: the
// scroll and its frame, without finding the element.
void caretFollowBaseline(benchmark::State &state) {
    // A size without a recorded jump yields a default entry, recognised below by its empty path.
    const Jump jump = jumps()[int(state.range(0))];
    dropLive();
    if (jump.path.isEmpty()) {
        state.SkipWithError("the case made no jump");
        return;
    }
    QWebEngineView view;
    view.resize(jump.viewSize);
    view.show();
    bool loaded = false;
    QObject::connect(&view, &QWebEngineView::loadFinished, [&] { loaded = true; });
    view.setUrl(QUrl::fromLocalFile(jump.path));
    waitUntil([&] { return loaded; }, 180000);
    waitIdle();
    for (auto _ : state) {
        // Clears the last iteration's time, which would otherwise end the next wait at once.
        evaluate(&view, QStringLiteral("window.scrollTo(0, 0); window.drawnAt = 0; 0"));
        spin(100);
        waitIdle();
        const double start = epochMs();
        // The animation frame callback runs before its frame is painted, and the timeout set
        // inside it runs later, so the time is taken after the frame. 'instant' overrides smooth
        // scrolling set by the page's style.
        view.page()->runJavaScript(
            QStringLiteral("window.scrollTo({left: 0, top: %1, behavior: 'instant'});"
                           "requestAnimationFrame(() => setTimeout(() => {"
                           " window.drawnAt = performance.timeOrigin + performance.now(); }, 0));")
                .arg(jump.scrollY));
        double drawn = 0;
        waitUntil(
            [&] {
                drawn = evaluate(&view, QStringLiteral("window.drawnAt")).toDouble();
                return drawn > 0;
            },
            60000);
        state.SetIterationTime((drawn - start) / 1000);
    }
}

} // namespace

// Returns 2 for a missing argument or an unknown name. The two memory children print their peak
// and leave through _exit instead of returning.
int runPreviewChild(const QString &name, const QStringList &args) {
    if (args.isEmpty())
        return 2;
    EngineApplication child;
    QApplication &app = child.app;
    // Matches by prefix, so runTypingChild tells the typing variants apart itself.
    if (name.startsWith(QLatin1String("preview-typing")))
        return runTypingChild(name, args);
    if (name == QLatin1String("preview-memory")) {
        editing::setUpApplication(app, QStringLiteral("pagelark"), QStringLiteral("Pagelark"));
        BenchDialogHost host;
        host.nextFile = args.first();
        page_editor::Form1 window(&page_editor::WebBrowser::create);
        auto *view = qobject_cast<QWebEngineView *>(window.WebBrowser1->widget());
        bool loaded = false;
        QObject::connect(view, &QWebEngineView::loadFinished, [&] { loaded = true; });
        window.resize(1400, 900);
        window.show();
        runItem(window, "FileOpen");
        double peak = peakWhile([&] { return loaded; });
        // And one keystroke, patched into the page.
        window.RichTextBox1->setSelStart(int(window.RichTextBox1->Text().size()) - 20);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QCoreApplication::sendEvent(window.RichTextBox1, &press);
        QElapsedTimer t;
        t.start();
        // Samples for three seconds after the key and two more at the end. The larger of the two
        // peaks counts, so the load still decides if the patch needs less.
        peak = std::max(peak, peakWhile([&] { return t.elapsed() > 3000; }));
        // memory() parses the whole output as one number, so nothing else may be printed to
        // standard output here.
        std::printf("%.0f\n", peak);
        // _exit does not flush stdio buffers, so without this the number could be lost on its way
        // through the pipe.
        std::fflush(stdout);
        ::_exit(0);
    }
    if (name == QLatin1String("preview-memory-bare")) {
        // The bare counterpart: a plain text box and an engine view in a window of the same size,
        // both showing the file, with no keystroke.
        QSplitter window;
        auto *edit = new QPlainTextEdit(&window);
        auto *view = new QWebEngineView(&window);
        QFile f(args.first());
        f.open(QIODevice::ReadOnly);
        edit->setPlainText(QString::fromUtf8(f.readAll()));
        bool loaded = false;
        QObject::connect(view, &QWebEngineView::loadFinished, [&] { loaded = true; });
        window.resize(1400, 900);
        window.show();
        view->setUrl(QUrl::fromLocalFile(args.first()));
        const double peak = peakWhile([&] { return loaded; });
        std::printf("%.0f\n", peak);
        std::fflush(stdout);
        ::_exit(0);
    }
    return 2;
}

// To be called while the application object still exists. The static holder would otherwise keep
// the widgets until the program's statics are destroyed.
void endPreviewCases() {
    dropLive();
}

void registerPreviewCases() {
    // Manual time makes the library use what the cases pass to SetIterationTime. One fixed
    // iteration keeps it from repeating these slow cases to fill its minimum time.
    auto reg = [](const char *name, auto fn) {
        return benchmark::RegisterBenchmark(name, fn)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(1);
    };
    // 0: the real page.
    for (int size : {1, 10, 0}) {
        // The baseline reuses the window this case opened and drops it at the end, so the next
        // size begins with a new one.
        reg("preview-keystroke", keystroke)->Arg(size);
        reg("preview-keystroke/baseline", fullLoad)->Arg(size);
    }
    for (int size : {1, 10, 0}) {
        // Has to stay ahead of its baseline, which replays the jump stored here.
        reg("preview-follow", caretFollow)->Arg(size);
        reg("preview-follow/baseline", caretFollowBaseline)->Arg(size);
    }
    // The burst cases never read the argument, as their page is fixed at 10 MB. It only puts the
    // size into the name.
    reg("preview-burst-gap", burstGap)->Arg(10)->Repetitions(3);
    reg("preview-burst-gap/baseline", burstGapLimit)->Arg(10)->Repetitions(3);
    reg("preview-burst-cpu", burstCpu)->Arg(10)->Repetitions(3);
    reg("preview-burst-cpu/baseline", burstCpuBaseline)->Arg(10)->Repetitions(3);
    // The last argument is handed to memory() as the child's name and must match a name
    // runPreviewChild compares with. The size is written into the case name by hand, as no Arg is
    // given.
    benchmark::RegisterBenchmark("preview-memory/10", memory, "preview-memory")
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(1)
        ->Repetitions(3);
    benchmark::RegisterBenchmark("preview-memory/baseline/10", memory, "preview-memory-bare")
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(1)
        ->Repetitions(3);
}

} // namespace bench
