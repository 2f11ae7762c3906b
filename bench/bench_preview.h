#pragma once
// The preview cases, measured with the real browser engine.
#include <QStringList>

namespace bench {

void registerPreviewCases();
// Closes the preview the cases kept open; before the application ends.
void endPreviewCases();
// A child process of the preview memory cases; its exit code.
int runPreviewChild(const QString &name, const QStringList &args);

} // namespace bench
