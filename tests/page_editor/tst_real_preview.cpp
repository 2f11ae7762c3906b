// The preview with the real browser engine: it shows what was written to the
// document file, keeps its scroll position across refreshes, reads a page
// without a charset in the document's encoding, and prints.
#include "editing/app/app_setup.h"
#include "page_editor/preview/browser_setup.h"
#include "page_fixture.h"
#include "page_script.h"
#include "support/pdf_text.h"
#include <QApplication>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QWebEngineView>

using editing::MessageAnswer;

namespace {

struct RealPreview : PageFixture {
    QWebEngineView *view = nullptr;
    void startShown() {
        form = std::make_unique<page_editor::Form1>(&page_editor::WebBrowser::create, state);
        view = qobject_cast<QWebEngineView *>(form->WebBrowser1->widget());
        form->resize(1200, 800);
        form->show();
    }
};

} // namespace

class TestRealPreview : public QObject {
    Q_OBJECT
private slots:
    void previewShowsWrittenFile();
    void refreshKeepsScrollPosition();
    void pageOpenedAtStartKeepsItsPlaceAfterHeadEdit();
    void pageWithoutCharsetReadInDocumentEncoding();
    void previewPrintsToPdf();
};

void TestRealPreview::previewShowsWrittenFile() {
    RealPreview f;
    f.startShown();
    QVERIFY(f.view);
    QSignalSpy loaded(f.view, &QWebEngineView::loadFinished);
    f.openDocument(QStringLiteral("a.html"), "<html><body><p>first</p></body></html>\r\n");
    QVERIFY(loaded.wait(20000));
    QCOMPARE(loaded.last().first().toBool(), true);
    QCOMPARE(bodyText(f.view), QStringLiteral("first"));

    // A change writes the file and the preview shows the new text.
    f.box().setText(QStringLiteral("<html><body><p>second</p></body></html>"));
    QTRY_COMPARE_WITH_TIMEOUT(bodyText(f.view), QStringLiteral("second"), 20000);
    QCOMPARE(f.docs.readBytes(QStringLiteral("a.html")),
             QByteArray("<html><body><p>second</p></body></html>"));
}

void TestRealPreview::refreshKeepsScrollPosition() {
    RealPreview f;
    f.startShown();
    QString page = QStringLiteral("<html><body>");
    for (int i = 0; i < 2000; ++i)
        page += QStringLiteral("<p>line %1</p>\n").arg(i);
    page += QStringLiteral("<p>end</p></body></html>");
    QSignalSpy loaded(f.view, &QWebEngineView::loadFinished);
    f.openDocument(QStringLiteral("long.html"), page.toUtf8());
    QVERIFY(loaded.wait(20000));
    evaluate(f.view, QStringLiteral("window.scrollTo(0, 3000); 0"));
    QTRY_VERIFY_WITH_TIMEOUT(f.view->page()->scrollPosition().y() > 2900, 10000);
    const auto typeNearTheEnd = [&](const QString &typed) {
        f.box().setSelStart(int(f.box().Text().indexOf(QStringLiteral("end</p>"))));
        f.box().setSelText(typed);
    };

    // One keystroke: the refresh brings the reader back where he was.
    typeNearTheEnd(QStringLiteral("x"));
    QTRY_VERIFY_WITH_TIMEOUT(bodyText(f.view).endsWith(QStringLiteral("xend")), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(evaluate(f.view, QStringLiteral("window.scrollY")).toDouble() > 2900,
                             10000);
    // Keystrokes faster than the page loads: still there once it has loaded.
    for (int i = 0; i < 6; ++i) {
        typeNearTheEnd(QStringLiteral("y"));
        QTest::qWait(i * 5);
    }
    QTRY_COMPARE_WITH_TIMEOUT(bodyText(f.view).right(10), QStringLiteral("xyyyyyyend"), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(evaluate(f.view, QStringLiteral("window.scrollY")).toDouble() > 2900,
                             10000);

    // Another document starts at its top.
    loaded.clear();
    f.openDocument(QStringLiteral("other.html"), page.toUtf8());
    QVERIFY(loaded.wait(20000));
    QCOMPARE(evaluate(f.view, QStringLiteral("window.scrollY")).toDouble(), 0.0);
}

// The command line's file is opened as main opens it: right after the window
// is shown, before the event loop has run. An edit in <head> reloads the page.
void TestRealPreview::pageOpenedAtStartKeepsItsPlaceAfterHeadEdit() {
    RealPreview f;
    QString page = QStringLiteral("<!DOCTYPE html><html><head><title>t</title></head><body>");
    for (int i = 0; i < 2000; ++i)
        page += QStringLiteral("<p>line %1</p>\n").arg(i);
    page += QStringLiteral("</body></html>");
    QVERIFY(f.docs.writeBytes(QStringLiteral("long.html"), page.toUtf8()));
    f.form = std::make_unique<page_editor::Form1>(&page_editor::WebBrowser::create, f.state);
    f.view = qobject_cast<QWebEngineView *>(f.form->WebBrowser1->widget());
    QSignalSpy loaded(f.view, &QWebEngineView::loadFinished);
    f.form->setGeometry(f.form->screen()->availableGeometry());
    f.form->showMaximized();
    QVERIFY(f.form->openFile(f.docs.path(QStringLiteral("long.html"))));
    QVERIFY(loaded.wait(20000));
    evaluate(f.view, QStringLiteral("window.scrollTo(0, 3000); 0"));
    QCOMPARE(evaluate(f.view, QStringLiteral("window.scrollY")).toDouble(), 3000.0);
    // Until the engine tells where the page is, a reload cannot keep it.
    (void)QTest::qWaitFor([&] { return f.view->page()->scrollPosition().y() > 2900; }, 10000);

    loaded.clear();
    f.box().setSelStart(int(f.box().Text().indexOf(QStringLiteral("</title>"))));
    f.box().setSelText(QStringLiteral("x"));
    QVERIFY(loaded.wait(20000)); // a change in <head> is shown by a reload
    QTRY_COMPARE_WITH_TIMEOUT(evaluate(f.view, QStringLiteral("document.title")).toString(),
                              QStringLiteral("tx"), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(evaluate(f.view, QStringLiteral("window.scrollY")).toDouble() > 2900,
                             10000);
}

void TestRealPreview::pageWithoutCharsetReadInDocumentEncoding() {
    RealPreview f;
    f.startShown();
    QSignalSpy loaded(f.view, &QWebEngineView::loadFinished);
    // Shift_JIS without a charset: "<p>ｱｲｳｴｵかきくけこ</p>", which the engine
    // alone takes for a Chinese encoding.
    f.openDocument(QStringLiteral("sjis.html"),
                   "<html><body><p>\xB1\xB2\xB3\xB4\xB5\x82\xA9\x82\xAB\x82\xAD\x82\xAF\x82\xB1"
                   "</p></body></html>\r\n");
    QVERIFY(loaded.wait(20000));
    QCOMPARE(bodyText(f.view), QStringLiteral("ｱｲｳｴｵかきくけこ"));
    // After an edit, written back in Shift_JIS and shown as such.
    f.box().setSelStart(int(f.box().Text().indexOf(QStringLiteral("</p>"))));
    f.box().setSelText(QStringLiteral("です"));
    QTRY_COMPARE_WITH_TIMEOUT(bodyText(f.view), QStringLiteral("ｱｲｳｴｵかきくけこです"), 20000);
    QVERIFY(f.docs.readBytes(QStringLiteral("sjis.html")).contains("\x82\xC5\x82\xB7</p>"));

    // A page that declares its charset is read as it says.
    loaded.clear();
    f.openDocument(
        QStringLiteral("declared.html"),
        "<html><head><meta charset=\"windows-1252\"></head><body><p>"
        "\xB1\xB2\xB3\xB4\xB5\x82\xA9\x82\xAB\x82\xAD\x82\xAF\x82\xB1</p></body></html>");
    QVERIFY(loaded.wait(20000));
    QCOMPARE(evaluate(f.view, QStringLiteral("document.characterSet")).toString(),
             QStringLiteral("windows-1252"));
}

void TestRealPreview::previewPrintsToPdf() {
    RealPreview f;
    f.startShown();
    QSignalSpy loaded(f.view, &QWebEngineView::loadFinished);
    f.openDocument(QStringLiteral("p.html"), "<html><body><h1>Printed preview</h1></body></html>");
    QVERIFY(loaded.wait(20000));
    // Whichever way the engine prints, it reports the end.
    QSignalSpy printed(f.view, &QWebEngineView::printFinished);
    QSignalSpy printedToFile(f.view, &QWebEngineView::pdfPrintingFinished);
    const QString pdf = f.docs.path(QStringLiteral("preview.pdf"));
    f.host.expectPrinter(true, pdf);
    f.trigger("FilePrintBrowPrev");
    QTRY_VERIFY_WITH_TIMEOUT(printed.count() + printedToFile.count() == 1, 30000);
    QVERIFY(f.host.verifyDone()); // no failure message
    QVERIFY(f.docs.readBytes(QStringLiteral("preview.pdf")).startsWith("%PDF"));
    // The page's text is in the PDF.
    QVERIFY2(textOfPdf(pdf).contains(QStringLiteral("Printed preview")), "the page's text");
}

int main(int argc, char *argv[]) {
    page_editor::disableWebSandboxWhenRoot();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    page_editor::registerPreviewScheme();
    QApplication app(argc, argv);
    TestRealPreview test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_real_preview.moc"
