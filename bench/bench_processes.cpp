/*
 * Reads process figures from the text files under Linux's /proc. The tree is built anew from
 * parent ids at each call, and the CPU and memory sums run over the pids it gives. A process that
 * ends between the listing and the reading yields empty data and adds nothing. The left-out pids
 * are one set for the whole program, applied whenever a tree is built.
 */
#include "bench_processes.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QSet>

#include <unistd.h>

namespace bench {

namespace {

QByteArray readProc(int pid, const char *name) {
    QFile f(QStringLiteral("/proc/%1/%2").arg(pid).arg(QLatin1String(name)));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The fields of /proc/<pid>/stat after the command name, which may hold spaces.
QList<QByteArray> statFields(int pid) {
    const QByteArray stat = readProc(pid, "stat");
    // The name may itself hold a ')', so the last one ends it. Skipping it and the space puts
    // field 3 at index 0, hence field 14 at index 11.
    const qsizetype close = stat.lastIndexOf(')');
    if (close < 0)
        return {};
    return stat.mid(close + 2).split(' ');
}

QSet<int> &leftOut() {
    static QSet<int> pids;
    return pids;
}

} // namespace

void leaveOutOfTree(int pid, bool out) {
    if (out)
        leftOut().insert(pid);
    else
        leftOut().remove(pid);
}

QList<int> processTree(int root) {
    QHash<int, QList<int>> children;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString &entry : entries) {
        bool ok = false;
        const int pid = entry.toInt(&ok);
        if (!ok)
            continue;
        const QList<QByteArray> fields = statFields(pid);
        if (fields.size() > 1)
            children[fields.at(1).toInt()] << pid; // field 4: the parent
    }
    QList<int> tree{root > 0 ? root : int(::getpid())};
    // The list grows while it is walked by index, so children added here are searched in a later
    // turn. A left-out child is not appended, so its descendants are not reached through it.
    for (int i = 0; i < tree.size(); ++i) {
        for (int child : children.value(tree.at(i))) {
            if (!leftOut().contains(child))
                tree << child;
        }
    }
    return tree;
}

double treeCpuMs(int root) {
    return cpuMsOf(processTree(root));
}

double cpuMsOf(const QList<int> &pids) {
    static const double tick = double(::sysconf(_SC_CLK_TCK));
    double ticks = 0;
    for (int pid : pids) {
        const QList<QByteArray> fields = statFields(pid);
        if (fields.size() > 12) // fields 14 and 15: user and system time
            ticks += fields.at(11).toDouble() + fields.at(12).toDouble();
    }
    // At 100 ticks a second, 250 ticks give 2500 ms.
    return ticks * 1000.0 / tick;
}

double processPssKiB(int pid) {
    for (const QByteArray &line : readProc(pid, "smaps_rollup").split('\n')) {
        if (line.startsWith("Pss:"))
            return line.mid(4).trimmed().split(' ').first().toDouble();
    }
    return 0;
}

double treePssKiB(int root) {
    double kib = 0;
    for (int pid : processTree(root))
        kib += processPssKiB(pid);
    return kib;
}

} // namespace bench
