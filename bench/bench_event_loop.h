#pragma once
// Waiting in the benchmarks with the event loop running, so that the engine's
// answers and the window's repaints arrive meanwhile.
#include <QVariant>
#include <QWebEngineScript>

#include <functional>

class QWebEngineView;

namespace bench {

// Runs the event loop for a while without using the CPU itself: the CPU
// figures count this process too.
void spin(int ms);
bool waitUntil(const std::function<bool()> &done, int timeoutMs);
// The value of a script in the view's page (null after two minutes).
QVariant evaluate(QWebEngineView *view, const QString &script,
                  quint32 world = QWebEngineScript::MainWorld);

} // namespace bench
