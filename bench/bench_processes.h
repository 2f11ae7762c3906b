#pragma once
// What the benchmarks read of this process and the processes it started (the
// browser engine's renderer and helpers): CPU time and proportional memory.
#include <QList>

namespace bench {

// A process and all its descendants (0: this process), but the processes
// left out (a load started beside the measured work) and theirs.
QList<int> processTree(int root = 0);
// User and system CPU of the tree so far, in milliseconds.
double treeCpuMs(int root = 0);
// The same of the processes given (cheaper than finding the tree again).
double cpuMsOf(const QList<int> &pids);
// Proportional set size of the tree now, in KiB.
double treePssKiB(int root = 0);
// Proportional set size of one process now, in KiB.
double processPssKiB(int pid);
// Leaves a process out of the trees from now on, or counts it again.
void leaveOutOfTree(int pid, bool out = true);

} // namespace bench
