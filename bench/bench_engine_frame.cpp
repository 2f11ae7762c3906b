// The frame child: Pagelark and a bare view of the same size show the same
// page side by side; the same one-character change is made in each by turns
// (a key in Pagelark's source, a script at the same text node in the bare
// view), each timed until the pixels of the changed line differ on screen.
// Near the end with both scrolled there, and at the top; quiet, then beside
// a CPU-bound load; last, 200 keys queued at the end beside that load.
#include "bench_cpu_load.h"
#include "bench_engine_child.h"
#include "bench_engine_limit.h"
#include "bench_screen_watch.h"

#include "editing/text/rich_text_box.h"
#include "page_editor/form1.h"
#include "page_editor/preview/preview_patch.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWebEngineView>
#include <QWindow>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace bench {

namespace {

constexpr int kTimeoutMs = 120000;

struct SideBySide {
    EnginePage larkPage;
    EnginePage barePage;
    page_editor::Form1 form{&page_editor::WebBrowser::create};
    QWebEngineView *lark = nullptr;
    QWebEngineView bare;
    ScreenWatch watch;
    std::vector<double> periods;

    // Until the pixels of the line at the aim change: in ms from `start`, or -1.
    double timeChange(QWebEngineView *view, quint32 world, const std::function<void()> &change) {
        const QRect rect = aimRect(view, world);
        if (rect.isEmpty())
            return -1;
        spin(100);
        watch.arm(view->window()->winId(), rect);
        const double start = steadyMs();
        change();
        const double at = watch.waitChanged(kTimeoutMs);
        periods.push_back(watch.samplePeriodMs());
        waitIdle(kTimeoutMs);
        return at < 0 ? -1 : at - start;
    }

    double bareFrame(bool atEnd) {
        aimAt(&bare, barePage, atEnd, QWebEngineScript::MainWorld);
        return timeChange(&bare, QWebEngineScript::MainWorld, [this] {
            bare.page()->runJavaScript(insertAtAimScript(QLatin1Char('a')));
        });
    }

    double keystroke(bool atEnd) {
        aimAt(lark, larkPage, atEnd, page_editor::kPreviewWorld);
        editing::RichTextBox *source = form.RichTextBox1;
        source->setSelStart(int(sourceOffset(source->Text(), larkPage, atEnd)));
        return timeChange(lark, page_editor::kPreviewWorld, [source] {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
            QCoreApplication::sendEvent(source, &press);
            QCoreApplication::sendEvent(source, &release);
        });
    }
};

} // namespace

int runFrameChild(int megabytes, int repetitions) {
    SideBySide s;
    s.larkPage = enginePage(megabytes, QStringLiteral("lark.html"));
    s.barePage = enginePage(megabytes, QStringLiteral("bare.html"));
    if (!s.watch.ok())
        return printFailure(QStringLiteral("no connection to the X server"));
    s.lark = qobject_cast<QWebEngineView *>(s.form.WebBrowser1->widget());
    s.form.move(0, 0);
    s.form.resize(1000, 940);
    s.form.show();
    waitUntil([&] { return s.form.windowHandle()->isExposed(); }, 30000);
    spin(200);
    // The same size as the preview pane, beside the window.
    s.bare.resize(s.lark->size());
    s.bare.move(s.form.frameGeometry().right() + 10, 0);
    s.bare.show();
    int loads = 0;
    QObject::connect(s.lark, &QWebEngineView::loadFinished, [&] { ++loads; });
    QObject::connect(&s.bare, &QWebEngineView::loadFinished, [&] { ++loads; });
    s.form.openFile(s.larkPage.path);
    s.bare.setUrl(QUrl::fromLocalFile(s.barePage.path));
    if (!waitUntil([&] { return loads >= 2; }, 300000) || waitIdle() < 0)
        return printFailure(QStringLiteral("the pages were not loaded and idle in 5 minutes"));
    printFigure(QStringLiteral("view-width"), s.lark->width());
    printFigure(QStringLiteral("view-height"), s.lark->height());

    for (const bool loaded : {false, true}) {
        std::optional<CpuLoad> load;
        if (loaded) {
            load.emplace();
            spin(1000);
        }
        const QString suffix = QLatin1String(loaded ? "-loaded" : "");
        for (const bool atEnd : {true, false}) {
            const QString name = QLatin1String(atEnd ? "frame-end" : "frame-top") + suffix;
            for (int i = 0; i < repetitions; ++i) {
                // By turns, so that neither always goes first.
                for (int turn = 0; turn < 2; ++turn) {
                    if ((turn == 0) == (i % 2 == 0))
                        printFigure(name + QLatin1String("-bare"), s.bareFrame(atEnd));
                    else
                        printFigure(name + QLatin1String("-lark"), s.keystroke(atEnd));
                }
            }
        }
        if (loaded) {
            aimAt(s.lark, s.larkPage, true, page_editor::kPreviewWorld);
            editing::RichTextBox *source = s.form.RichTextBox1;
            source->setSelStart(int(sourceOffset(source->Text(), s.larkPage, true)));
            const Burst burst = typeBurst(source, source->viewport(), 200);
            printFigure(QStringLiteral("gap-loaded"), burst.typed ? burst.gapMs : -1);
            printFigure(QStringLiteral("gap-loaded-stale-paints"), burst.stalePaints);
        }
    }
    std::sort(s.periods.begin(), s.periods.end());
    printFigure(QStringLiteral("resolution"),
                s.periods.empty() ? 0 : s.periods[s.periods.size() / 2]);
    return 0;
}

} // namespace bench
