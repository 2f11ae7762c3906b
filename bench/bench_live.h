#pragma once
// What the cases with the real browser engine share beside the event loop's
// waits: waiting for the processes to go idle, and fresh copies of the pages.
#include "bench_event_loop.h"

#include <QString>

namespace bench {

// Waits until this process and its descendants have used less than 2.5% of
// one core for a second; the time (steadyMs) that quiet second began, or a
// negative value after timeoutMs.
double waitIdle(int timeoutMs = 300000);
// A fresh copy of a page, under `name` in a folder of the run: generated
// megabytes, or the real page (0).
QString copyPage(int megabytes, const QString &name);

} // namespace bench
