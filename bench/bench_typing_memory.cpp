// Memory while typing into a page shown in the real preview, each case in a
// fresh process: keys at a fixed rate until 2,000 are in, the memory of all
// processes against the same page idle in the preview, and the file against
// the pane once typing has stopped; and a soak of 10,000 keystrokes, each
// patched into the page, for the page's own process.
#include "bench_typing_memory.h"

#include "bench_documents.h"
#include "bench_engine_child.h"
#include "bench_host.h"
#include "bench_live.h"
#include "bench_processes.h"
#include "editing/app/app_setup.h"
#include "editing/files/text_codec.h"
#include "editing/text/rich_text_box.h"
#include "page_editor/form1.h"
#include "page_editor/preview/preview_controller.h"
#include "page_editor/preview/preview_patch.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QProcess>
#include <QTimer>
#include <QWebEngineScript>
#include <QWebEngineView>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <thread>
#include <utility>

#include <unistd.h>

namespace bench {

namespace {

constexpr int kTypedKeys = 2000;
constexpr int kSoakKeys = 10000;
constexpr int kSoakFirst = 100;
// The memory 10 s after the last key.
constexpr int kSettleMs = 10000;
// At "0 ms" the keys come as an X client sends them without a delay.
constexpr int kKeysPerMsUndelayed = 2;
// Past this the processes would take the machine's memory: the case ends.
constexpr double kLimitKiB = 5.0 * 1024 * 1024;

// Pagelark with the real preview, the page open, loaded and marked, the
// caret in its last paragraph.
struct ShownPage {
    explicit ShownPage(const QString &file) : path(file) {
        editing::setUpApplication(*qobject_cast<QApplication *>(QCoreApplication::instance()),
                                  QStringLiteral("pagelark"), QStringLiteral("Pagelark"));
        host.nextFile = path;
        window = std::make_unique<page_editor::Form1>(&page_editor::WebBrowser::create);
        view = qobject_cast<QWebEngineView *>(window->WebBrowser1->widget());
        QObject::connect(view, &QWebEngineView::loadFinished, [this] { ++loads; });
        window->resize(1400, 900);
        window->show();
        runItem(*window, "FileOpen");
        waitUntil([this] { return loads > 0; }, 180000);
        waitUntil(
            [this] {
                return evaluate(view,
                                QStringLiteral("!!(window.__pagelarkPreview && "
                                               "window.__pagelarkPreview.state.bytes)"),
                                page_editor::kPreviewWorld)
                    .toBool();
            },
            180000);
        waitIdle(); // and the body marked in runs
        // The marker as the generated page holds it.
        const qsizetype at = box()->Text().indexOf(QLatin1String(kLastMarker));
        if (at < 0)
            std::abort(); // typing elsewhere would measure something else
        box()->setSelStart(int(at));
        spin(200);
        waitIdle();
    }
    editing::RichTextBox *box() const { return window->RichTextBox1; }
    // Patches the page has applied.
    int patches() {
        return evaluate(view, QStringLiteral("window.__pagelarkPreview.state.seq"),
                        page_editor::kPreviewWorld)
            .toInt();
    }
    // Whether the file holds the pane's text.
    bool fileIsPane() const {
        const editing::ReadResult read = editing::readFileBytes(path);
        const editing::EncodeResult pane = editing::encodeText(box()->Text(), box()->encoding());
        return read.ok && pane.ok && read.bytes == pane.bytes;
    }

    BenchDialogHost host;
    QString path;
    std::unique_ptr<page_editor::Form1> window;
    QWebEngineView *view = nullptr;
    int loads = 0;
};

void postKey(QWidget *to) {
    QCoreApplication::postEvent(
        to, new QKeyEvent(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier, QStringLiteral("b")));
    QCoreApplication::postEvent(
        to, new QKeyEvent(QEvent::KeyRelease, Qt::Key_B, Qt::NoModifier, QStringLiteral("b")));
}

// Samples the memory of all processes beside the GUI thread, which typing
// keeps busy; ends the process past the limit.
class PeakSampler {
public:
    PeakSampler() {
        m_thread = std::thread([this] {
            while (!m_stop) {
                const double now = treePssKiB();
                m_peak = std::max(m_peak.load(), now);
                if (now > kLimitKiB) {
                    std::printf("over %.0f\n", now);
                    std::fflush(stdout);
                    ::_exit(3);
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
        });
    }
    ~PeakSampler() {
        m_stop = true;
        m_thread.join();
    }
    double peak() const { return m_peak; }

private:
    std::atomic<bool> m_stop{false};
    std::atomic<double> m_peak{0};
    std::thread m_thread;
};

double medianPss(int samples) {
    std::vector<double> values;
    for (int i = 0; i < samples; ++i) {
        values.push_back(treePssKiB());
        spin(200);
    }
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Sends kTypedKeys keys, each by `send`, at one key every delayMs: the keys
// due by now go at each turn, as a window system queues them for a program
// that is busy (at 0 ms, as an X client sends them without a delay).
class KeyPacer {
public:
    KeyPacer(int delayMs, std::function<void()> send) : m_delay(delayMs), m_send(std::move(send)) {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(delayMs);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const qint64 due = m_delay > 0 ? m_clock.elapsed() / m_delay + 1
                                           : m_clock.elapsed() * kKeysPerMsUndelayed + 1;
            while (m_sent < kTypedKeys && m_sent < due) {
                m_send();
                ++m_sent;
            }
        });
        m_clock.start();
        m_timer.start();
    }
    void stop() { m_timer.stop(); }

private:
    int m_delay;
    std::function<void()> m_send;
    QElapsedTimer m_clock;
    QTimer m_timer;
    int m_sent = 0;
};

// Prints: idle, peak and settled memory (KiB), and 1 when the file held the
// pane's text a second after the last key.
int typeAtRate(const QString &path, int delayMs) {
    ShownPage page(path);
    const double idle = medianPss(5);
    PeakSampler sampler;
    QWidget *pane = page.box();
    const qsizetype expected = page.box()->Text().size() + kTypedKeys;
    KeyPacer keys(delayMs, [pane] { postKey(pane); });
    waitUntil([&] { return page.box()->Text().size() >= expected; }, 600000);
    keys.stop();
    QElapsedTimer sinceLast;
    sinceLast.start();
    spin(1000);
    const bool same = page.box()->Text().size() == expected && page.fileIsPane();
    spin(int(std::max<qint64>(0, kSettleMs - sinceLast.elapsed())));
    const double settled = treePssKiB();
    std::printf("%.0f %.0f %.0f %d\n", idle, std::max(sampler.peak(), settled), settled,
                same ? 1 : 0);
    std::fflush(stdout);
    ::_exit(0);
}

// A bare view the size of the preview, showing the same page; its changes go
// by script into one text node near the end.
struct BarePage {
    explicit BarePage(int megabytes, const QString &name) : page(enginePage(megabytes, name)) {
        QObject::connect(&view, &QWebEngineView::loadFinished, [this] { loaded = true; });
        view.resize(700, 850); // the preview's half of the 1400 x 900 window
        view.show();
        view.setUrl(QUrl::fromLocalFile(page.path));
        shown = waitUntil([this] { return loaded; }, 180000) &&
                aimAt(&view, page, true, QWebEngineScript::MainWorld);
        waitIdle();
    }
    const EnginePage page;
    QWebEngineView view;
    const QString change = insertAtAimScript(QLatin1Char('b'));
    bool loaded = false;
    bool shown = false;
};

// The engine's own share of typeAtRate: the same 2,000 one-character changes
// at the same rate in a bare view. Prints what typeAtRate prints.
int bareTypeAtRate(int megabytes, int delayMs) {
    BarePage bare(megabytes, QStringLiteral("typed-bare.html"));
    if (!bare.shown)
        return printFailure(QStringLiteral("the bare view did not show the page"));
    const double idle = medianPss(5);
    PeakSampler sampler;
    int done = 0;
    KeyPacer keys(delayMs, [&] {
        bare.view.page()->runJavaScript(bare.change, QWebEngineScript::MainWorld,
                                        [&done](const QVariant &) { ++done; });
    });
    waitUntil([&] { return done >= kTypedKeys; }, 600000);
    keys.stop();
    spin(kSettleMs);
    const double settled = treePssKiB();
    std::printf("%.0f %.0f %.0f %d\n", idle, std::max(sampler.peak(), settled), settled,
                done >= kTypedKeys ? 1 : 0);
    std::fflush(stdout);
    ::_exit(0);
}

// Prints: the page's process memory (KiB) after the first keystrokes and at
// the end, and 1 when every keystroke was patched and the file is the pane.
int soak(const QString &path) {
    ShownPage page(path);
    const qint64 renderer = page.view->page()->renderProcessPid();
    const int loadsBefore = page.loads;
    double first = 0;
    bool patched = true;
    for (int i = 0; i < kSoakKeys && patched; ++i) {
        const int before = page.patches();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier, QStringLiteral("b"));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_B, Qt::NoModifier, QStringLiteral("b"));
        QCoreApplication::sendEvent(page.box(), &press);
        QCoreApplication::sendEvent(page.box(), &release);
        patched =
            waitUntil([&] { return page.patches() > before; }, 60000) && page.loads == loadsBefore;
        if (i + 1 == kSoakFirst) {
            waitIdle();
            first = processPssKiB(int(renderer));
        }
    }
    page.window->preview().finishWrites();
    waitIdle();
    const double end = processPssKiB(int(renderer));
    std::printf("%.0f %.0f %d\n", first, end, patched && page.fileIsPane() ? 1 : 0);
    std::fflush(stdout);
    ::_exit(0);
}

// The engine's own share of the soak: a bare view the size of the preview,
// showing the same page, makes the same 10,000 one-character changes by
// script at one text node near the end, each done before the next. Prints
// what soak() prints, for the bare view's page process.
int bareSoak(int megabytes) {
    BarePage bare(megabytes, QStringLiteral("soak-bare.html"));
    if (!bare.shown)
        return printFailure(QStringLiteral("the bare view did not show the page"));
    const qint64 renderer = bare.view.page()->renderProcessPid();
    double first = 0;
    for (int i = 0; i < kSoakKeys; ++i) {
        evaluate(&bare.view, bare.change, QWebEngineScript::MainWorld);
        if (i + 1 == kSoakFirst) {
            waitIdle();
            first = processPssKiB(int(renderer));
        }
    }
    waitIdle();
    const double end = processPssKiB(int(renderer));
    std::printf("%.0f %.0f 1\n", first, end);
    std::fflush(stdout);
    ::_exit(0);
}

// The figures a child printed, by its name and arguments: each child gives
// a case and its baseline.
QList<double> childFigures(const QStringList &args) {
    static std::map<QStringList, QList<double>> figures;
    auto found = figures.find(args);
    if (found != figures.end())
        return found->second;
    QProcess p;
    p.start(QCoreApplication::applicationFilePath(), QStringList{QStringLiteral("--child")} + args);
    p.waitForFinished(900000);
    QList<double> values;
    const QStringList words =
        QString::fromLatin1(p.readAllStandardOutput()).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString &word : words)
        values << word.trimmed().toDouble();
    figures[args] = values;
    return values;
}

QString &pageOf(int megabytes) {
    static std::map<int, QString> paths;
    QString &path = paths[megabytes];
    if (path.isEmpty())
        path = copyPage(megabytes, QStringLiteral("typed%1.html").arg(megabytes));
    return path;
}

// One figure (in KiB) of a child, shown in MiB; a failed check fails the row.
void report(benchmark::State &state, const QList<double> &figures, int index, int check) {
    for (auto _ : state) {
        if (figures.size() <= std::max(index, check) || figures.at(index) <= 0) {
            state.SkipWithError("the child reported no memory (over the limit?)");
            break;
        }
        if (figures.at(check) != 1) {
            state.SkipWithError("the file does not hold the pane's text");
            break;
        }
        state.SetIterationTime(figures.at(index) / 1024 / 1000);
    }
}

QList<double> typed(const benchmark::State &state) {
    const int megabytes = int(state.range(0));
    const QStringList args{QStringLiteral("preview-typing"), pageOf(megabytes),
                           QString::number(state.range(1))};
    return childFigures(args);
}

void typingPeak(benchmark::State &state) {
    report(state, typed(state), 1, 3);
}
void typingSettled(benchmark::State &state) {
    report(state, typed(state), 2, 3);
}
void typingIdle(benchmark::State &state) {
    report(state, typed(state), 0, 3);
}

QList<double> soaked() {
    return childFigures({QStringLiteral("preview-typing-soak"), pageOf(1)});
}
void soakEnd(benchmark::State &state) {
    report(state, soaked(), 1, 2);
}
void soakFirst(benchmark::State &state) {
    report(state, soaked(), 0, 2);
}

// A growth in hundredths: figure `over` against figure `under` of a child,
// Pagelark's against the bare view's.
void reportGrowth(benchmark::State &state, const QList<double> &figures, int over, int under,
                  int check) {
    for (auto _ : state) {
        if (figures.size() <= std::max({over, under, check}) || figures.at(over) <= 0 ||
            figures.at(under) <= 0) {
            state.SkipWithError("the child reported no memory (over the limit?)");
            break;
        }
        if (figures.at(check) != 1) {
            state.SkipWithError("the file does not hold the pane's text");
            break;
        }
        state.SetIterationTime(figures.at(over) / figures.at(under) * 100 / 1000);
    }
}
// The page's process at the end of the soak against after the first 100.
void soakGrowth(benchmark::State &state) {
    reportGrowth(state, soaked(), 1, 0, 2);
}
void bareSoakGrowth(benchmark::State &state) {
    reportGrowth(
        state,
        childFigures({QStringLiteral("preview-typing-soak-bare"), QString::number(state.range(0))}),
        1, 0, 2);
}
// All processes 10 s after the last key against idle.
void settledGrowth(benchmark::State &state) {
    reportGrowth(state, typed(state), 2, 0, 3);
}
void bareSettledGrowth(benchmark::State &state) {
    reportGrowth(state,
                 childFigures({QStringLiteral("preview-typing-bare"),
                               QString::number(state.range(0)), QString::number(state.range(1))}),
                 2, 0, 3);
}

// Each child types into a copy of its own, beside the page.
QString ownCopy(const QString &page) {
    const QFileInfo info(page);
    const QString path = info.dir().filePath(
        QStringLiteral("%1-%2.html").arg(info.completeBaseName()).arg(::getpid()));
    QFile::remove(path);
    QFile::copy(page, path);
    return path;
}

} // namespace

int runTypingChild(const QString &name, const QStringList &args) {
    if (name == QLatin1String("preview-typing") && args.size() == 2)
        return typeAtRate(ownCopy(args.at(0)), args.at(1).toInt());
    if (name == QLatin1String("preview-typing-soak") && args.size() == 1)
        return soak(ownCopy(args.at(0)));
    if (name == QLatin1String("preview-typing-bare") && args.size() == 2)
        return bareTypeAtRate(args.at(0).toInt(), args.at(1).toInt());
    if (name == QLatin1String("preview-typing-soak-bare") && args.size() == 1)
        return bareSoak(args.at(0).toInt());
    return 2;
}

void registerTypingMemoryCases() {
    auto reg = [](const char *name, auto fn) {
        return benchmark::RegisterBenchmark(name, fn)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(1)
            ->Repetitions(1);
    };
    for (int megabytes : {1, 10}) {
        for (int delay : {0, 20, 50}) {
            reg("preview-typing-peak", typingPeak)->Args({megabytes, delay});
            reg("preview-typing-peak/baseline", typingIdle)->Args({megabytes, delay});
            reg("preview-typing-settled", typingSettled)->Args({megabytes, delay});
            reg("preview-typing-settled/baseline", typingIdle)->Args({megabytes, delay});
            reg("preview-typing-settled-growth", settledGrowth)->Args({megabytes, delay});
            reg("preview-typing-settled-growth/baseline", bareSettledGrowth)
                ->Args({megabytes, delay});
        }
    }
    reg("preview-typing-soak", soakEnd)->Arg(1);
    reg("preview-typing-soak/baseline", soakFirst)->Arg(1);
    reg("preview-typing-soak-growth", soakGrowth)->Arg(1);
    reg("preview-typing-soak-growth/baseline", bareSoakGrowth)->Arg(1);
}

} // namespace bench
