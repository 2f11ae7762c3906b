// What the page editor sets up for its browser engine before the application exists.
#include "page_editor/preview/browser_setup.h"
#include <QtTest>
#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

class TestBrowserSetup : public QObject {
    Q_OBJECT
private slots:
#ifdef Q_OS_UNIX
    void webSandboxOffOnlyForRoot() {
        const QByteArray before = qgetenv("QTWEBENGINE_DISABLE_SANDBOX");
        qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
        page_editor::disableWebSandboxWhenRoot();
        const QByteArray after = qgetenv("QTWEBENGINE_DISABLE_SANDBOX");
        if (before.isNull())
            qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
        else
            qputenv("QTWEBENGINE_DISABLE_SANDBOX", before);
        QCOMPARE(after, geteuid() == 0 ? QByteArray("1") : QByteArray());
    }
#endif
};

QTEST_MAIN(TestBrowserSetup)
#include "tst_browser_setup.moc"
