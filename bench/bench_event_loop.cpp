/*
 * Waits by running nested event loops: a timer quits the one in spin, waitUntil repeats 2 ms
 * spins, and evaluate blocks until the script's callback or its timer quits the loop.
 */
#include "bench_event_loop.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QWebEngineView>

namespace bench {

void spin(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

bool waitUntil(const std::function<bool()> &done, int timeoutMs) {
    QElapsedTimer t;
    t.start();
    // The condition is tested before the clock, so one that already holds succeeds whatever the
    // timeout.
    while (!done()) {
        if (t.elapsed() > timeoutMs)
            return false;
        spin(2);
    }
    return true;
}

QVariant evaluate(QWebEngineView *view, const QString &script, quint32 world) {
    QVariant result;
    QEventLoop loop;
    QTimer::singleShot(120000, &loop, &QEventLoop::quit);
    view->page()->runJavaScript(script, world, [&](const QVariant &value) {
        result = value;
        loop.quit();
    });
    loop.exec();
    return result;
}

} // namespace bench
