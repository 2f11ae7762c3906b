// The live preview: each change writes the document file and sends the
// preview to it, unless the document is untitled, the editor is filling the
// source itself, or the refresh is switched off.
#include "page_fixture.h"
#include <QDir>
#include <QPrinter>

using editing::MessageAnswer;

namespace {
// Changes the source by keys, setText() or setSelText() and compares three results: the bytes in
// the document's file, the calls recorded by a fake browser, and the status line. Opening a
// document navigates once, so the navigation counts start from 1 wherever a document is open.
// Further tests send the browser menu commands, check the encoding handed to the browser, and
// print with printer answers queued on the host beforehand. The text here is the start of the
// status line after a failed write; the path and the reason follow it.
const QString kWriteFailedStatus = QStringLiteral("プレビュー用のファイルに書き込めません：");
}

// QTest pairs a test with its table by name: browserCommands_data() fills the rows that
// browserCommands() runs through, one call for each row. Renaming one means renaming the other.
class TestPreview : public QObject {
    Q_OBJECT
private slots:
    void changeWritesFileAndNavigates();
    void typingRefreshesOnEveryKeystroke();
    void untitledDocumentWritesNothing();
    void refreshOffWritesNothingUntilSwitchedBackOn();
    void openingRefreshesNothing();
    void failedWriteShownInStatusLine();
    void browserCommands_data();
    void browserCommands();
    void afterBackNextChangeShowsTheDocument();
    void previewReadsInDocumentEncoding();
    void charsetDeclaration_data();
    void charsetDeclaration();
    void printWithNoPageTellsUser();
    void printPreviewPrintsShownPage();
    void printPreviewCancelled();
    void printFailureReported();
};

void TestPreview::changeWritesFileAndNavigates() {
    PageFixture f;
    f.start();
    f.openDocument(QStringLiteral("a.html"), "<p>a</p>\r\n");
    const QString path = f.docs.path(QStringLiteral("a.html"));
    QCOMPARE(f.browser().navigations, QStringList{path});
    // Moves the caret to the end so that the new paragraph is appended. Left where opening puts
    // it, the text would go in at the front.
    f.box().setSelStart(int(f.box().Text().size()));
    f.box().setSelText(QStringLiteral("<p>b</p>"));
    QCOMPARE(f.docs.readBytes(QStringLiteral("a.html")), QByteArray("<p>a</p>\r\n<p>b</p>"));
    // The fake browser refuses in-place changes unless its patches flag is set, so the edit
    // appears as a second load of the same path.
    QCOMPARE(f.browser().navigations, (QStringList{path, path}));
}

void TestPreview::typingRefreshesOnEveryKeystroke() {
    PageFixture f;
    f.start();
    f.openDocument(QStringLiteral("a.html"), "");
    // Typed slowly, because keys that arrive in one turn of the event loop are merged into fewer
    // changes, and the count below would no longer be one per key.
    f.typeSlowly(QStringLiteral("ab"));
    QCOMPARE(f.box().Text(), QStringLiteral("ab"));
    QCOMPARE(f.docs.readBytes(QStringLiteral("a.html")), QByteArray("ab"));
    // One navigation for opening and one for each of the two keys.
    QCOMPARE(f.browser().navigations.size(), 3);
}

void TestPreview::untitledDocumentWritesNothing() {
    PageFixture f;
    f.start();
    // Covers both ways the source can change: keys typed by the user and text set by the program.
    QTest::keyClicks(&f.box(), QStringLiteral("<p>x</p>"));
    f.box().setText(QStringLiteral("<p>y</p>"));
    QVERIFY(f.browser().calls.isEmpty());
    QVERIFY(QDir(f.docs.path()).isEmpty());
    // Nor anywhere named after the caption.
    QVERIFY(!QFileInfo::exists(QDir::current().filePath(QStringLiteral("Pagelark 2.3"))));
}

void TestPreview::refreshOffWritesNothingUntilSwitchedBackOn() {
    PageFixture f;
    f.start();
    f.openDocument(QStringLiteral("a.html"), "old");
    f.trigger("mnuOFFAutoRefresh");
    f.box().setText(QStringLiteral("new"));
    QCOMPARE(f.docs.readBytes(QStringLiteral("a.html")), QByteArray("old"));
    // The single navigation is the one from opening; the edit has added none.
    QCOMPARE(f.browser().navigations.size(), 1);
    // The browser's refresh reloads the file as last written.
    f.trigger("OpUpdate");
    QCOMPARE(f.browser().calls.last(), QStringLiteral("Refresh"));
    // Switching it back on neither writes nor navigates; the next change does both.
    f.trigger("mnuOFFAutoRefresh");
    QCOMPARE(f.docs.readBytes(QStringLiteral("a.html")), QByteArray("old"));
    QCOMPARE(f.browser().navigations.size(), 1);
    // After setText() the caret is at the start, so "!" lands before "new". The file goes straight
    // from "old" to "!new": the text set while the refresh was off reaches the disk with this
    // change.
    f.box().setSelText(QStringLiteral("!"));
    QCOMPARE(f.docs.readBytes(QStringLiteral("a.html")), QByteArray("!new"));
    QCOMPARE(f.browser().navigations.size(), 2);
}

void TestPreview::openingRefreshesNothing() {
    // Loading the file is a change of the source, but must not write it back.
    PageFixture f;
    f.start();
    // Non-ASCII bytes and bare \n line ends: if the editor wrote the text back with other line
    // ends or in another encoding, the byte comparison would show it.
    const QByteArray bytes("<p>\xE6\x97\xA5</p>\n<p>x</p>\n");
    f.openDocument(QStringLiteral("a.html"), bytes);
    // The guard has to be down again once loading is over, or later edits would count as part of
    // the load.
    QVERIFY(!f.loadGuard());
    QCOMPARE(f.docs.readBytes(QStringLiteral("a.html")), bytes);
    QCOMPARE(f.browser().navigations.size(), 1);
}

void TestPreview::failedWriteShownInStatusLine() {
    PageFixture f;
    f.start();
    f.openDocument(QStringLiteral("sub/a.html"), "a");
    const QString path = f.docs.path(QStringLiteral("sub/a.html"));
    // Makes the following writes fail while the document stays open under its old path.
    QVERIFY(QDir(f.docs.path(QStringLiteral("sub"))).removeRecursively());
    // No box: the host fails the test on any message.
    f.typeSlowly(QStringLiteral("bc"));
    QCOMPARE(f.box().Text(), QStringLiteral("bca"));
    QCOMPARE(f.previewStatus(),
             kWriteFailedStatus + path + QStringLiteral("（フォルダーが存在しません）"));
    // One for opening and one for each key: a failed write still sends the browser to the file.
    QCOMPARE(f.browser().navigations.size(), 3); // still shown: the file as it was
    QVERIFY(QDir(f.docs.path()).mkdir(QStringLiteral("sub")));
    // The caret stands behind the typed "bc", so "d" gives "bcda". With the folder back the write
    // succeeds, and that clears the status line.
    f.box().setSelText(QStringLiteral("d"));
    QCOMPARE(f.previewStatus(), QString());
    QCOMPARE(f.docs.readBytes(QStringLiteral("sub/a.html")), QByteArray("bcda"));
    QVERIFY(f.host.verifyDone());
}

void TestPreview::browserCommands_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("call");
    QTest::newRow("back") << "OpBack"
                          << "GoBack";
    QTest::newRow("forward") << "OpForward"
                             << "GoForward";
    QTest::newRow("refresh") << "OpUpdate"
                             << "Refresh";
    QTest::newRow("stop") << "OpStop"
                          << "Stop";
}

void TestPreview::browserCommands() {
    QFETCH(QString, item);
    QFETCH(QString, call);
    PageFixture f;
    f.start();
    // The temporary byte array lives until the end of the full expression, so the pointer stays
    // valid for the whole trigger() call.
    f.trigger(item.toLatin1().constData());
    // No document is open, so nothing has navigated and the list must hold exactly this one call.
    QCOMPARE(f.browser().calls, QStringList{call});
    QCOMPARE(f.box().Text(), QStringLiteral(" "));
    QVERIFY(f.host.shown().isEmpty());
}

void TestPreview::afterBackNextChangeShowsTheDocument() {
    PageFixture f;
    f.start();
    f.openDocument(QStringLiteral("a.html"), "a");
    // Back may leave the browser on another page, so the next edit has to navigate to the
    // document's own path again.
    f.trigger("OpBack");
    f.box().setSelText(QStringLiteral("b"));
    QCOMPARE(f.browser().calls.last(),
             QStringLiteral("Navigate ") + f.docs.path(QStringLiteral("a.html")));
}

void TestPreview::previewReadsInDocumentEncoding() {
    PageFixture f;
    f.start();
    // Shift_JIS without a charset declaration: "<p>日本語のページ</p>".
    const QByteArray sjis("<p>\x93\xFA\x96\x7B\x8C\xEA\x82\xCC\x83\x79\x81\x5B\x83\x57</p>\r\n");
    f.openDocument(QStringLiteral("sjis.html"), sjis);
    // The name is taken from the box instead of being written out here; only its web label is
    // fixed, as "shift_jis". A wrong detection as UTF-8 fails on the next line and prints the
    // name.
    const QByteArray name = f.box().encoding().name;
    QVERIFY2(name != "UTF-8", name.constData());
    QCOMPARE(page_editor::webEncodingLabel(name), QByteArray("shift_jis"));
    QCOMPARE(f.browser().encodings.last(), name);
    f.box().setSelText(QStringLiteral("<p>追加</p>"));
    // The encoding is handed over again with each change and has to stay the document's own after
    // an edit.
    QCOMPARE(f.browser().encodings.last(), name);
    // A new page is UTF-8.
    f.host.expectMessage(MessageAnswer::No);
    // FileNew asks two messages and a file name here, so the answers have to be queued before it
    // is triggered.
    f.host.expectMessage(MessageAnswer::Ok);
    f.host.expectFile(f.docs.path(QStringLiteral("new.html")));
    f.trigger("FileNew");
    QCOMPARE(f.browser().encodings.last(), QByteArray("UTF-8"));
}

void TestPreview::charsetDeclaration_data() {
    QTest::addColumn<QByteArray>("page");
    QTest::addColumn<bool>("declared");
    QTest::newRow("none") << QByteArray("<html><head><title>t</title></head>") << false;
    QTest::newRow("meta charset") << QByteArray("<meta charset=\"utf-8\">") << true;
    // Tag, attribute names and the charset value are in mixed case on purpose: the search must not
    // depend on case.
    QTest::newRow("http-equiv in capitals")
        << QByteArray("<HEAD><META HTTP-EQUIV=\"Content-Type\" "
                      "CONTENT=\"text/html; charset=Shift_JIS\">")
        << true;
    // The bare word in running text is no declaration; it has to stand in a meta tag.
    QTest::newRow("the word in the text") << QByteArray("<p>charset</p>") << false;
    // The spaces move the tag to offset 1100, beyond the first 1024 bytes in which HTML expects
    // the declaration, so it counts as absent.
    QTest::newRow("beyond where the engine looks")
        << QByteArray(1100, ' ') + "<meta charset=\"utf-8\">" << false;
}

void TestPreview::charsetDeclaration() {
    QFETCH(QByteArray, page);
    QFETCH(bool, declared);
    QCOMPARE(page_editor::declaresCharset(page), declared);
}

void TestPreview::printWithNoPageTellsUser() {
    PageFixture f;
    f.start();
    // start() alone loads no page, so the print command has nothing to print and must say so
    // before any printer is asked for.
    f.host.expectMessage(MessageAnswer::Ok, [](const editing::MessageRequest &r) {
        QCOMPARE(r.text,
                 QStringLiteral("印刷するページがブラウザプレビューに表示されていません！"));
        QCOMPARE(r.buttons, editing::MessageButtons::Ok);
    });
    f.trigger("FilePrintBrowPrev");
    QVERIFY(f.host.verifyDone());
    QVERIFY(f.host.printers().isEmpty());
    QVERIFY(!f.browser().calls.contains(QStringLiteral("print")));
}

void TestPreview::printPreviewPrintsShownPage() {
    PageFixture f;
    f.start();
    f.openDocument(QStringLiteral("a.html"), "<p>a</p>");
    const QString pdf = f.docs.path(QStringLiteral("out.pdf"));
    // Accepts the printer dialog with output going to a PDF file, so no real printer is needed and
    // the path can be recognised below.
    f.host.expectPrinter(true, pdf);
    f.trigger("FilePrintBrowPrev");
    QVERIFY(f.host.verifyDone());
    QCOMPARE(f.browser().calls.last(), QStringLiteral("print"));
    // Checked before it is dereferenced: QVERIFY leaves the test on failure.
    QVERIFY(f.browser().printedOn);
    QCOMPARE(f.browser().printedOn->outputFileName(), pdf);
    QCOMPARE(f.box().Text(), QStringLiteral("<p>a</p>"));
}

void TestPreview::printPreviewCancelled() {
    PageFixture f;
    f.start();
    f.openDocument(QStringLiteral("a.html"), "<p>a</p>");
    // False plays a cancelled printer dialog; the page must then not be printed, and no message is
    // expected.
    f.host.expectPrinter(false);
    f.trigger("FilePrintBrowPrev");
    QVERIFY(f.host.verifyDone());
    QVERIFY(!f.browser().calls.contains(QStringLiteral("print")));
}

void TestPreview::printFailureReported() {
    PageFixture f;
    f.start();
    f.openDocument(QStringLiteral("a.html"), "<p>a</p>");
    // The fake still records the print call but reports failure, which is why the count at the end
    // is 2 and not 1.
    f.browser().printSucceeds = false;
    f.host.expectPrinter(true, f.docs.path(QStringLiteral("out.pdf")));
    f.host.expectMessage(MessageAnswer::Ok, [](const editing::MessageRequest &r) {
        QCOMPARE(r.text, QStringLiteral("ブラウザプレビューの印刷に失敗しました！"));
    });
    f.trigger("FilePrintBrowPrev");
    QVERIFY(f.host.verifyDone());
    // A second print runs again: the failed one is over.
    f.browser().printSucceeds = true;
    f.host.expectPrinter(true, f.docs.path(QStringLiteral("out2.pdf")));
    f.trigger("FilePrintBrowPrev");
    QVERIFY(f.host.verifyDone());
    QCOMPARE(f.browser().calls.count(QStringLiteral("print")), 2);
}

QTEST_MAIN(TestPreview)
#include "tst_preview.moc"
