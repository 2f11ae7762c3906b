#pragma once
// The measured cases, the child processes some of them start, and the table
// that sets each case beside its baseline.
#include <QStringList>

namespace bench {

void registerCases();

// A child process of the start-up and memory cases; its exit code.
int runChild(const QString &name, const QStringList &args);
// The child of the accessibility case, inside runChild's application: a
// large load, with or without a client.
int runAccessibilityChild(const QStringList &args);

// Peak memory of the open 10 MB page against a bare text widget, in KiB:
// the median of a few child processes each.
struct MemoryRow {
    double caseKiB = 0;
    double baselineKiB = 0;
};
MemoryRow measureMemory(int runs);

} // namespace bench
