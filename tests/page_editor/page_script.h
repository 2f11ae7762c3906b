#pragma once
// Scripts run in the page a real preview shows, for the tests that read the
// page back.
#include <QTest>
#include <QVariant>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>

// Runs a script in the page shown and waits for its value.
inline QVariant evaluate(QWebEngineView *view, const QString &script,
                         quint32 world = QWebEngineScript::MainWorld, int waitMs = 20000) {
    QVariant result;
    bool done = false;
    view->page()->runJavaScript(script, world, [&](const QVariant &value) {
        result = value;
        done = true;
    });
    if (!QTest::qWaitFor([&] { return done; }, waitMs))
        return QStringLiteral("(no answer from the page)");
    return result;
}

inline QString bodyText(QWebEngineView *view) {
    return evaluate(view, QStringLiteral("document.body ? document.body.innerText : ''"))
        .toString();
}
