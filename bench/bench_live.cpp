#include "bench_live.h"

#include "bench_documents.h"
#include "bench_processes.h"
#include "bench_screen_watch.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <deque>

namespace bench {

namespace {

// The real page: a chapter of Debian's Japanese reference (debian-reference-ja).
const char *const kRealPage = "/usr/share/debian-reference/ch09.ja.html";
const char *const kRealStyle = "/usr/share/debian-reference/debian-reference.css";

QTemporaryDir &folder() {
    static QTemporaryDir dir;
    return dir;
}

} // namespace

double waitIdle(int timeoutMs) {
    struct Sample {
        double at;
        double cpu;
    };
    std::deque<Sample> samples;
    const double start = steadyMs();
    QList<int> tree;
    double treeAt = -1e9;
    while (steadyMs() - start < timeoutMs) {
        // The tree is looked for once a second: reading all of /proc would
        // itself cost more than the quiet it looks for.
        if (steadyMs() - treeAt > 1000) {
            tree = processTree();
            treeAt = steadyMs();
        }
        samples.push_back({steadyMs(), cpuMsOf(tree)});
        while (samples.size() > 1 && samples.back().cpu - samples.front().cpu >= 25)
            samples.pop_front();
        if (samples.back().at - samples.front().at >= 1000)
            return samples.front().at;
        spin(250);
    }
    return -1;
}

QString copyPage(int megabytes, const QString &name) {
    const QString path = folder().filePath(name);
    QFile::remove(path);
    if (megabytes == 0 && QFile::exists(QLatin1String(kRealPage))) {
        QFile::copy(QLatin1String(kRealPage), path);
        QFile::copy(QLatin1String(kRealStyle),
                    folder().filePath(QStringLiteral("debian-reference.css")));
        return path;
    }
    writePage(path, megabytes == 0 ? 400 * 1024 : megabytes * 1024 * 1024);
    return path;
}

} // namespace bench
