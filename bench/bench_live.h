#pragma once
// What the cases with the real browser engine share: waiting without using
// the CPU, scripts run in the page, and fresh copies of the measured pages.
#include <QString>
#include <QVariant>
#include <QWebEngineScript>

#include <functional>

class QWebEngineView;

namespace bench {

// Runs the event loop for a while without using the CPU itself: the CPU
// figures count this process too.
void spin(int ms);
// Runs the event loop until `done`; false when the time ran out first.
bool waitUntil(const std::function<bool()> &done, int timeoutMs);
// The value of a script run in the page.
QVariant evaluate(QWebEngineView *view, const QString &script,
                  quint32 world = QWebEngineScript::MainWorld);
// Waits until the processes have stopped working: less than 2% of one CPU
// over half a second.
void waitIdle(int timeoutMs = 180000);
// A fresh copy of a page, under `name` in a folder of the run: generated
// megabytes, or the real page (0).
QString copyPage(int megabytes, const QString &name);

} // namespace bench
