// Colouring a screenful after a jump into the middle of a large page, beside
// laying out the same screenful without colours. Each round jumps to lines
// not shown before, further apart than the colouring looks back.
#include "bench_browser.h"
#include "bench_documents.h"
#include "bench_host.h"
#include "editing/text/rich_text_box.h"
#include "page_editor/form1.h"

#include <benchmark/benchmark.h>

#include <QAction>
#include <QScrollBar>
#include <QTextDocument>

namespace bench {

namespace {

constexpr int kRounds = 20;
constexpr int kLinesBetweenJumps = 1500;

void jumpAndPaint(benchmark::State &state, bool highlighting) {
    const QString path = pagePath(int(state.range(0)));
    BenchDialogHost host;
    host.nextFile = path;
    page_editor::Form1 window(&CountingBrowser::create);
    window.resize(1200, 800);
    window.show();
    runItem(window, "FileOpen");
    QAction *item = window.findChild<QAction *>(QStringLiteral("mnuSyntaxHighlight"));
    if (!item || !item->isChecked()) {
        state.SkipWithError("highlighting is not on at start");
        return;
    }
    if (!highlighting)
        item->trigger();
    editing::RichTextBox *box = window.RichTextBox1;
    box->viewport()->repaint();
    const int lines = box->document()->blockCount();
    int round = 0;
    for (auto _ : state) {
        box->verticalScrollBar()->setValue(lines / 4 + (round++ % kRounds) * kLinesBetweenJumps);
        box->viewport()->repaint();
    }
    if (!highlighting)
        item->trigger(); // the setting as the other cases find it
}

void highlightJump(benchmark::State &state) {
    jumpAndPaint(state, true);
}

void highlightJumpBaseline(benchmark::State &state) {
    jumpAndPaint(state, false);
}

const bool kRegistered = [] {
    for (auto [name, fn] : {std::pair{"highlight-jump", &highlightJump},
                            std::pair{"highlight-jump/baseline", &highlightJumpBaseline}})
        benchmark::RegisterBenchmark(name, fn)
            ->Arg(10)
            ->Iterations(kRounds)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    return true;
}();

} // namespace

} // namespace bench
