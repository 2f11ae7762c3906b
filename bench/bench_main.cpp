// Runs every case and its baseline with repetitions, then prints one table of
// their medians and ratios against the target of each case. Exits 1 when a
// ratio misses its target.
#include "bench_cases.h"
#include "bench_engine_limit.h"
#include "bench_preview.h"
#include "bench_typing_memory.h"

#include "editing/app/app_setup.h"
#include "editing/disk/settings_folder.h"
#include "page_editor/preview/browser_setup.h"
#include "page_editor/preview/page_buffers.h"
#include "page_editor/preview/web_browser.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

struct Target {
    const char *prefix;
    const char *label;
    double ratio; // 0: shown for information, no target
};

// Prefixes are matched at the start of a plain name. The closing slash keeps engine-open/ from
// also taking engine-open-cpu/; long-memory goes without one because it runs with no argument, so
// its name has no slash. No prefix here begins another, so the order of the rows does not decide a
// match; a new prefix should keep to that.
const Target kTargets[] = {
    {"typing/", "One typed character at the end, until written and navigated", 2.0},
    {"wrap/", "Wrap command (V, two refreshes) in the middle", 2.0},
    {"open/", "Open, until the text is in the control and painted", 1.5},
    {"find-missing/", "Find of a text that does not occur", 3.0},
    {"replace-last/", "Replace next of the last occurrence", 3.0},
    {"rtf/", "Reading and writing an RTF document", 4.0},
    {"rtf-hostile/", "Opening an RTF document of alternating font switches", 4.0},
    {"start-pagelark", "Start of Pagelark until its window is shown", 1.3},
    {"start-quillbeck", "Start of Quillbeck until its window is shown", 1.3},
    {"highlight-jump/", "Colours of a screenful after a jump to the middle, beside no colours",
     2.0},
    {"checked-write/", "Write with the look for changes by other programs", 1.3},
    {"check/", "HTML check until the rows are shown, against tidy's own parse of the same bytes",
     2.0},
    {"tag-match/",
     "Matching tag at the other end of the page, marked and painted, against a painted caret "
     "move and a bare walk over the text",
     1.5},
    {"end-tag/",
     "'/' typed after '<' before the last end tag until the end tag is completed and painted, "
     "against the same keystroke and the name put in by hand",
     1.5},
    {"completion-open/",
     "'<' typed before the last end tag until the list is open and painted, against the same "
     "keystroke without the list",
     1.5},
    {"in-place-write/",
     "In-place write of a hard-linked page with its backup, against an atomic replace", 1.5},
    {"mixed-line-ends/", "Encoding with every tenth line ending otherwise", 1.5},
    {"long-typing-pagelark/",
     "One-line page: a typed character at the end in Pagelark, until painted", 2.0},
    {"long-typing-quillbeck/",
     "One-line page: a typed character at the end in Quillbeck, until painted", 2.0},
    {"long-ctrl-end/", "One-line page: Ctrl+End until painted, against 100 ms", 1.0},
    {"long-open/", "One-line page: open, until the text is in the control and painted", 1.5},
    {"long-memory", "One-line page: peak memory with the 10 MB page open (MiB)", 1.5},
    {"a11y-load/",
     "Large file into the source pane while a screen reader reads it, against no accessibility",
     1.2},
    {"engine-open/", "Open until all processes are idle, against a bare view loading the file",
     1.3},
    {"engine-open-cpu/",
     "Open: CPU of all processes until idle, against a bare view loading the file", 1.3},
    {"engine-open-scheme/",
     "Open until all processes are idle, against a bare view reading the file through a scheme "
     "of the program's own",
     1.3},
    {"engine-open-cpu-scheme/",
     "Open: CPU of all processes until idle, against a bare view reading the file through a "
     "scheme of the program's own",
     1.3},
    {"engine-open-memory/",
     "Memory of all processes after the open (MiB), against a bare view and text edit", 1.3},
    {"engine-typed-memory/",
     "Memory of all processes after 200 keys (MiB), against a bare view and text edit", 1.5},
    {"engine-type-top/", "200 keys at the top until all processes are idle, against at the end",
     1.3},
    {"engine-type-top-cpu/", "200 keys at the top: CPU of all processes, against at the end", 1.3},
    {"engine-gap-end/",
     "200 keys queued at the end: longest time without a source repaint, against 100 ms", 1.0},
    {"engine-gap-top/",
     "200 keys queued at the top: longest time without a source repaint, against 100 ms", 1.0},
    {"engine-gap-loaded/",
     "200 keys queued at the end beside a CPU-bound load: longest time without a source "
     "repaint, against 100 ms",
     1.0},
    {"engine-gap-bare/",
     "Bare text edit, 200 keys queued at the end: longest time without a repaint, against 100 ms",
     0},
    {"engine-frame-end/",
     "Keystroke near the end until its pixels change on screen, against a bare view's same change",
     1.3},
    {"engine-frame-top/",
     "Keystroke at the top until its pixels change on screen, against a bare view's same change",
     1.3},
    {"engine-frame-end-loaded/",
     "Keystroke near the end beside a CPU-bound load until its pixels change, against a bare "
     "view's",
     1.3},
    {"engine-frame-top-loaded/",
     "Keystroke at the top beside a CPU-bound load until its pixels change, against a bare view's",
     1.3},
    {"engine-frame-end-pair/",
     "Keystroke near the end until its pixels change on screen, against a bare text edit and "
     "view in one window, the key typed into the edit",
     1.3},
    {"engine-frame-top-pair/",
     "Keystroke at the top until its pixels change on screen, against a bare text edit and view "
     "in one window, the key typed into the edit",
     1.3},
    {"engine-frame-end-loaded-pair/",
     "Keystroke near the end beside a CPU-bound load until its pixels change, against a bare "
     "text edit and view in one window",
     1.3},
    {"engine-frame-top-loaded-pair/",
     "Keystroke at the top beside a CPU-bound load until its pixels change, against a bare text "
     "edit and view in one window",
     1.3},
    {"preview-keystroke/",
     "Keystroke until the changed element is drawn, against the page's full load to first paint",
     0},
    {"preview-follow/",
     "Caret to the end (Ctrl+End) until the preview has scrolled there and drawn, against a bare "
     "view scrolled there by a script",
     2.0},
    {"preview-burst-gap/",
     "Burst of 200 keystrokes at the end: longest time without a source repaint, against 100 ms",
     1.0},
    {"preview-burst-cpu/",
     "Burst of 200 keystrokes at the end: CPU of all processes, against one full load and 200 "
     "writes",
     2.0},
    {"preview-memory/",
     "Peak memory of all processes with the page in the preview (MiB), against a bare view and "
     "text edit",
     1.5},
    {"preview-typing-peak/",
     "2,000 keys: peak memory of all processes (MiB), against the page idle in the preview", 1.5},
    {"preview-typing-settled/",
     "2,000 keys: memory of all processes 10 s after the last key (MiB), against the page idle "
     "in the preview",
     1.1},
    {"preview-typing-settled-growth/",
     "2,000 keys: all processes 10 s after the last key against idle (%), against a bare view's "
     "for the same 2,000 changes by script at the same rate",
     0}, // the engine's collector decides it: the bare view's own spread is wider than 1.1
    {"preview-typing-soak/",
     "10,000 patched keystrokes: memory of the page's process at the end (MiB), against after "
     "the first 100",
     0}, // the engine's own growth for the same changes is more: the row below holds to it
    {"preview-typing-soak-growth/",
     "10,000 patched keystrokes: the page's process at the end against after the first 100 (%), "
     "against a bare view's for the same 10,000 changes by script",
     1.1},
};

// The name and arguments of a benchmark, without the timing suffixes.
std::string plainName(const benchmark::BenchmarkReporter::Run &run) {
    // checked-write registered with Arg(10) gives checked-write/10, and its baseline gives
    // checked-write/baseline/10. Suffixes such as real_time and iterations:20 sit in other fields
    // of run_name; taken in here, they would turn up in the size that caseLabel prints.
    std::string name = run.run_name.function_name;
    if (!run.run_name.args.empty())
        name += "/" + run.run_name.args;
    return name;
}

// Prints as the console reporter does and keeps one time for each plain name, because a case can
// be set against its baseline only when both have run.
class MedianCollector : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            // A case run once has no aggregates: its one run stands for them.
            const bool once = run.run_type == Run::RT_Iteration && run.repetitions == 1;
            // With several repetitions only the median gets in, and the other aggregates, such as
            // the mean, are passed over. A run that ended in an error stores no time.
            if ((once || (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")) &&
                !run.error_occurred)
                medians[plainName(run)] = run.GetAdjustedRealTime();
            // Kept for baselines and for names without a target too. A later message under the
            // same name replaces the earlier one.
            if (run.error_occurred)
                errors[plainName(run)] = run.error_message;
        }
    }
    // The times come in the unit a case was registered with, so a new case needs
    // benchmark::kMillisecond. Memory cases pass MiB through the same number: long-memory sets
    // 524288 KiB as 0.512 s, which reads 512 here. The map's sorted keys also give the table its
    // order.
    std::map<std::string, double> medians; // milliseconds
    std::map<std::string, std::string> errors;
};

// "typing/baseline/10" belongs to "typing/10"; "start-pagelark/baseline/..." to
// "start-pagelark/...".
std::string baselineName(const std::string &name) {
    const auto slash = name.find('/');
    // A case without arguments: long-memory becomes long-memory/baseline.
    if (slash == std::string::npos)
        return name + "/baseline";
    return name.substr(0, slash) + "/baseline" + name.substr(slash);
}

// Null when no prefix fits; main then prints no row for the name.
const Target *targetOf(const std::string &name) {
    for (const Target &t : kTargets) {
        // Searching backwards from position 0 can match only at the very start, which makes this a
        // starts-with test.
        if (name.rfind(t.prefix, 0) == 0)
            return &t;
    }
    return nullptr;
}

// Puts the arguments after the first slash into words. The special forms have to come first,
// because the last line takes whatever is left for a size in megabytes.
std::string caseLabel(const std::string &name, const Target &t) {
    std::string args;
    const auto slash = name.find('/');
    if (slash != std::string::npos)
        args = name.substr(slash + 1);
    if (name.rfind("find-missing/", 0) == 0) {
        // For find-missing/10/1 the args are 10/1 and mid is 2, which gives "10 MB, match case". A
        // second argument other than 1 reads as any case.
        const auto mid = args.find('/');
        return std::string(t.label) + ", " + args.substr(0, mid) + " MB" +
               (args.substr(mid + 1) == "1" ? ", match case" : ", any case");
    }
    // A name such as preview-typing-peak/10/50 would read "10 MB, one key every 50 ms". With a
    // single argument it falls through to the plain size below.
    if (name.rfind("preview-typing-", 0) == 0 && args.find('/') != std::string::npos) {
        const auto mid = args.find('/');
        return std::string(t.label) + ", " + args.substr(0, mid) + " MB, one key every " +
               args.substr(mid + 1) + " ms";
    }
    // The argument of a start- case is left out, since the last line would call it megabytes.
    if (args.empty() || name.rfind("start-", 0) == 0)
        return t.label;
    // Zero is the argument for the real page, as in copyPage.
    if (args == "0")
        return std::string(t.label) + ", real 413 kB page (debian-reference-ja ch09)";
    return std::string(t.label) + ", " + args + " MB";
}

} // namespace

int main(int argc, char **argv) {
    // The program also serves as its own child process: the memory case of the long lines starts
    // it with --child, a role and a path. This comes before the benchmark library and QApplication
    // are set up, so neither is started here for a child, and the result of runChild becomes the
    // exit status.
    if (argc >= 3 && std::string(argv[1]) == "--child") {
        QStringList args;
        for (int i = 3; i < argc; ++i)
            args << QString::fromLocal8Bit(argv[i]);
        return bench::runChild(QString::fromLocal8Bit(argv[2]), args);
    }

    // The defaults go in right after the program name, ahead of the caller's own arguments. The
    // library reads flags in order and the last value wins, so --benchmark_repetitions=1 on the
    // command line still takes effect. The vector holds pointers into the two strings, which must
    // therefore outlive Initialize.
    std::vector<char *> args(argv, argv + argc);
    std::string repetitions = "--benchmark_repetitions=5";
    std::string aggregates = "--benchmark_report_aggregates_only=true";
    args.insert(args.begin() + 1, {repetitions.data(), aggregates.data()});
    int count = int(args.size());
    benchmark::Initialize(&count, args.data());

    // Qt is shown the program name alone, not the benchmark flags. QApplication keeps a reference
    // to this count, so it has to live as long as the application object.
    int qtArgc = 1;
    // The preview cases run the browser engine in this process.
    page_editor::returnPageBuffersToTheSystem(); // as Pagelark runs
    page_editor::disableWebSandboxWhenRoot();
    // Qt honours this attribute only when it is set before the application object exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    page_editor::registerPreviewScheme();
    QApplication app(qtArgc, argv);
    editing::setUpApplication(app, QStringLiteral("pagelark"), QStringLiteral("Pagelark"));
    // A temporary folder, removed when main returns, so that settings changed by the cases do not
    // carry over into the next run.
    QTemporaryDir settings;
    editing::setSettingsFolder(settings.path());

    // Cases such as checked-write and highlight-jump have registered themselves during static
    // initialization. These calls add more, and have to come before the run, which takes only what
    // is registered by then.
    bench::registerCases();
    bench::registerPreviewCases();
    bench::registerTypingMemoryCases();
    bench::registerEngineLimitCases();
    MedianCollector collector;
    // Blocks until the selected cases are done; the collector prints their progress and fills its
    // maps meanwhile.
    benchmark::RunSpecifiedBenchmarks(&collector);
    bench::endPreviewCases();
    // Measured apart from the registered cases, so it is not in the collector and gets its own row
    // and limit below.
    const bench::MemoryRow memory = bench::measureMemory(3);

    bool allMet = true;
    std::printf(
        "\n| Case | Time (ms) | Baseline (ms) | Ratio | Target |\n|---|---:|---:|---:|---:|\n");
    // Rows come out in the order of the names as text, not in that of kTargets.
    for (const auto &[name, ms] : collector.medians) {
        if (name.find("/baseline") != std::string::npos)
            continue;
        const Target *t = targetOf(name);
        // A case without a target, or whose baseline has no stored time, as when a filter left it
        // out, gets no row and does not by itself change the exit status.
        const auto base = collector.medians.find(baselineName(name));
        if (!t || base == collector.medians.end())
            continue;
        const double ratio = ms / base->second;
        // Information rows leave the loop before the comparison, so they cannot make the run fail.
        if (t->ratio <= 0) {
            std::printf("| %s | %.2f | %.2f | %.2f | information |\n", caseLabel(name, *t).c_str(),
                        ms, base->second, ratio);
            continue;
        }
        // The unrounded ratio is compared, while the table shows two decimals: 30.08 ms against 20
        // ms is 1.504, printed as 1.50 and still missed at a limit of 1.5. A baseline of 0 gives
        // infinity or NaN, which also counts as missed.
        const bool met = ratio <= t->ratio;
        allMet = allMet && met;
        std::printf("| %s | %.2f | %.2f | %.2f | ≤ %.1f%s |\n", caseLabel(name, *t).c_str(), ms,
                    base->second, ratio, t->ratio, met ? "" : " MISSED");
    }
    const double memoryRatio = memory.caseKiB / memory.baselineKiB;
    // Without a positive baseline the quotient means nothing, so the row then counts as missed.
    // The limit of 1.5 is written out again in the printed row; change both together.
    const bool memoryMet = memory.baselineKiB > 0 && memoryRatio <= 1.5;
    allMet = allMet && memoryMet;
    std::printf("| Peak memory with the 10 MB page open (MiB) | %.1f | %.1f | %.2f | ≤ 1.5%s |\n",
                memory.caseKiB / 1024, memory.baselineKiB / 1024, memoryRatio,
                memoryMet ? "" : " MISSED");
    // One error fails the run even when every printed ratio is met, also an error in a baseline or
    // in a case without a target.
    for (const auto &[name, message] : collector.errors) {
        std::printf("error in %s: %s\n", name.c_str(), message.c_str());
        allMet = false;
    }
    benchmark::Shutdown();
    return allMet ? 0 : 1;
}
