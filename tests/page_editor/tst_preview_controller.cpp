// The preview after its first load: changes are applied to the page in place
// where it takes them, loaded again where not, one load at a time and the
// newest change only; closing waits for the pending write.
#include "page_editor/preview/preview_controller.h"
#include "page_fixture.h"
#include "support/test_disk.h"
#include <QSignalSpy>
#include <QThread>

#include <atomic>

using editing::MessageAnswer;

class TestPreviewController : public QObject {
    Q_OBJECT
private slots:
    void changesAfterFirstLoadArePatched();
    void refusedPatchLoadsAgain();
    void oneLoadAtATimeNewestChangeOnly();
    void changeDuringFirstLoadIsPatchedOnceLoaded();
    void failedLoadIsLoadedAgain();
    void openShowsFileWithItsBytes();
    void patchGoesBeforeTheWriteLoadAfterIt();
    void closeWaitsForPendingWrite();
    void burstInOneTurnIsTakenOnce();
    void waitingChangeKeepsItsOwnText();
    void slowPageAndDiskKeepOnlyTheNewest();
    void everyWriteGoesThroughTheGuard();
};

void TestPreviewController::changesAfterFirstLoadArePatched() {
    PageFixture f;
    f.start();
    f.browser().patches = true;
    f.openDocument(QStringLiteral("a.html"), "<p>a</p>");
    f.typeSlowly(QStringLiteral("xy"));
    QCOMPARE(f.browser().navigations.size(), 1);
    QCOMPARE(f.browser().applied, (QList<QByteArray>{"x<p>a</p>", "xy<p>a</p>"}));
    QCOMPARE(f.docs.readBytes(QStringLiteral("a.html")), QByteArray("xy<p>a</p>"));
}

void TestPreviewController::refusedPatchLoadsAgain() {
    PageFixture f;
    f.start();
    f.openDocument(QStringLiteral("a.html"), "<p>a</p>");
    f.typeSlowly(QStringLiteral("x"));
    const QString path = f.docs.path(QStringLiteral("a.html"));
    QCOMPARE(f.browser().navigations, (QStringList{path, path}));
    QCOMPARE(f.browser().shownBytes, QByteArray("x<p>a</p>"));
}

void TestPreviewController::oneLoadAtATimeNewestChangeOnly() {
    PageFixture f;
    f.start();
    f.browser().asyncLoads = true;
    f.openDocument(QStringLiteral("a.html"), "a");
    // While the page loads, changes are written but not sent.
    f.typeSlowly(QStringLiteral("bcd"));
    QCOMPARE(f.docs.readBytes(QStringLiteral("a.html")), QByteArray("bcda"));
    QCOMPARE(f.browser().navigations.size(), 1);
    // Once it has loaded the newest goes, once; the page refuses patches.
    f.browser().endLoad();
    QCOMPARE(f.browser().navigations.size(), 2);
    QCOMPARE(f.browser().shownBytes, QByteArray("bcda"));
    f.typeSlowly(QStringLiteral("e"));
    f.typeSlowly(QStringLiteral("f"));
    QCOMPARE(f.browser().navigations.size(), 2);
    f.browser().endLoad();
    QCOMPARE(f.browser().navigations.size(), 3);
    QCOMPARE(f.browser().shownBytes, QByteArray("bcdefa"));
    f.browser().endLoad();
    QCOMPARE(f.browser().navigations.size(), 3);
}

void TestPreviewController::changeDuringFirstLoadIsPatchedOnceLoaded() {
    PageFixture f;
    f.start();
    f.browser().asyncLoads = true;
    f.browser().patches = true;
    f.openDocument(QStringLiteral("a.html"), "a");
    f.typeSlowly(QStringLiteral("bc"));
    QVERIFY(f.browser().applied.isEmpty());
    f.browser().endLoad();
    QCOMPARE(f.browser().applied, QList<QByteArray>{"bca"});
    QCOMPARE(f.browser().navigations.size(), 1);
}

void TestPreviewController::failedLoadIsLoadedAgain() {
    PageFixture f;
    f.start();
    f.browser().asyncLoads = true;
    f.browser().patches = true;
    f.openDocument(QStringLiteral("a.html"), "a");
    f.browser().endLoad(false);
    f.typeSlowly(QStringLiteral("b"));
    QVERIFY(f.browser().applied.isEmpty());
    QCOMPARE(f.browser().navigations.size(), 2);
}

void TestPreviewController::openShowsFileWithItsBytes() {
    // The page is given the file's own bytes, line ends and encoding as on disk.
    PageFixture f;
    f.start();
    const QByteArray sjis("<p>\x93\xFA\x96\x7B</p>\r\n<p>x</p>\n");
    f.openDocument(QStringLiteral("a.html"), sjis);
    QCOMPARE(f.browser().shownBytes, sjis);
}

void TestPreviewController::patchGoesBeforeTheWriteLoadAfterIt() {
    PageFixture f;
    f.start();
    f.openDocument(QStringLiteral("a.html"), "a");
    const TestDisk disk(slowDisk(200));
    FakeBrowser &browser = *FakeBrowser::of(f.form->WebBrowser1);
    // The page takes the change while the file is still being written.
    browser.patches = true;
    QTest::keyClicks(f.form->RichTextBox1, QStringLiteral("x"));
    QCOMPARE(browser.applied, QList<QByteArray>{"xa"});
    QCOMPARE(f.docs.TempDocumentFolder::readBytes(QStringLiteral("a.html")), QByteArray("a"));
    f.finishPreviewWrites();
    QCOMPARE(browser.applied, QList<QByteArray>{"xa"}); // not sent again once written
    // A refused patch loads the file only once it holds the change.
    browser.patches = false;
    const int loads = int(browser.navigations.size());
    QTest::keyClicks(f.form->RichTextBox1, QStringLiteral("y"));
    QCOMPARE(browser.navigations.size(), loads);
    f.finishPreviewWrites();
    QCOMPARE(browser.navigations.size(), loads + 1);
    QCOMPARE(browser.shownBytes, QByteArray("xya"));
}

void TestPreviewController::closeWaitsForPendingWrite() {
    PageFixture f;
    f.start();
    f.openDocument(QStringLiteral("a.html"), "a");
    const TestDisk disk(slowDisk(300)); // the write is still running when the window closes
    f.box().setSelText(QStringLiteral("typed "));
    f.host.expectMessage(MessageAnswer::No);
    QVERIFY(f.form->close());
    QVERIFY(f.host.verifyDone());
    // Read past the fixture, which would wait itself.
    QCOMPARE(f.docs.TempDocumentFolder::readBytes(QStringLiteral("a.html")), QByteArray("typed a"));
}

void TestPreviewController::burstInOneTurnIsTakenOnce() {
    // Keys queued up behind a slow one come in one turn of the event loop:
    // the first goes at once, the others as one change when the loop turns.
    PageFixture f;
    f.start();
    f.browser().patches = true;
    f.openDocument(QStringLiteral("a.html"), "a");
    QTest::keyClicks(f.form->RichTextBox1, QStringLiteral("bcdef"));
    QCoreApplication::processEvents();
    QCOMPARE(f.browser().applied, (QList<QByteArray>{"ba", "bcdefa"}));
    QCOMPARE(f.docs.readBytes(QStringLiteral("a.html")), QByteArray("bcdefa"));
}

void TestPreviewController::waitingChangeKeepsItsOwnText() {
    // Two edits and New in one turn: the edit still waiting goes to its own
    // file with its own text, not with the pane New emptied.
    PageFixture f;
    f.start();
    f.openDocument(QStringLiteral("a.html"), "a");
    f.box().setSelText(QStringLiteral("b"));
    f.box().setSelText(QStringLiteral("c"));
    f.host.expectMessage(MessageAnswer::Cancel); // no template, no new file
    f.trigger("FileNew");
    QVERIFY(f.host.verifyDone());
    QCOMPARE(f.docs.readBytes(QStringLiteral("a.html")), QByteArray("bca"));
}

void TestPreviewController::slowPageAndDiskKeepOnlyTheNewest() {
    PageFixture f;
    f.start();
    f.openDocument(QStringLiteral("a.html"), "a");
    FakeBrowser &browser = f.browser();
    browser.patches = true;
    browser.holdPatches = true;
    std::atomic<bool> diskFree{false};
    const TestDisk disk([&diskFree](const QString &, const auto &write) {
        while (!diskFree)
            QThread::msleep(1);
        return write();
    });
    QSignalSpy written(&f.form->preview(), &page_editor::PreviewController::changeWritten);
    // One key a turn while the first patch and the first write are held.
    for (const QChar c : QStringLiteral("bcdefg")) {
        QTest::keyClicks(f.form->RichTextBox1, QString(c));
        QCoreApplication::processEvents();
    }
    QCOMPARE(browser.applied, QList<QByteArray>{"ba"});
    // The page then gets the newest text alone, once.
    browser.endPatch();
    QCOMPARE(browser.applied, (QList<QByteArray>{"ba", "bcdefga"}));
    browser.endPatch();
    QCOMPARE(browser.applied.size(), 2);
    // The disk writes the first and the newest; until the window takes the
    // results, only the newest of them waits.
    diskFree = true;
    while (f.form->preview().writing())
        QThread::msleep(1);
    QCOMPARE(written.count(), 0);
    f.finishPreviewWrites();
    QCOMPARE(written.count(), 1);
    QCOMPARE(f.docs.readBytes(QStringLiteral("a.html")), QByteArray("bcdefga"));
}

void TestPreviewController::everyWriteGoesThroughTheGuard() {
    PageFixture f;
    f.start();
    f.openDocument(QStringLiteral("a.html"), "a");
    QStringList checked;
    const TestDisk disk([&checked](const QString &path, const auto &) {
        checked << path;
        editing::WriteResult refused;
        refused.error = QStringLiteral("refused for a full disk");
        return refused;
    });
    f.typeSlowly(QStringLiteral("b"));
    QCOMPARE(checked, QStringList{f.docs.path(QStringLiteral("a.html"))});
    // Refused: the file keeps its text, the status line says so, and the
    // preview shows the file as it is.
    QCOMPARE(f.docs.readBytes(QStringLiteral("a.html")), QByteArray("a"));
    QVERIFY(!f.previewStatus().isEmpty());
    QCOMPARE(f.browser().navigations.size(), 2);
    QVERIFY(f.browser().shownBytes.isNull());
}

QTEST_MAIN(TestPreviewController)
#include "tst_preview_controller.moc"
