// A minified page: the 10 MB page with its line breaks taken out, measured
// beside the same page with them, in both programs.
#include "bench_browser.h"
#include "bench_documents.h"
#include "bench_host.h"
#include "editing/text/rich_text_box.h"
#include "page_editor/form1.h"
#include "script_editor/form1.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>
#include <vector>

namespace bench {

namespace {

QTemporaryDir &longLineFolder() {
    static QTemporaryDir dir;
    return dir;
}

// The page with CR LF line breaks, or as one line.
QString longLinePage(bool oneLine) {
    const QString path = longLineFolder().filePath(oneLine ? QStringLiteral("one-line.html")
                                                           : QStringLiteral("lines.html"));
    if (!QFile::exists(path)) {
        QString page = makePage(10 * 1024 * 1024);
        page.replace(QLatin1Char('\n'), oneLine ? QString() : QStringLiteral("\r\n"));
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(page.toUtf8());
    }
    return path;
}

// A copy to edit, so that the measured writes do not change the page.
QString editedCopy(bool oneLine) {
    const QString copy = longLineFolder().filePath(oneLine ? QStringLiteral("edit-one-line.html")
                                                           : QStringLiteral("edit-lines.html"));
    QFile::remove(copy);
    QFile::copy(longLinePage(oneLine), copy);
    return copy;
}

// One of the two programs with the page open and shown, the caret at its end
// or at its start.
struct OpenProgram {
    OpenProgram(bool pagelark, bool oneLine, bool atEnd = true) {
        host.nextFile = editedCopy(oneLine);
        if (pagelark) {
            auto page = std::make_unique<page_editor::Form1>(&CountingBrowser::create);
            page->show();
            runItem(*page, "FileOpen");
            box = page->RichTextBox1;
            window = std::move(page);
        } else {
            auto script = std::make_unique<script_editor::Form1>();
            script->show();
            script->FileOpen();
            box = script->RichTextBox1;
            window = std::move(script);
        }
        box->setFocus();
        box->setSelStart(atEnd ? box->Text().size() : 0);
        box->viewport()->repaint();
    }
    void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
             const QString &text = QString()) {
        QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
        QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
        QCoreApplication::sendEvent(box, &press);
        QCoreApplication::sendEvent(box, &release);
    }
    BenchDialogHost host;
    std::unique_ptr<QWidget> window;
    editing::RichTextBox *box = nullptr;
};

// GUI thread time of one typed character at the end until it is painted.
void keystroke(benchmark::State &state, bool pagelark, bool oneLine) {
    OpenProgram program(pagelark, oneLine);
    const int before = int(program.box->Text().size());
    for (auto _ : state) {
        program.key(Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        program.box->viewport()->repaint();
    }
    if (program.box->Text().size() != before + state.iterations())
        state.SkipWithError("the keystrokes did not reach the text");
}

// Ctrl+End from the start of the freshly opened one-line page until painted.
void ctrlEnd(benchmark::State &state) {
    for (auto _ : state) {
        OpenProgram program(true, true, false);
        QElapsedTimer timer;
        timer.start();
        program.key(Qt::Key_End, Qt::ControlModifier);
        program.box->viewport()->repaint();
        state.SetIterationTime(timer.nsecsElapsed() / 1e9);
        if (program.box->SelStart() != program.box->Text().size())
            state.SkipWithError("Ctrl+End did not reach the end");
    }
}

// The limit itself: 100 ms.
void ctrlEndLimit(benchmark::State &state) {
    for (auto _ : state)
        state.SetIterationTime(0.1);
}

void open(benchmark::State &state, bool oneLine) {
    BenchDialogHost host;
    host.nextFile = longLinePage(oneLine);
    page_editor::Form1 window(&CountingBrowser::create);
    window.show();
    for (auto _ : state) {
        runItem(window, "FileOpen");
        window.RichTextBox1->viewport()->repaint();
    }
}

// Peak memory of a fresh Pagelark with the page open, in MiB given as time.
void memory(benchmark::State &state, bool oneLine) {
    const QString path = longLinePage(oneLine);
    for (auto _ : state) {
        QProcess p;
        p.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--child"), QStringLiteral("memory-pagelark"), path});
        p.waitForFinished(120000);
        const double kib = QString::fromLatin1(p.readAllStandardOutput()).trimmed().toDouble();
        if (kib <= 0)
            state.SkipWithError("the child process reported no memory");
        state.SetIterationTime(kib / 1024 / 1000);
    }
}

const bool registered = [] {
    auto reg = [](const char *name, auto fn) {
        return benchmark::RegisterBenchmark(name, fn)->Unit(benchmark::kMillisecond)->UseRealTime();
    };
    auto manual = [](const char *name, auto fn) {
        return benchmark::RegisterBenchmark(name, fn)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime();
    };
    reg("long-typing-pagelark/10", [](benchmark::State &s) { keystroke(s, true, true); });
    reg("long-typing-pagelark/baseline/10", [](benchmark::State &s) { keystroke(s, true, false); });
    reg("long-typing-quillbeck/10", [](benchmark::State &s) { keystroke(s, false, true); });
    reg("long-typing-quillbeck/baseline/10",
        [](benchmark::State &s) { keystroke(s, false, false); });
    // Each round opens the page afresh: a few rounds.
    manual("long-ctrl-end/10", ctrlEnd)->Iterations(3);
    manual("long-ctrl-end/baseline/10", ctrlEndLimit)->Iterations(1);
    reg("long-open/10", [](benchmark::State &s) { open(s, true); });
    reg("long-open/baseline/10", [](benchmark::State &s) { open(s, false); });
    manual("long-memory", [](benchmark::State &s) { memory(s, true); })->Iterations(1);
    manual("long-memory/baseline", [](benchmark::State &s) { memory(s, false); })->Iterations(1);
    return true;
}();

} // namespace

} // namespace bench
