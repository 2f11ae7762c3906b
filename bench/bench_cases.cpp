// Each case is measured beside its baseline, the limit it is held to.
#include "bench_cases.h"

#include "bench_browser.h"
#include "bench_documents.h"
#include "bench_host.h"
#include "editing/commands/find_commands.h"
#include "editing/commands/search_state.h"
#include "editing/disk/settings_folder.h"
#include "editing/files/text_codec.h"
#include "editing/rtf/rtf.h"
#include "editing/text/rich_text_box.h"
#include "page_editor/form1.h"
#include "page_editor/preview/preview_controller.h"
#include "script_editor/editing_program.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextBlock>

#include <string>
#include <string_view>

#include <fcntl.h>
#include <unistd.h>

namespace bench {

namespace {

// The folder is made at the first call and stays until the program exits, so all cases in the
// process share it. A fixed file name in it is therefore used again by the next case.
QTemporaryDir &workFolder() {
    static QTemporaryDir dir;
    return dir;
}

// One open and one write of the whole buffer, so that a baseline pays for nothing but the system
// calls. If the file can't be opened it returns without writing.
void writeOnce(const QString &path, const QByteArray &bytes) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return;
    // Passing the result on counts as using it, so the call needs no check inside the measured
    // time.
    benchmark::DoNotOptimize(::write(fd, bytes.constData(), size_t(bytes.size())));
    ::close(fd);
}

// Encoding the text as the file holds it (UTF-8, CR LF) and writing it with one call.
void baselineWrite(const QString &path, const QString &text) {
    editing::TextEncoding encoding;
    encoding.lineEnd = editing::LineEnd::CrLf;
    writeOnce(path, editing::encodeText(text, encoding).bytes);
}

// A page open in the editor with the caret at its end. It works on a copy, because the baselines
// write over that file while the one from pagePath is shared by later cases. The window's factory
// captures this, so the object has to stay where it was made.
struct OpenPage {
    explicit OpenPage(int megabytes) {
        copy = workFolder().filePath(QStringLiteral("open%1.html").arg(megabytes));
        // QFile::copy does not replace an existing file, and an earlier case may have left one:
        // typing and its baseline both use open10.html for 10 MB.
        QFile::remove(copy);
        QFile::copy(pagePath(megabytes), copy);
        // The factory keeps the pointer to the pane it makes, so that typing can read its count of
        // navigations.
        window = std::make_unique<page_editor::Form1>(
            [this](QWidget *parent) { return browser = new CountingBrowser(parent); });
        // The file has to be named before the menu item runs, since the command asks for it while
        // it is running.
        host.nextFile = copy;
        runItem(*window, "FileOpen");
        window->RichTextBox1->setSelStart(window->RichTextBox1->Text().size());
    }
    BenchDialogHost host;
    QString copy;
    CountingBrowser *browser = nullptr;
    std::unique_ptr<page_editor::Form1> window;
};

// Each round is one letter added to a text that keeps growing by it. finishWrites is inside the
// loop so that the writing a key sets off is part of its time.
void typing(benchmark::State &state) {
    OpenPage page(int(state.range(0)));
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    for (auto _ : state) {
        // sendEvent delivers the event before it returns and leaves it with the caller, so the
        // same two objects serve every round. postEvent would take them over and delete them.
        QCoreApplication::sendEvent(page.window->RichTextBox1, &press);
        QCoreApplication::sendEvent(page.window->RichTextBox1, &release);
        page.window->preview().finishWrites();
    }
    // Fewer navigations than rounds means that some keys never reached the preview, and the time
    // would then be that of less work.
    if (page.browser->navigations < int(state.iterations()))
        state.SkipWithError("the preview was not refreshed on every keystroke");
}

// The limit for one key is one encoding and one write of the whole text.
void typingBaseline(benchmark::State &state) {
    OpenPage page(int(state.range(0)));
    for (auto _ : state)
        baselineWrite(page.copy, page.window->RichTextBox1->Text());
}

// The middle is worked out again in each round from the present length. The start is set before
// the length, so the selection is the ten characters that follow the middle.
void wrap(benchmark::State &state) {
    OpenPage page(int(state.range(0)));
    auto *box = page.window->RichTextBox1;
    for (auto _ : state) {
        box->setSelStart(box->Text().size() / 2);
        box->setSelLength(10);
        page.window->V(QStringLiteral("<B>"), QStringLiteral("</B>"));
        page.window->preview().finishWrites();
    }
}

// Two encodings and two writes a round, so this limit is twice that of a single key in
// typingBaseline.
void wrapBaseline(benchmark::State &state) {
    OpenPage page(int(state.range(0)));
    for (auto _ : state) {
        baselineWrite(page.copy, page.window->RichTextBox1->Text());
        baselineWrite(page.copy, page.window->RichTextBox1->Text());
    }
}

// The window is made and shown before the loop, so its start-up is not in the time. Every round
// after the first opens the page over one that is already loaded.
void openPage(benchmark::State &state) {
    const QString path = pagePath(int(state.range(0)));
    BenchDialogHost host;
    host.nextFile = path;
    page_editor::Form1 window(&CountingBrowser::create);
    window.show();
    for (auto _ : state) {
        runItem(window, "FileOpen");
        // repaint paints before it returns, where update would only queue a paint that could fall
        // outside the measured round.
        window.RichTextBox1->viewport()->repaint();
    }
}

// The least that opening can take: read, decode, set the text and paint, in one plain widget that
// is used again in each round.
void openPageBaseline(benchmark::State &state) {
    const QString path = pagePath(int(state.range(0)));
    QPlainTextEdit edit;
    edit.show();
    for (auto _ : state) {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        edit.setPlainText(QString::fromUtf8(f.readAll()));
        edit.viewport()->repaint();
    }
}

// A text box with no window and no file around it, so that the search cases measure only the
// search. The host has to live as long as the commands that open dialogs.
struct SearchedText {
    // The size is in bytes of UTF-8: 10 gives 10 * 1024 * 1024 = 10485760. The box holds fewer
    // characters than that, as a Japanese one takes three bytes.
    explicit SearchedText(int megabytes) { box.setText(makePage(megabytes * 1024 * 1024)); }
    editing::RichTextBox box;
    editing::SearchState search;
    BenchDialogHost host;
};

// The word occurs nowhere in the page, so no early match can cut the search short. The second
// argument chooses whether case matters: 0 ignores it, 1 matches it.
void findMissing(benchmark::State &state) {
    SearchedText t(int(state.range(0)));
    const bool matchCase = state.range(1) != 0;
    editing::FindReplace commands(t.box, t.search, nullptr, script_editor::kSearchDialogs);
    t.host.nextFind = QStringLiteral("見つからない語");
    t.host.matchCase = matchCase;
    for (auto _ : state)
        commands.Find();
}

void findMissingBaseline(benchmark::State &state) {
    SearchedText t(int(state.range(0)));
    const Qt::CaseSensitivity cs = state.range(1) ? Qt::CaseSensitive : Qt::CaseInsensitive;
    // The text is taken out of the box before the loop, so the rounds time indexOf alone.
    const QString text = t.box.Text();
    for (auto _ : state)
        benchmark::DoNotOptimize(text.indexOf(QStringLiteral("見つからない語"), 0, cs));
}

void replaceLast(benchmark::State &state) {
    SearchedText t(int(state.range(0)));
    editing::FindReplace commands(t.box, t.search, nullptr, script_editor::kSearchDialogs);
    // Replacing the last occurrence by itself keeps the text for the next round.
    t.host.nextFind = t.host.nextReplace = QLatin1String(kLastMarker);
    t.host.matchCase = true;
    // Replace runs once, untimed, with the words and the case setting already given to the host.
    // The rounds then repeat only ReplaceNext.
    commands.Replace();
    for (auto _ : state)
        commands.ReplaceNext();
}

// The marker stands in the last paragraph, so indexOf scans nearly the whole text from the start.
// It matches case by default, as the measured case does.
void replaceLastBaseline(benchmark::State &state) {
    SearchedText t(int(state.range(0)));
    const QString text = t.box.Text();
    for (auto _ : state)
        benchmark::DoNotOptimize(text.indexOf(QLatin1String(kLastMarker)));
}

editing::RtfRuns styledRuns(const QString &text) {
    // A run of bold and colour every few lines, as a formatted source would have.
    editing::RtfRuns runs;
    editing::RtfFormat plain;
    plain.fontName = QStringLiteral("ＭＳ Ｐゴシック");
    plain.fontSize = 9;
    editing::RtfFormat strong = plain;
    strong.bold = true;
    strong.color = QColor(200, 0, 0);
    const int piece = 4000;
    // Plain and strong pieces take turns: the one at 0 is plain, at 4000 strong, at 8000 plain
    // again. mid cuts the last piece off at the end of the text.
    for (int i = 0; i < text.size(); i += piece)
        runs.append({text.mid(i, piece), (i / piece) % 2 ? strong : plain});
    return runs;
}

// The file is prepared before the loop. After that each round reads what the round before wrote,
// so what readRtf returns must be fit to be written and read again.
void rtfReadWrite(benchmark::State &state) {
    const QString text = makePage(int(state.range(0)) * 1024 * 1024);
    const QString path = workFolder().filePath(QStringLiteral("doc.rtf"));
    editing::writeFileBytes(path, editing::writeRtf(styledRuns(text)));
    for (auto _ : state) {
        const editing::ReadResult read = editing::readFileBytes(path);
        const editing::RtfReadResult runs = editing::readRtf(read.bytes);
        writeOnce(path, editing::writeRtf(runs.runs));
    }
}

void rtfReadWriteBaseline(benchmark::State &state) {
    const QString text = makePage(int(state.range(0)) * 1024 * 1024);
    const QString path = workFolder().filePath(QStringLiteral("doc.txt"));
    writeOnce(path, text.toUtf8());
    for (auto _ : state) {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        const QString read = QString::fromUtf8(f.readAll());
        // readAll has taken the whole file by now, so truncating the same path loses nothing.
        writeOnce(path, read.toUtf8());
    }
}

// Start-up is measured from outside: a fresh process until its window is shown.
void startProgram(benchmark::State &state, const char *child) {
    for (auto _ : state) {
        QProcess p;
        QElapsedTimer timer;
        timer.start();
        p.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--child"), QLatin1String(child)});
        // The child ends itself as soon as its window is shown, so the time up to its exit stands
        // for the start-up, with the cost of making the process included.
        p.waitForFinished(60000);
        // Manual time is given in seconds: 350000000 ns becomes 0.35.
        state.SetIterationTime(timer.nsecsElapsed() / 1e9);
        if (p.exitCode() != 0)
            state.SkipWithError("the program did not start");
    }
}

} // namespace

// A baseline carries the name of its case with /baseline after it, and the library adds the
// arguments to both. A new case needs the same pair of names and the same arguments to be set
// beside its limit.
void registerCases() {
    // Writing files waits on the system: wall-clock time, not CPU time.
    auto reg = [](const char *name, auto fn) {
        return benchmark::RegisterBenchmark(name, fn)->Unit(benchmark::kMillisecond)->UseRealTime();
    };
    for (int mb : {1, 10}) {
        reg("typing", typing)->Arg(mb);
        reg("typing/baseline", typingBaseline)->Arg(mb);
        reg("wrap", wrap)->Arg(mb);
        reg("wrap/baseline", wrapBaseline)->Arg(mb);
        reg("find-missing", findMissing)->Args({mb, 0})->Args({mb, 1});
        reg("find-missing/baseline", findMissingBaseline)->Args({mb, 0})->Args({mb, 1});
        reg("replace-last", replaceLast)->Arg(mb);
        reg("replace-last/baseline", replaceLastBaseline)->Arg(mb);
    }
    reg("open", openPage)->Arg(10);
    reg("open/baseline", openPageBaseline)->Arg(10);
    reg("rtf", rtfReadWrite)->Arg(10);
    reg("rtf/baseline", rtfReadWriteBaseline)->Arg(10);
    for (const char *child :
         {"start-pagelark", "start-bare-page", "start-quillbeck", "start-bare-script"}) {
        // The bare windows are the baselines: start-bare-page is registered as
        // start-pagelark/baseline and start-bare-script as start-quillbeck/baseline. The child is
        // still started under its own name.
        const bool bare = std::string_view(child).find("bare") != std::string_view::npos;
        const std::string program =
            bare ? (std::string_view(child).find("page") != std::string_view::npos
                        ? "start-pagelark/baseline"
                        : "start-quillbeck/baseline")
                 : child;
        // The time comes from SetIterationTime, hence manual time. Without a fixed count the
        // library would go on starting processes until its minimum time was reached.
        benchmark::RegisterBenchmark(program.c_str(), startProgram, child)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(1);
    }
}

} // namespace bench
