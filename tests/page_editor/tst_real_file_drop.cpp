// A file dropped on the real browser engine's preview opens as Open opens
// it, instead of the engine navigating to it by itself.
#include "editing/app/app_setup.h"
#include "page_editor/preview/browser_setup.h"
#include "page_fixture.h"
#include "support/drop_events.h"
#include <QWebEngineView>

namespace {

QString shownText(QWebEngineView *view) {
    QString text;
    bool done = false;
    view->page()->toPlainText([&](const QString &value) {
        text = value;
        done = true;
    });
    if (!QTest::qWaitFor([&] { return done; }, 10000))
        return QStringLiteral("(no answer from the page)");
    return text.trimmed();
}

} // namespace

class TestRealFileDrop : public QObject {
    Q_OBJECT
private slots:
    void fileDroppedOnThePreviewOpens();
};

void TestRealFileDrop::fileDroppedOnThePreviewOpens() {
    PageFixture f;
    f.form = std::make_unique<page_editor::Form1>(&page_editor::WebBrowser::create, f.state);
    auto *view = qobject_cast<QWebEngineView *>(f.form->WebBrowser1->widget());
    QVERIFY(view);
    f.form->resize(1000, 700);
    f.form->show();
    QSignalSpy loaded(view, &QWebEngineView::loadFinished);
    f.openDocument(QStringLiteral("a.html"), "<html><body><p>first</p></body></html>");
    QVERIFY(loaded.wait(20000));

    // The engine's own widget inside the view is what a drag reaches.
    QWidget *inner = view->focusProxy();
    QVERIFY(inner && inner != view && inner->acceptDrops());
    QVERIFY(f.docs.writeBytes(QStringLiteral("b.html"), "<html><body><p>second</p></body></html>"));
    const QString b = f.docs.path(QStringLiteral("b.html"));
    QVERIFY(dropFileOn(inner, b));
    QTRY_COMPARE(f.form->documentPath(), b);
    QCOMPARE(f.box().Text(), QStringLiteral("<html><body><p>second</p></body></html>"));
    // The preview shows the dropped file, through the same navigation as Open.
    QTRY_COMPARE_WITH_TIMEOUT(shownText(view), QStringLiteral("second"), 20000);
}

int main(int argc, char *argv[]) {
    page_editor::disableWebSandboxWhenRoot();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    page_editor::registerPreviewScheme();
    QApplication app(argc, argv);
    TestRealFileDrop test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_real_file_drop.moc"
