// The rows of what the preview adds on top of the engine. Each runs its
// children once per page (Pagelark and the bare pair by turns), under a
// watchdog that ends a child whose processes pass 5 GB of memory; the
// benchmarks then report the figures the children printed, one repetition
// each.
#include "bench_engine_limit.h"

#include "bench_engine_app.h"
#include "bench_processes.h"

#include "editing/app/app_setup.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMap>
#include <QProcess>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

namespace bench {

namespace {

// The watchdog's limit: 5 GB of proportional set size over the child's tree.
constexpr double kMemoryLimitKiB = 5e9 / 1024;
constexpr int kOpenRuns = 3;

int frameRepetitions(int megabytes) {
    return megabytes >= 10 ? 3 : 5;
}

struct ChildResult {
    QMap<QString, QList<double>> figures;
    QString failure;
    double peakKiB = 0;
};

void endTree(int root) {
    for (int pid : processTree(root))
        ::kill(pid, SIGKILL);
}

ChildResult runWatched(const QStringList &args, int timeoutMs) {
    ChildResult result;
    QProcess p;
    p.setStandardErrorFile(QProcess::nullDevice());
    p.start(QCoreApplication::applicationFilePath(), QStringList{QStringLiteral("--child")} + args);
    if (!p.waitForStarted(30000)) {
        result.failure = QStringLiteral("the child did not start");
        return result;
    }
    const int pid = int(p.processId());
    QElapsedTimer t;
    t.start();
    while (!p.waitForFinished(200)) {
        const double kib = treePssKiB(pid);
        result.peakKiB = std::max(result.peakKiB, kib);
        if (kib > kMemoryLimitKiB || t.elapsed() > timeoutMs) {
            result.failure =
                kib > kMemoryLimitKiB
                    ? QStringLiteral("MISSED: ended by the watchdog above 5 GB")
                    : QStringLiteral("MISSED: still running after %1 s").arg(timeoutMs / 1000);
            endTree(pid);
            p.waitForFinished(30000);
            break;
        }
    }
    for (const QByteArray &line : p.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> words = line.split(' ');
        if (words.size() == 3 && words[0] == "figure")
            result.figures[QString::fromLatin1(words[1])] << words[2].toDouble();
        if (line.startsWith("failed ") && result.failure.isEmpty())
            result.failure = QStringLiteral("MISSED: ") + QString::fromUtf8(line.mid(7));
    }
    if (result.failure.isEmpty() && (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0))
        result.failure = QStringLiteral("the child ended with code %1").arg(p.exitCode());
    return result;
}

// The figures of one page: "<subject>/<figure>" -> one value per run.
struct Session {
    QMap<QString, QList<double>> figures;
    QMap<QString, QString> failures; // by subject
};

double loadAverage() {
    double load[1] = {0};
    return ::getloadavg(load, 1) == 1 ? load[0] : -1;
}

void take(Session &session, const QString &subject, const ChildResult &child) {
    for (auto it = child.figures.begin(); it != child.figures.end(); ++it)
        session.figures[subject + QLatin1Char('/') + it.key()] += it.value();
    if (!child.failure.isEmpty())
        session.failures[subject] = child.failure;
    std::fprintf(stderr, "[engine] %s: peak %.0f MiB, load %.1f%s%s\n",
                 subject.toUtf8().constData(), child.peakKiB / 1024, loadAverage(),
                 child.failure.isEmpty() ? "" : ", ", child.failure.toUtf8().constData());
}

// Pagelark and the bare pairs by turns, each in fresh processes.
void measureOpens(Session &session, int megabytes) {
    static const char *const subjects[] = {"lark", "bare", "scheme"};
    for (int run = 0; run < kOpenRuns; ++run) {
        for (int turn = 0; turn < 3; ++turn) {
            const QString subject = QLatin1String(subjects[(run + turn) % 3]);
            take(session, subject,
                 runWatched({QStringLiteral("engine-open"), subject, QString::number(megabytes)},
                            900000));
        }
    }
}

// Both in one child, by turns there.
void measureFrames(Session &session, int megabytes) {
    const ChildResult child =
        runWatched({QStringLiteral("engine-frame"), QString::number(megabytes),
                    QString::number(frameRepetitions(megabytes))},
                   1800000);
    take(session, QStringLiteral("frame"), child);
    const QList<double> w = child.figures.value(QStringLiteral("view-width"));
    const QList<double> h = child.figures.value(QStringLiteral("view-height"));
    const QList<double> r = child.figures.value(QStringLiteral("resolution"));
    if (!w.isEmpty() && !h.isEmpty() && !r.isEmpty())
        std::fprintf(stderr, "[engine] frames of a %.0fx%.0f view, screen sampled every %.2f ms\n",
                     w.first(), h.first(), r.first());
}

// The figures of the open or the frame children of a page, run on first use.
Session &session(bool frame, int megabytes) {
    static std::map<std::pair<bool, int>, Session> sessions;
    const auto key = std::pair{frame, megabytes};
    auto found = sessions.find(key);
    if (found != sessions.end())
        return found->second;
    Session &made = sessions[key];
    if (frame)
        measureFrames(made, megabytes);
    else
        measureOpens(made, megabytes);
    return made;
}

// One row of the table, or its baseline: a figure of the children, or a
// fixed limit.
struct Figure {
    bool frame;          // from the frame child, else from the open children
    const char *subject; // "lark" or "bare" (the frame child's names carry it)
    const char *name;
    double scale = 1; // to milliseconds as the table shows them
    double limit = 0; // a fixed baseline, in ms, instead of a figure
};

struct Row {
    const char *name;
    Figure figure;
    Figure baseline;
};

constexpr double kKiB = 1.0 / 1024; // shown as MiB
const Row kRows[] = {
    {"engine-open", {false, "lark", "open-ms"}, {false, "bare", "open-ms"}},
    {"engine-open-cpu", {false, "lark", "open-cpu"}, {false, "bare", "open-cpu"}},
    {"engine-open-scheme", {false, "lark", "open-ms"}, {false, "scheme", "open-ms"}},
    {"engine-open-cpu-scheme", {false, "lark", "open-cpu"}, {false, "scheme", "open-cpu"}},
    {"engine-open-memory", {false, "lark", "open-kib", kKiB}, {false, "bare", "open-kib", kKiB}},
    {"engine-typed-memory", {false, "lark", "end-kib", kKiB}, {false, "bare", "end-kib", kKiB}},
    {"engine-type-top", {false, "lark", "top-ms"}, {false, "lark", "end-ms"}},
    {"engine-type-top-cpu", {false, "lark", "top-cpu"}, {false, "lark", "end-cpu"}},
    {"engine-gap-end", {false, "lark", "end-gap"}, {false, "", "", 1, 100}},
    {"engine-gap-top", {false, "lark", "top-gap"}, {false, "", "", 1, 100}},
    {"engine-gap-bare", {false, "bare", "end-gap"}, {false, "", "", 1, 100}},
    {"engine-frame-end", {true, "frame", "frame-end-lark"}, {true, "frame", "frame-end-bare"}},
    {"engine-frame-top", {true, "frame", "frame-top-lark"}, {true, "frame", "frame-top-bare"}},
    {"engine-frame-end-loaded",
     {true, "frame", "frame-end-loaded-lark"},
     {true, "frame", "frame-end-loaded-bare"}},
    {"engine-frame-top-loaded",
     {true, "frame", "frame-top-loaded-lark"},
     {true, "frame", "frame-top-loaded-bare"}},
    {"engine-gap-loaded", {true, "frame", "gap-loaded"}, {true, "", "", 1, 100}},
    {"engine-frame-end-pair", {true, "frame", "frame-end-lark"}, {true, "frame", "frame-end-pair"}},
    {"engine-frame-top-pair", {true, "frame", "frame-top-lark"}, {true, "frame", "frame-top-pair"}},
    {"engine-frame-end-loaded-pair",
     {true, "frame", "frame-end-loaded-lark"},
     {true, "frame", "frame-end-loaded-pair"}},
    {"engine-frame-top-loaded-pair",
     {true, "frame", "frame-top-loaded-lark"},
     {true, "frame", "frame-top-loaded-pair"}},
};

void report(benchmark::State &state, const std::string &row, const Figure &figure, int megabytes) {
    static std::map<std::string, int> taken; // repetitions reported so far, by row
    const int index = taken[row]++;
    for (auto _ : state) {
        if (figure.limit > 0) {
            state.SetIterationTime(figure.limit / 1000);
            continue;
        }
        const Session &figures = session(figure.frame, megabytes);
        const QList<double> values = figures.figures.value(
            QLatin1String(figure.subject) + QLatin1Char('/') + QLatin1String(figure.name));
        if (index >= values.size() || values.at(index) < 0) {
            const QString why = figures.failures.value(QLatin1String(figure.subject));
            state.SkipWithError(why.isEmpty() ? "MISSED: no change seen on screen in time"
                                              : why.toUtf8().constData());
            continue;
        }
        state.SetIterationTime(values.at(index) * figure.scale / 1000);
    }
}

} // namespace

int runEngineChild(const QString &name, const QStringList &args) {
    EngineApplication child;
    editing::setUpApplication(child.app, QStringLiteral("pagelark"), QStringLiteral("Pagelark"));
    // A blinking caret repaints the window twice a second: never idle.
    QApplication::setCursorFlashTime(0);
    int code = 2;
    if (name == QLatin1String("engine-open") && args.size() == 2)
        code = runOpenChild(args.at(0), args.at(1).toInt());
    if (name == QLatin1String("engine-frame") && args.size() == 2)
        code = runFrameChild(args.at(0).toInt(), args.at(1).toInt());
    std::fflush(stdout);
    ::_exit(code); // tearing down a 10 MB page is not measured
}

void registerEngineLimitCases() {
    for (int megabytes : {1, 10, 0}) { // 0: the real page
        for (const Row &row : kRows) {
            const int runs = row.figure.frame ? frameRepetitions(megabytes) : kOpenRuns;
            const int runsOf = (std::string(row.name) == "engine-gap-loaded") ? 1 : runs;
            const std::string name = std::string(row.name) + "/" + std::to_string(megabytes);
            const std::string base =
                std::string(row.name) + "/baseline/" + std::to_string(megabytes);
            const std::pair<std::string, Figure> both[] = {{name, row.figure},
                                                           {base, row.baseline}};
            for (const auto &[label, figure] : both)
                benchmark::RegisterBenchmark(label.c_str(), report, label, figure, megabytes)
                    ->Unit(benchmark::kMillisecond)
                    ->UseManualTime()
                    ->Iterations(1)
                    ->Repetitions(runsOf);
        }
    }
}

} // namespace bench
