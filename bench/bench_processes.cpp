#include "bench_processes.h"

#include <QDir>
#include <QFile>
#include <QHash>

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
    const qsizetype close = stat.lastIndexOf(')');
    if (close < 0)
        return {};
    return stat.mid(close + 2).split(' ');
}

} // namespace

QList<int> processTree() {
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
    QList<int> tree{int(::getpid())};
    for (int i = 0; i < tree.size(); ++i)
        tree += children.value(tree.at(i));
    return tree;
}

double treeCpuMs() {
    static const double tick = double(::sysconf(_SC_CLK_TCK));
    double ticks = 0;
    for (int pid : processTree()) {
        const QList<QByteArray> fields = statFields(pid);
        if (fields.size() > 12) // fields 14 and 15: user and system time
            ticks += fields.at(11).toDouble() + fields.at(12).toDouble();
    }
    return ticks * 1000.0 / tick;
}

double processPssKiB(int pid) {
    for (const QByteArray &line : readProc(pid, "smaps_rollup").split('\n')) {
        if (line.startsWith("Pss:"))
            return line.mid(4).trimmed().split(' ').first().toDouble();
    }
    return 0;
}

double treePssKiB() {
    double kib = 0;
    for (int pid : processTree())
        kib += processPssKiB(pid);
    return kib;
}

} // namespace bench
