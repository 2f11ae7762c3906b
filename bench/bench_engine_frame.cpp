// The frame child: Pagelark and a bare view of the same size show the same
// page side by side; the same one-character change is made in each by turns
// (a key in Pagelark's source, a script at the same text node in the bare
// view), each timed until the pixels of the changed line differ on screen.
// A third window holds a bare text edit and view as Pagelark's window holds
// its panes: the key goes to the edit, which makes the change in the view by
// the same script, so the edit's repaint and the window's composition are
// in its time as they are in Pagelark's.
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
#include <QFile>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSplitter>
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
    EnginePage pairPage;
    page_editor::Form1 form{&page_editor::WebBrowser::create};
    QWebEngineView *lark = nullptr;
    QWebEngineView bare;
    QSplitter pair;
    QPlainTextEdit *pairEdit = new QPlainTextEdit(&pair);
    QWebEngineView *pairView = new QWebEngineView(&pair);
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

    double pairKeystroke(bool atEnd) {
        aimAt(pairView, pairPage, atEnd, QWebEngineScript::MainWorld);
        QTextCursor cursor = pairEdit->textCursor();
        cursor.setPosition(int(sourceOffset(pairEdit->toPlainText(), pairPage, atEnd)));
        pairEdit->setTextCursor(cursor);
        return timeChange(pairView, QWebEngineScript::MainWorld, [this] { sendKey(pairEdit); });
    }

    double keystroke(bool atEnd) {
        aimAt(lark, larkPage, atEnd, page_editor::kPreviewWorld);
        editing::RichTextBox *source = form.RichTextBox1;
        source->setSelStart(int(sourceOffset(source->Text(), larkPage, atEnd)));
        return timeChange(lark, page_editor::kPreviewWorld, [source] { sendKey(source); });
    }

    static void sendKey(QWidget *to) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QCoreApplication::sendEvent(to, &press);
        QCoreApplication::sendEvent(to, &release);
    }

    // One of the three, by its turn.
    double measure(int subject, bool atEnd) {
        if (subject == 0)
            return keystroke(atEnd);
        return subject == 1 ? bareFrame(atEnd) : pairKeystroke(atEnd);
    }
};

constexpr const char *kSubjects[] = {"-lark", "-bare", "-pair"};

} // namespace

int runFrameChild(int megabytes, int repetitions) {
    SideBySide s;
    s.larkPage = enginePage(megabytes, QStringLiteral("lark.html"));
    s.barePage = enginePage(megabytes, QStringLiteral("bare.html"));
    s.pairPage = enginePage(megabytes, QStringLiteral("pair.html"));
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
    // Panes of the sizes of Pagelark's, beside the bare view.
    s.pair.move(s.bare.frameGeometry().right() + 10, 0);
    s.pair.resize(s.form.RichTextBox1->width() + s.pair.handleWidth() + s.lark->width(),
                  s.lark->height());
    if (s.pair.frameGeometry().right() >= s.pair.screen()->geometry().right())
        return printFailure(QStringLiteral("the screen is too narrow for the three windows side "
                                           "by side (scripts/run-bench makes one 2600 wide)"));
    s.pair.show();
    s.pair.setSizes({s.form.RichTextBox1->width(), s.lark->width()});
    {
        QFile file(s.pairPage.path);
        file.open(QIODevice::ReadOnly);
        s.pairEdit->setPlainText(QString::fromUtf8(file.readAll()));
    }
    QObject::connect(s.pairEdit, &QPlainTextEdit::textChanged, s.pairView, [&s] {
        s.pairView->page()->runJavaScript(insertAtAimScript(QLatin1Char('a')));
    });
    int loads = 0;
    QObject::connect(s.lark, &QWebEngineView::loadFinished, [&] { ++loads; });
    QObject::connect(&s.bare, &QWebEngineView::loadFinished, [&] { ++loads; });
    QObject::connect(s.pairView, &QWebEngineView::loadFinished, [&] { ++loads; });
    s.form.openFile(s.larkPage.path);
    s.bare.setUrl(QUrl::fromLocalFile(s.barePage.path));
    s.pairView->setUrl(QUrl::fromLocalFile(s.pairPage.path));
    if (!waitUntil([&] { return loads >= 3; }, 300000) || waitIdle() < 0)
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
                // By turns, so that none always goes first.
                for (int turn = 0; turn < 3; ++turn) {
                    const int subject = (i + turn) % 3;
                    printFigure(name + QLatin1String(kSubjects[subject]),
                                s.measure(subject, atEnd));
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
