#pragma once
// What the benchmarks read of this process and the processes it started (the
// browser engine's renderer and helpers): CPU time and proportional memory.
#include <QList>

namespace bench {

// This process and all its descendants.
QList<int> processTree();
// User and system CPU of the tree so far, in milliseconds.
double treeCpuMs();
// Proportional set size of the tree now, in KiB.
double treePssKiB();
// Proportional set size of one process now, in KiB.
double processPssKiB(int pid);

} // namespace bench
