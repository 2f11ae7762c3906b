#include "bench_live.h"

#include "bench_documents.h"
#include "bench_processes.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace bench {

namespace {

// The real page: a chapter of Debian's Japanese reference (debian-reference-ja).
const char *const kRealPage = "/usr/share/debian-reference/ch09.ja.html";
const char *const kRealStyle = "/usr/share/debian-reference/debian-reference.css";

QTemporaryDir &folder() {
    static QTemporaryDir dir;
    return dir;
}

} // namespace

void spin(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

bool waitUntil(const std::function<bool()> &done, int timeoutMs) {
    QElapsedTimer t;
    t.start();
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
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    view->page()->runJavaScript(script, world, [&](const QVariant &value) {
        result = value;
        loop.quit();
    });
    loop.exec();
    return result;
}

void waitIdle(int timeoutMs) {
    QElapsedTimer t;
    t.start();
    double before = treeCpuMs();
    while (t.elapsed() < timeoutMs) {
        spin(500);
        const double now = treeCpuMs();
        if (now - before < 10)
            return;
        before = now;
    }
}

QString copyPage(int megabytes, const QString &name) {
    const QString path = folder().filePath(name);
    QFile::remove(path);
    if (megabytes == 0 && QFile::exists(QLatin1String(kRealPage))) {
        QFile::copy(QLatin1String(kRealPage), path);
        QFile::copy(QLatin1String(kRealStyle),
                    folder().filePath(QStringLiteral("debian-reference.css")));
        return path;
    }
    writePage(path, megabytes == 0 ? 400 * 1024 : megabytes * 1024 * 1024);
    return path;
}

} // namespace bench
