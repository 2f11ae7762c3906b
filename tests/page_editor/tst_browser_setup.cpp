// What the page editor sets up for its browser engine before the application exists.
#include "page_editor/preview/browser_setup.h"
#include <QtTest>
#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

// Checks how two set-up functions change environment variables, which is all they are judged by
// here: no browser engine is started. Both tests follow one path: keep the variable's present
// value, put it in a known state, call the function, read the result, restore the variable, and
// compare last. The comparison has to come last because a failing QCOMPARE returns at once and
// would leave the changed value to later tests.
class TestBrowserSetup : public QObject {
    Q_OBJECT
private slots:
    // The engine's switches that close what the request guard never sees,
    // merged into those the user gave.
    void unguardedChannelsClosed_data() {
        QTest::addColumn<QByteArray>("given");
        QTest::addColumn<QByteArray>("flags");
        const QByteArray ours = "--disable-blink-features=WebTransport,SharedWorker "
                                "--force-webrtc-ip-handling-policy=disable_non_proxied_udp";
        QTest::newRow("none given") << QByteArray() << ours;
        // The two spaces between the given switches come back as one, so the value is split and
        // joined again, not just appended to.
        QTest::newRow("others kept") << QByteArray("--lang=ja  --v=1") << "--lang=ja --v=1 " + ours;
        QTest::newRow("features added to the user's")
            << QByteArray("--disable-blink-features=Foo")
            << QByteArray("--disable-blink-features=Foo,WebTransport,SharedWorker "
                          "--force-webrtc-ip-handling-policy=disable_non_proxied_udp");
        QTest::newRow("a feature named once")
            << QByteArray("--disable-blink-features=SharedWorker")
            << QByteArray("--disable-blink-features=SharedWorker,WebTransport "
                          "--force-webrtc-ip-handling-policy=disable_non_proxied_udp");
        // The replaced policy keeps its place in front, and the missing features switch goes
        // behind it.
        QTest::newRow("another policy replaced")
            << QByteArray("--force-webrtc-ip-handling-policy=default")
            << QByteArray("--force-webrtc-ip-handling-policy=disable_non_proxied_udp "
                          "--disable-blink-features=WebTransport,SharedWorker");
        QTest::newRow("set twice, the same") << ours << ours;
    }
    void unguardedChannelsClosed() {
        QFETCH(QByteArray, given);
        QFETCH(QByteArray, flags);
        const char *name = "QTWEBENGINE_CHROMIUM_FLAGS";
        const QByteArray before = qgetenv(name);
        qputenv(name, given);
        page_editor::closeUnguardedChannels();
        const QByteArray after = qgetenv(name);
        // A null value means the variable was not set, which differs from set but empty, so it is
        // removed again.
        if (before.isNull())
            qunsetenv(name);
        else
            qputenv(name, before);
        QCOMPARE(after, flags);
    }

#ifdef Q_OS_UNIX
    void webSandboxOffOnlyForRoot() {
        const QByteArray before = qgetenv("QTWEBENGINE_DISABLE_SANDBOX");
        // Removed first, so that a value inherited from the caller cannot pass for the function's
        // own.
        qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
        page_editor::disableWebSandboxWhenRoot();
        const QByteArray after = qgetenv("QTWEBENGINE_DISABLE_SANDBOX");
        if (before.isNull())
            qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
        else
            qputenv("QTWEBENGINE_DISABLE_SANDBOX", before);
        // An unset variable reads as a null array, which compares equal to an empty one.
        QCOMPARE(after, geteuid() == 0 ? QByteArray("1") : QByteArray());
    }
#endif
};

QTEST_MAIN(TestBrowserSetup)
#include "tst_browser_setup.moc"
