// The markup help on large pages: the checker against tidy's own parse of
// the same bytes, an end tag completed at the end of the page against the
// same keystroke without it, the matching tag across the whole 10 MB page against a
// screenful and a bare walk over the same text, and the completion list
// opening at the end of the page against the same keystroke without it.
#include "bench_browser.h"
#include "bench_documents.h"
#include "bench_host.h"
#include "editing/text/rich_text_box.h"
#include "editing/view/completion_popup.h"
#include "page_editor/form1.h"
#include "page_editor/html/html_scanner.h"
#include "page_editor/markup_help/html_checker.h"
#include "page_editor/markup_help/markup_help.h"
#include "page_editor/markup_help/tag_matcher.h"

#include <benchmark/benchmark.h>

#include <QAction>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QKeyEvent>
#include <initializer_list>
#include <string>
#include <tidy/tidy.h>
#include <tidy/tidybuffio.h>

namespace bench {

namespace {

// Pagelark with the page open and shown.
struct OpenPage {
    explicit OpenPage(int megabytes) {
        host.nextFile = pagePath(megabytes);
        window = std::make_unique<page_editor::Form1>(&CountingBrowser::create);
        window->resize(1200, 800);
        window->show();
        runItem(*window, "FileOpen");
        box = window->RichTextBox1;
        box->setFocus();
        box->viewport()->repaint();
    }
    ~OpenPage() {
        if (switchedOff)
            switchedOff->trigger(); // the setting as the other cases find it
    }
    page_editor::MarkupHelp &help() { return window->markupHelp(); }
    // A check item off while the case runs, for its baseline.
    void switchOff(const char *item) {
        switchedOff = window->findChild<QAction *>(QLatin1String(item));
        switchedOff->trigger();
    }
    void key(int key, const QString &text = QString()) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QCoreApplication::sendEvent(box, &press);
        QCoreApplication::sendEvent(box, &release);
    }
    BenchDialogHost host;
    std::unique_ptr<page_editor::Form1> window;
    editing::RichTextBox *box = nullptr;
    QAction *switchedOff = nullptr;
};

// From the menu item until the rows are in the panel.
void check(benchmark::State &state) {
    OpenPage page(int(state.range(0)));
    QAction *item = page.window->findChild<QAction *>(QStringLiteral("mnuCheckHtml"));
    for (auto _ : state) {
        QEventLoop loop;
        QObject::connect(&page.help().checker(), &page_editor::HtmlChecker::checked, &loop,
                         &QEventLoop::quit, Qt::QueuedConnection);
        QElapsedTimer timer;
        timer.start();
        item->trigger();
        loop.exec();
        state.SetIterationTime(timer.nsecsElapsed() / 1e9);
    }
}

Bool TIDY_CALL quiet(TidyMessage) {
    return no;
}

// tidy alone parsing the file's bytes.
void checkBaseline(benchmark::State &state) {
    QFile file(pagePath(int(state.range(0))));
    file.open(QIODevice::ReadOnly);
    QByteArray bytes = file.readAll();
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        TidyDoc doc = tidyCreate();
        tidySetMessageCallback(doc, &quiet);
        tidyOptSetBool(doc, TidyQuiet, yes);
        tidySetInCharEncoding(doc, "utf8");
        TidyBuffer input;
        tidyBufInit(&input);
        tidyBufAttach(&input, reinterpret_cast<byte *>(bytes.data()), uint(bytes.size()));
        tidyParseBuffer(doc, &input);
        tidyBufDetach(&input);
        tidyRelease(doc);
        state.SetIterationTime(timer.nsecsElapsed() / 1e9);
    }
}

// The caret into the page's last end tag, its partner at the top found and
// marked, and the screen painted.
void tagMatch(benchmark::State &state) {
    OpenPage page(int(state.range(0)));
    const int endTag = int(page.box->Text().lastIndexOf(QLatin1String("</body>"))) + 2;
    for (auto _ : state) {
        page.box->setSelStart(endTag - 4);
        page.help().tags().refresh();
        QElapsedTimer timer;
        timer.start();
        page.box->setSelStart(endTag);
        page.help().tags().refresh();
        page.box->viewport()->repaint();
        state.SetIterationTime(timer.nsecsElapsed() / 1e9);
        if (page.help().tags().marks().matched().size() != 2)
            state.SkipWithError("the partner was not found");
    }
}

// The same caret move painted, and a bare walk of the scanner over the text
// from the top to the end tag.
void tagMatchBaseline(benchmark::State &state) {
    OpenPage page(int(state.range(0)));
    const QString text = page.box->Text();
    const int endTag = int(text.lastIndexOf(QLatin1String("</body>"))) + 2;
    for (auto _ : state) {
        page.box->setSelStart(endTag - 4);
        page.help().tags().refresh();
        QElapsedTimer timer;
        timer.start();
        page.box->setSelStart(endTag);
        page.box->viewport()->repaint();
        page_editor::HtmlScanner scanner(text, 0, endTag - 2);
        int tags = 0;
        while (scanner.next())
            ++tags;
        state.SetIterationTime(timer.nsecsElapsed() / 1e9);
        benchmark::DoNotOptimize(tags);
    }
    page.help().tags().refresh();
}

// '<' typed before the page's last end tag until the list is open and the
// source painted; with the list switched off for the baseline.
void completionOpen(benchmark::State &state, bool list) {
    OpenPage page(int(state.range(0)));
    if (!list)
        page.switchOff("mnuCompletion");
    const int at = int(page.box->Text().lastIndexOf(QLatin1String("</body>")));
    for (auto _ : state) {
        page.box->setSelStart(at);
        QElapsedTimer timer;
        timer.start();
        page.key(Qt::Key_Less, QStringLiteral("<"));
        page.box->viewport()->repaint();
        state.SetIterationTime(timer.nsecsElapsed() / 1e9);
        if (page.help().completion().isOpen() != list)
            state.SkipWithError("the list did not open as it should");
        page.key(Qt::Key_Escape);
        page.key(Qt::Key_Backspace);
    }
}

// "</" typed before the page's last end tag until the end tag is completed
// and painted. The completion is an edit of its own (one undo takes it back),
// so the baseline is the same keystroke with the end tags switched off and
// the same name put in as a second edit: what is left is finding the element.
void endTag(benchmark::State &state, bool complete) {
    OpenPage page(int(state.range(0)));
    if (!complete)
        page.switchOff("mnuAutoCloseTags");
    const int at = int(page.box->Text().lastIndexOf(QLatin1String("</body>")));
    for (auto _ : state) {
        page.box->setSelStart(at);
        page.key(Qt::Key_Less, QStringLiteral("<"));
        page.key(Qt::Key_Escape);
        QElapsedTimer timer;
        timer.start();
        page.key(Qt::Key_Slash, QStringLiteral("/"));
        if (!complete)
            page.box->setSelText(QStringLiteral("body>"));
        page.box->viewport()->repaint();
        state.SetIterationTime(timer.nsecsElapsed() / 1e9);
        if (page.box->Text().mid(at, 14) != QLatin1String("</body></body>"))
            state.SkipWithError("the end tag was not completed");
        page.box->setSelStart(at);
        page.box->setSelLength(7);
        page.box->setSelText(QString());
    }
}

// A case and its baseline ("name/baseline"), over the page sizes given.
void registerPair(const std::string &name, void (*run)(benchmark::State &),
                  void (*baseline)(benchmark::State &), std::initializer_list<int> megabytes,
                  int iterations) {
    for (auto [suffix, fn] : {std::pair{"", run}, std::pair{"/baseline", baseline}}) {
        benchmark::internal::Benchmark *b =
            benchmark::RegisterBenchmark((name + suffix).c_str(), fn);
        for (int mb : megabytes)
            b->Arg(mb);
        b->Iterations(iterations)->Unit(benchmark::kMillisecond)->UseManualTime();
    }
}

const bool kRegistered = [] {
    registerPair("check", &check, &checkBaseline, {1, 10}, 3);
    registerPair("tag-match", &tagMatch, &tagMatchBaseline, {10}, 5);
    registerPair(
        "completion-open", [](benchmark::State &s) { completionOpen(s, true); },
        [](benchmark::State &s) { completionOpen(s, false); }, {10}, 10);
    registerPair(
        "end-tag", [](benchmark::State &s) { endTag(s, true); },
        [](benchmark::State &s) { endTag(s, false); }, {10}, 10);
    return true;
}();

} // namespace

} // namespace bench
