#pragma once
// What the preview adds on top of the browser engine: each case measured in
// fresh processes of its own (Pagelark, and a bare QWebEngineView beside a
// bare QPlainTextEdit with the same page), under a memory watchdog.
#include <QStringList>

namespace bench {

void registerEngineLimitCases();
// A child process of these cases; its exit code.
int runEngineChild(const QString &name, const QStringList &args);

// The children themselves, in an application already made.
// Open until idle, then 200 keys at the end and 200 at the top.
int runOpenChild(const QString &subject, int megabytes);
// Keystrokes until their pixels change, in Pagelark and a bare view by turns.
int runFrameChild(int megabytes, int repetitions);

} // namespace bench
