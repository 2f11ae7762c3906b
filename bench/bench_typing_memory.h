#pragma once
// Memory while typing into a page shown in the real preview, measured in
// fresh processes.
#include <QStringList>

namespace bench {

void registerTypingMemoryCases();
// A child process of those cases, with the application made; its exit code.
int runTypingChild(const QString &name, const QStringList &args);

} // namespace bench
