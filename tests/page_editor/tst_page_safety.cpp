// Pagelark and the user's files: a page changed by another program is not
// written over without an answer, text not on disk survives a crash, a page
// can go back to how it was opened, and failed writes say why.
#include "editing/disk/state_folder.h"
#include "editing/session/external_changes.h"
#include "page_editor/preview/preview_controller.h"
#include "page_fixture.h"
#include "support/test_disk.h"
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QScrollBar>
#include <QStatusBar>
#include <QThread>

#include <sys/stat.h>

using editing::MessageAnswer;
using editing::MessageButtons;

// Lets the data tables hold an answer in a column and QFETCH take it out again.
Q_DECLARE_METATYPE(editing::MessageAnswer)

namespace {

const QString kChanged = QStringLiteral("このファイルは他のプログラムによって変更されています。");
// The first line of the question that offers a recovery file back.
QString offerLine(const QString &document) {
    // The document is named differently by its callers: a plain phrase for untitled text, the file
    // name in quotation brackets for a page.
    return QStringLiteral("前回、%1の保存されていない編集内容があります。復元しますか？")
        .arg(document);
}
const QString kWriteFailedStatus = QStringLiteral("プレビュー用のファイルに書き込めません：");
// Ends in CR LF, while the text box holds bare line feeds. That is why the tests compare the box
// with "\n" and the file with these bytes.
const QByteArray kMine = "<p>mine</p>\r\n";
// Differs from kMine in length as well as in content, so the two can be told apart even by size.
const QByteArray kTheirs = "<p>theirs, longer</p>\r\n";

// Scripts the three-way question about a changed file: reload it, overwrite it, or cancel and keep
// both. The expected name is worked out from the detail itself, so the check suits whichever page
// the calling test has open.
void expectChangedQuestion(ScriptedDialogHost &host, MessageAnswer answer) {
    host.expectMessage(answer, [](const editing::MessageRequest &r) {
        // Named, with the full path in the details.
        QVERIFY(QFileInfo(r.detail).isAbsolute());
        QCOMPARE(r.text, QFileInfo(r.detail).fileName() + u'\n' + kChanged);
        QCOMPARE(r.buttons, MessageButtons::ReloadOverwriteCancel);
        QCOMPARE(r.icon, editing::MessageIcon::Question);
    });
}

QString recoveryFolder() {
    return editing::stateFolder(QStringLiteral("recovery"));
}

// Lists the recovery files by their suffix alone, whichever process left them.
QStringList recoveryFiles() {
    return QDir(recoveryFolder()).entryList({QStringLiteral("*.recovery")}, QDir::Files);
}

// Gives the permission bits without the file type, and 0 if the path cannot be read, which matches
// none of the modes expected here. lstat looks at the entry itself and does not follow a link.
mode_t modeOf(const QString &path) {
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// The program's recovery file as a process that has died would leave it.
void leaveAsCrashed() {
    // The recovery file is written some time after the typing, hence the wait. The new name is no
    // longer that of the running program, so closing the window leaves the file alone and the next
    // start treats it as another process's. Callers therefore use this before they destroy the
    // form.
    QTRY_COMPARE_WITH_TIMEOUT(recoveryFiles().size(), 1, 4000);
    const QDir dir(recoveryFolder());
    QVERIFY(QFile::rename(dir.filePath(recoveryFiles().first()),
                          dir.filePath(QStringLiteral("1-deadbeef.recovery"))));
}

} // namespace

// Tests that simulate another program write through f.docs behind the window's back. Any question
// the host has not been told to expect fails the test, so "asks nothing" needs no check beyond
// verifyDone().
class TestPageSafety : public QObject {
    Q_OBJECT
private slots:
    void changedElsewhereBeforePreviewWrite_data();
    void changedElsewhereBeforePreviewWrite();
    void keptBothWritesNothingUntilSave();
    void writesInStepLeaveAnEmptyStatusLineAlone();
    void activeAgainAsksWithoutTyping();
    void reloadKeepsTheCaretLineAndTheView_data();
    void reloadKeepsTheCaretLineAndTheView();
    void notAskedWhileModalDialogOpen();
    void watchedFileAsksWithoutTyping();
    void ownWritesAskNothing();
    void ownWritesStillRunningAskNothing();
    void deletedElsewhereWrittenAgain();
    void revertRestoresPageAsOpened();
    void revertAnsweredNoChangesNothing();
    void revertGoesBackToLastSave();
    void revertIsNotUndoneByAPendingPreviewWrite();
    void undoOfReloadOrRevertKeepsLineEnds_data();
    void undoOfReloadOrRevertKeepsLineEnds();
    void untitledTextRecovered();
    void openPageRecoveredWithItsEncoding();
    void recoveryAnsweredNoDeletesIt();
    void normalCloseRemovesRecoveryAndLockFiles();
    void copiesOfAPrivatePageArePrivate();
    void restoredPageAsksBeforeWritingOverAChangedFile();
    void binaryPageSavedUnchangedKeepsBytes();
    void failedWriteNamesReason_data();
    void failedWriteNamesReason();
    void failedOverwriteSaysWhy();
    void reloadAtSaveLeavesNothingUnsaved();
    void settingsMessageNamesReason();
};

// The rows give the box's text and the file's bytes after each answer. The typed X survives in the
// window unless the file is reloaded, and it reaches the disk only with overwrite.
void TestPageSafety::changedElsewhereBeforePreviewWrite_data() {
    QTest::addColumn<MessageAnswer>("answer");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("file");
    // The box turns CR LF into LF, so the carriage returns are taken out of the expected text.
    QTest::newRow("reload") << MessageAnswer::Reload << QString::fromUtf8(kTheirs).remove(u'\r')
                            << kTheirs;
    QTest::newRow("overwrite") << MessageAnswer::Overwrite << QStringLiteral("X<p>mine</p>\n")
                               << QByteArray("X") + kMine;
    QTest::newRow("cancel") << MessageAnswer::Cancel << QStringLiteral("X<p>mine</p>\n") << kTheirs;
}

void TestPageSafety::changedElsewhereBeforePreviewWrite() {
    QFETCH(MessageAnswer, answer);
    QFETCH(QString, text);
    QFETCH(QByteArray, file);
    PageFixture f;
    f.start();
    f.openDocument(QStringLiteral("a.html"), kMine);
    QVERIFY(f.docs.writeBytes(QStringLiteral("a.html"), kTheirs));
    // The keystroke starts a preview write, and that write finds the file changed since it was
    // opened.
    f.box().setSelText(QStringLiteral("X"));
    // Nothing written over; the question comes right after the keystroke.
    QCOMPARE(f.docs.readBytes(QStringLiteral("a.html")), kTheirs);
    // Scripted after the typing, which works only because the question comes from the event loop.
    // Raised inside the keystroke, it would find the host without an answer.
    expectChangedQuestion(f.host, answer);
    QTRY_VERIFY(f.host.pending() == 0);
    QVERIFY(f.host.verifyDone());
    QCOMPARE(f.box().Text(), text);
    QCOMPARE(f.docs.readBytes(QStringLiteral("a.html")), file);
    if (answer == MessageAnswer::Reload) {
        // Undo brings the window's text back (and the preview writes it).
        f.box().undo();
        QCOMPARE(f.box().Text(), QStringLiteral("X<p>mine</p>\n"));
        QCOMPARE(f.docs.readBytes(QStringLiteral("a.html")), QByteArray("X") + kMine);
    }
}

// Cancel means that both versions are kept: the window's text stays, the file stays, and automatic
// writes stop until the user saves.
void TestPageSafety::keptBothWritesNothingUntilSave() {
    PageFixture f;
    f.start();
    f.openDocument(QStringLiteral("a.html"), kMine);
    QVERIFY(f.docs.writeBytes(QStringLiteral("a.html"), kTheirs));
    f.box().setSelText(QStringLiteral("X"));
    expectChangedQuestion(f.host, MessageAnswer::Cancel);
    QTRY_VERIFY(f.host.pending() == 0);
    // The status line has to name the page and say that it is not written automatically, as this
    // is the lasting sign that typing no longer reaches the disk.
    QVERIFY(f.previewStatus().contains(f.docs.path(QStringLiteral("a.html"))));
    QVERIFY(f.previewStatus().contains(QStringLiteral("自動では書き込みません")));
    // More typing writes nothing and asks nothing.
    f.box().setSelText(QStringLiteral("Y"));
    // Leaves time for a late write or question, either of which would fail the test.
    QTest::qWait(50);
    QCOMPARE(f.docs.readBytes(QStringLiteral("a.html")), kTheirs);
    // Save asks again; overwriting ends it.
    expectChangedQuestion(f.host, MessageAnswer::Overwrite);
    f.trigger("mnuSave");
    QVERIFY(f.host.verifyDone());
    QCOMPARE(f.docs.readBytes(QStringLiteral("a.html")), QByteArray("XY") + kMine);
    QCOMPARE(f.previewStatus(), QString());
    // Overwriting brings window and file back in step, so from here on keystrokes are written
    // again without a question.
    f.box().setSelText(QStringLiteral("Z"));
    QCOMPARE(f.docs.readBytes(QStringLiteral("a.html")), QByteArray("XYZ") + kMine);
}

namespace {

// Counts the paints of a widget and its children.
struct PaintCount : QObject {
    int paints = 0;
    // Adds one for a paint event and nothing for others. Returning false passes the event on, so
    // the widgets still paint as usual.
    bool eventFilter(QObject *, QEvent *event) override {
        paints += event->type() == QEvent::Paint;
        return false;
    }
};

} // namespace

// Each write that succeeds tells the status line; when it is empty already
// it is not laid out and painted again after every keystroke.
void TestPageSafety::writesInStepLeaveAnEmptyStatusLineAlone() {
    PageFixture f;
    f.start();
    f.showSized(900, 600);
    f.openDocument(QStringLiteral("a.html"), kMine);
    // One key first, with its events processed, so that paints left over from showing and opening
    // are done before counting starts.
    f.typeSlowly(QStringLiteral("a"));
    QCoreApplication::processEvents();
    QCOMPARE(f.previewStatus(), QString());
    PaintCount count;
    QStatusBar *bar = f.form->statusBar();
    bar->installEventFilter(&count);
    // The status text may be drawn by a child widget, whose paints do not pass through the bar's
    // own filter.
    for (QWidget *child : bar->findChildren<QWidget *>())
        child->installEventFilter(&count);
    f.typeSlowly(QStringLiteral("bcd"));
    QCoreApplication::processEvents();
    // Shows that the three keys were written, so a count of zero cannot come from writes that
    // never happened.
    QCOMPARE(f.docs.readBytes(QStringLiteral("a.html")), QByteArray("abcd") + kMine);
    QCOMPARE(count.paints, 0);
}

// The file changes while the window is idle; coming back to the window is enough to raise the
// question.
void TestPageSafety::activeAgainAsksWithoutTyping() {
    PageFixture f;
    f.start();
    f.openDocument(QStringLiteral("a.html"), kMine);
    QVERIFY(f.docs.writeBytes(QStringLiteral("a.html"), kTheirs));
    expectChangedQuestion(f.host, MessageAnswer::Reload);
    // Sent by hand, because a test run cannot rely on the window system to activate the window.
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(f.form.get(), &activate);
    QTRY_VERIFY(f.host.pending() == 0);
    QVERIFY(f.host.verifyDone());
    QCOMPARE(f.box().Text(), QString::fromUtf8(kTheirs).remove(u'\r'));
    QCOMPARE(f.docs.readBytes(QStringLiteral("a.html")), kTheirs);
}

// Lines "line 0" ... of a page; the other program changes the first one.
QByteArray numberedLines(int count, const QByteArray &first) {
    QByteArray page = first + "\r\n";
    for (int i = 1; i < count; ++i)
        page += "<p>line " + QByteArray::number(i) + "</p>\r\n";
    return page;
}

// The box counts lines from 1, the tests from 0.
int shownFirstLine(const editing::RichTextBox &box) {
    return box.lineNumberOfBlock(box.firstShownBlock()) - 1;
}

void TestPageSafety::reloadKeepsTheCaretLineAndTheView_data() {
    QTest::addColumn<int>("theirLines");
    QTest::addColumn<int>("caretLine");   // after the reload
    QTest::addColumn<int>("caretColumn"); // -1: the line's end
    QTest::addColumn<int>("firstLine");   // -1: as far down as the view goes
    QTest::newRow("the lines are still there") << 300 << 150 << 6 << 120;
    // Its last line is the empty one after the last line break.
    QTest::newRow("the file is shorter now") << 100 << 100 << 6 << -1;
    QTest::newRow("the caret's line is shorter now") << 300 << 150 << 6 << 120;
}

// A reload replaces the whole text, which by itself would lose the caret's place and the scroll
// position. The test requires both to be put back by line number, as close as the new text allows.
void TestPageSafety::reloadKeepsTheCaretLineAndTheView() {
    QFETCH(int, theirLines);
    QFETCH(int, caretLine);
    QFETCH(int, caretColumn);
    QFETCH(int, firstLine);
    PageFixture f;
    f.start();
    f.showSized(800, 600);
    const QByteArray mine = numberedLines(300, "<p>mine</p>");
    f.openDocument(QStringLiteral("a.html"), mine);
    editing::RichTextBox &box = f.box();
    const int lineStart = int(box.Text().indexOf(QStringLiteral("<p>line 150<")));
    box.setSelStart(lineStart + 6);
    // Scrolled after the caret is set, because moving the caret may scroll the view itself.
    box.verticalScrollBar()->setValue(120);
    QCOMPARE(shownFirstLine(box), 120);

    QByteArray theirs = numberedLines(theirLines, "<p>theirs</p>");
    // Just the third row shortens the line to "<p>", 3 characters, so the caret's column 6 becomes
    // min(6, 3) = 3.
    if (QByteArray(QTest::currentDataTag()).contains("caret's line"))
        theirs.replace("<p>line 150</p>", "<p>");
    QVERIFY(f.docs.writeBytes(QStringLiteral("a.html"), theirs));
    expectChangedQuestion(f.host, MessageAnswer::Reload);
    // Asks within the call itself, so no waiting is needed before the checks.
    f.form->checkFileOnDisk();
    QVERIFY(f.host.verifyDone());
    QCOMPARE(box.Text(), QString::fromUtf8(theirs).remove(u'\r'));
    const QString text = box.Text();
    const int caret = box.SelStart();
    QCOMPARE(box.SelLength(), 0);
    QCOMPARE(int(text.left(caret).count(u'\n')), caretLine);
    // The line begins right after the last line break before the caret. On the empty last line
    // that break is the character just before the caret, which gives column 0.
    const int column = caret - int(text.lastIndexOf(u'\n', caret - 1) + 1);
    const int lineLength = int(text.section(u'\n', caretLine, caretLine).size());
    QCOMPARE(column, std::min(caretColumn, lineLength));
    QCOMPARE(shownFirstLine(box), firstLine >= 0 ? firstLine : box.verticalScrollBar()->maximum());
    // Guards against a view that jumped to the top, which the maximum in the second row would hide
    // if the text did not scroll at all.
    QVERIFY(shownFirstLine(box) > 0);
    // One undo step brings the window's text back.
    box.undo();
    QCOMPARE(box.Text(), QString::fromUtf8(mine).remove(u'\r'));
}

// A second question must not come up over an open dialog, yet the change must not be forgotten
// either: the same check asks as soon as the dialog is gone.
void TestPageSafety::notAskedWhileModalDialogOpen() {
    PageFixture f;
    f.start();
    f.openDocument(QStringLiteral("a.html"), kMine);
    QVERIFY(f.docs.writeBytes(QStringLiteral("a.html"), kTheirs));
    {
        QDialog modal(f.form.get());
        modal.setModal(true);
        modal.show();
        // Waits until Qt really counts the dialog as modal; an earlier check would test nothing.
        QTRY_VERIFY(QApplication::activeModalWidget() == &modal);
        f.form->checkFileOnDisk(); // the host fails the test on any question
        QTest::qWait(20);
    }
    expectChangedQuestion(f.host, MessageAnswer::Cancel);
    f.form->checkFileOnDisk();
    QVERIFY(f.host.verifyDone());
}

void TestPageSafety::watchedFileAsksWithoutTyping() {
    PageFixture f;
    f.start();
    f.openDocument(QStringLiteral("a.html"), kMine);
    // Scripted before the write, as the watcher may report at any moment after it.
    expectChangedQuestion(f.host, MessageAnswer::Cancel);
    QFile other(f.docs.path(QStringLiteral("a.html")));
    // Appending and closing changes the file in place. Neither a key nor an activation follows, so
    // the question can only come from watching the file.
    QVERIFY(other.open(QIODevice::Append) && other.write("<p>more</p>\r\n") > 0);
    other.close();
    QTRY_VERIFY_WITH_TIMEOUT(f.host.pending() == 0, 5000);
    QVERIFY(f.host.verifyDone());
}

void TestPageSafety::ownWritesAskNothing() {
    PageFixture f;
    f.start();
    f.openDocument(QStringLiteral("a.html"), kMine);
    // The program's own writes change the file too, and the watcher reports them like any other,
    // so each must be recognised as its own and not taken for another program's.
    for (const QString &key : {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}) {
        QTest::keyClicks(&f.box(), key);
        QTest::qWait(30); // the watcher reports our own writes
    }
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(f.form.get(), &activate);
    // Time for a late report to raise a question before the final check.
    QTest::qWait(30);
    QCOMPARE(f.docs.readBytes(QStringLiteral("a.html")), QByteArray("abc") + kMine);
    QVERIFY(f.host.verifyDone());
}

// Keys come faster than the writes beside the GUI thread report back, and the
// window is activated between them: the file on disk is then newer than what
// the window last heard of, and still no change of another program.
void TestPageSafety::ownWritesStillRunningAskNothing() {
    PageFixture f;
    f.start();
    f.openDocument(QStringLiteral("a.html"), kMine);
    // Each round types, activates the window and checks the file at once, without returning to the
    // event loop in between, so a write's result may still be outstanding when the file is looked
    // at.
    for (int i = 0; i < 20; ++i) {
        f.box().setSelText(QStringLiteral("x"));
        QEvent activate(QEvent::WindowActivate);
        QCoreApplication::sendEvent(f.form.get(), &activate);
        f.form->checkFileOnDisk();
    }
    QTest::qWait(50);
    // All twenty characters are on disk, so the checks in between have not stopped or dropped a
    // write.
    QCOMPARE(f.docs.readBytes(QStringLiteral("a.html")), QByteArray(20, 'x') + kMine);
    QVERIFY(f.host.verifyDone());
}

// A missing file holds nothing that could be overwritten, so there is a note in the status line
// instead of a question. The next keystroke creates the file again and clears the note.
void TestPageSafety::deletedElsewhereWrittenAgain() {
    PageFixture f;
    f.start();
    f.openDocument(QStringLiteral("a.html"), kMine);
    QVERIFY(QFile::remove(f.docs.path(QStringLiteral("a.html"))));
    f.form->checkFileOnDisk();
    QVERIFY(f.previewStatus().contains(QStringLiteral("削除されました")));
    f.box().setSelText(QStringLiteral("X"));
    QCOMPARE(f.docs.readBytes(QStringLiteral("a.html")), QByteArray("X") + kMine);
    QCOMPARE(f.previewStatus(), QString());
    QVERIFY(f.host.verifyDone());
}

void TestPageSafety::revertRestoresPageAsOpened() {
    PageFixture f;
    f.start();
    QVERIFY(!f.action("FileRevert")->isEnabled()); // nothing opened yet
    // Mixes CR LF, LF and CR and ends without a line break. The box shows all of them as LF, so
    // the exact bytes cannot be rebuilt from its text with one line-end style.
    const QByteArray opened("one\r\ntwo\nthree\rfour");
    f.openDocument(QStringLiteral("a.html"), opened);
    QVERIFY(f.action("FileRevert")->isEnabled());
    f.box().setSelText(QStringLiteral("edit "));
    f.box().setSelStart(int(f.box().Text().size()));
    f.box().setSelText(QStringLiteral("\nnew line"));
    QVERIFY(f.docs.readBytes(QStringLiteral("a.html")) != opened);
    // Taken after the edits, so the one navigation expected later is the revert's own.
    const int navigations = int(f.browser().navigations.size());
    f.host.expectMessage(MessageAnswer::Yes, [](const editing::MessageRequest &r) {
        QCOMPARE(r.buttons, MessageButtons::YesNo);
        QCOMPARE(r.icon, editing::MessageIcon::Question);
    });
    f.trigger("FileRevert");
    QVERIFY(f.host.verifyDone());
    // Compared byte for byte: the file must be exactly as opened, line ends included.
    QCOMPARE(f.docs.readBytes(QStringLiteral("a.html")), opened);
    QCOMPARE(f.box().Text(), QStringLiteral("one\ntwo\nthree\nfour"));
    QCOMPARE(f.browser().navigations.size(), navigations + 1);
    // Undo brings the edits back.
    f.box().undo();
    // The revert is a single undo step, so both separate edits come back at once.
    QCOMPARE(f.box().Text(), QStringLiteral("edit one\ntwo\nthree\nfour\nnew line"));
}

// Compares file and text after a declined question; the x was already written by the preview and
// has to stay in both.
void TestPageSafety::revertAnsweredNoChangesNothing() {
    PageFixture f;
    f.start();
    f.openDocument(QStringLiteral("a.html"), "<p>a</p>");
    f.box().setSelText(QStringLiteral("x"));
    f.host.expectMessage(MessageAnswer::No);
    f.trigger("FileRevert");
    QVERIFY(f.host.verifyDone());
    QCOMPARE(f.docs.readBytes(QStringLiteral("a.html")), QByteArray("x<p>a</p>"));
    QCOMPARE(f.box().Text(), QStringLiteral("x<p>a</p>"));
}

// A save moves the point that Revert goes back to, so the page as first opened is no longer the
// target.
void TestPageSafety::revertGoesBackToLastSave() {
    PageFixture f;
    f.start();
    f.openDocument(QStringLiteral("a.html"), "<p>a</p>");
    f.box().setSelText(QStringLiteral("saved "));
    f.trigger("mnuSave");
    // The caret stands after the earlier insertion, so before the revert the page reads "saved
    // later <p>a</p>".
    f.box().setSelText(QStringLiteral("later "));
    f.host.expectMessage(MessageAnswer::Yes);
    f.trigger("FileRevert");
    QVERIFY(f.host.verifyDone());
    QCOMPARE(f.docs.readBytes(QStringLiteral("a.html")), QByteArray("saved <p>a</p>"));
}

// The revert and an older write compete for the same file. If that write finished last, the typed
// text would be back on disk while the window shows the page as opened.
void TestPageSafety::revertIsNotUndoneByAPendingPreviewWrite() {
    PageFixture f;
    f.start();
    f.openDocument(QStringLiteral("a.html"), "<p>a</p>");
    // A slow disk: the write of what was typed last is still running at the revert.
    const TestDisk disk(slowDisk(300));
    f.box().setSelText(QStringLiteral("later "));
    f.host.expectMessage(MessageAnswer::Yes);
    f.trigger("FileRevert");
    QVERIFY(f.host.verifyDone());
    QCOMPARE(f.docs.readBytes(QStringLiteral("a.html")), QByteArray("<p>a</p>"));
    QCOMPARE(f.box().Text(), QStringLiteral("<p>a</p>"));
}

// Each direction is tried with and without a line of 7000 characters, placed first for the reload
// and last for the revert.
void TestPageSafety::undoOfReloadOrRevertKeepsLineEnds_data() {
    QTest::addColumn<bool>("reload");
    QTest::addColumn<QByteArray>("page");
    // Main style CR LF with LF, CR and separator lines; theirs: main style LF.
    const QByteArray mine("<p>a</p>\r\n<p>b</p>\n<p>c</p>\r<p>d</p>\xE2\x80\xA8<p>e</p>\r\n");
    const QByteArray longLine(7000, 'w');
    QTest::newRow("reload") << true << mine;
    QTest::newRow("reload, long line") << true << QByteArray(longLine + "\n" + mine);
    QTest::newRow("revert") << false << mine;
    QTest::newRow("revert, long line") << false << QByteArray(mine + longLine + "\r");
}

// The page before the reload or the revert comes back byte for byte with
// Ctrl+Z (the preview's write has it), and the other one with Ctrl+Y.
void TestPageSafety::undoOfReloadOrRevertKeepsLineEnds() {
    // Reload and revert share one check: the file alternates between the bytes before and after,
    // and the text box has to remember the line ends of both.
    QFETCH(bool, reload);
    QFETCH(QByteArray, page);
    const QByteArray theirs("<p>x</p>\n<p>y</p>\r\n<p>z</p>\n");
    PageFixture f;
    f.start();
    f.openDocument(QStringLiteral("a.html"), page);
    // The caret is at the start of a page just opened, so the X comes before all of its bytes.
    const QByteArray before = QByteArray("X") + page;
    const QByteArray after = reload ? theirs : page;
    if (reload) {
        // Written before the X is typed, so the edited page never reaches the disk on this path
        // and its first write comes from the undo below.
        QVERIFY(f.docs.writeBytes(QStringLiteral("a.html"), theirs));
        f.box().setSelText(QStringLiteral("X"));
        expectChangedQuestion(f.host, MessageAnswer::Reload);
        QTRY_VERIFY(f.host.pending() == 0);
    } else {
        f.box().setSelText(QStringLiteral("X"));
        // On this path the X is written at once, and the revert then has to replace it.
        QCOMPARE(f.docs.readBytes(QStringLiteral("a.html")), before);
        f.host.expectMessage(MessageAnswer::Yes);
        f.trigger("FileRevert");
    }
    QVERIFY(f.host.verifyDone());
    QCOMPARE(f.docs.readBytes(QStringLiteral("a.html")), after);
    // Undo and redo change the text, and the preview writes the result, so the file shows which
    // line ends the box has restored.
    f.trigger("EditUndo");
    QCOMPARE(f.docs.readBytes(QStringLiteral("a.html")), before);
    f.trigger("EditRedo");
    QCOMPARE(f.docs.readBytes(QStringLiteral("a.html")), after);
    // A second undo shows that the redo, too, left the older line ends intact.
    f.trigger("EditUndo");
    QCOMPARE(f.docs.readBytes(QStringLiteral("a.html")), before);
}

// Goes through a whole crash: text is typed, its recovery file is left behind, the form is
// destroyed, and a new one offers the text back.
void TestPageSafety::untitledTextRecovered() {
    PageFixture f;
    f.start();
    f.box().setText(QStringLiteral("<p>draft</p>\n"));
    leaveAsCrashed();
    f.form.reset();
    f.start();
    f.host.expectMessage(MessageAnswer::Yes, [](const editing::MessageRequest &r) {
        QCOMPARE(r.text.section(u'\n', 0, 0), offerLine(QStringLiteral("無題の文書")));
        // The size is in characters with the line break counted: 3 for <p>, 5 for draft, 4 for
        // </p> and 1 for the break make 13.
        QVERIFY2(r.text.contains(QStringLiteral("\n大きさ：13 文字\n")), qPrintable(r.text));
        QVERIFY2(!r.text.contains(QStringLiteral("ファイル：")), qPrintable(r.text));
        QCOMPARE(r.buttons, MessageButtons::YesNo);
    });
    // Starting the window does not offer anything by itself; the offer is a separate call, made
    // here once its answer has been scripted.
    f.form->offerRecovery();
    QVERIFY(f.host.verifyDone());
    QCOMPARE(f.box().Text(), QStringLiteral("<p>draft</p>\n"));
    QVERIFY(f.form->isUntitled());
    // The restored text is this run's now: its own recovery file, nothing left of the old.
    QCOMPARE(recoveryFiles().size(), 1);
    QVERIFY(!recoveryFiles().contains(QStringLiteral("1-deadbeef.recovery")));
}

void TestPageSafety::openPageRecoveredWithItsEncoding() {
    PageFixture f;
    f.start();
    // The page mixes CR LF and LF, so the recovery has to carry its line ends as well as its
    // encoding.
    const QByteArray sjis("<p>\x93\xfa\x96\x7b\x8c\xea</p>\r\n<p>b</p>\n"); // 日本語, mixed ends
    f.openDocument(QStringLiteral("a.html"), sjis);
    QCOMPARE(f.box().encoding().name, QByteArray("CP932"));
    // With automatic writes off the typed text stays out of the file, which leaves the recovery
    // file as its only copy on disk.
    f.trigger("mnuOFFAutoRefresh");
    f.box().setSelText(QStringLiteral("<!-- typed -->"));
    leaveAsCrashed();
    f.form.reset();
    f.start();
    f.host.expectMessage(MessageAnswer::Yes, [&](const editing::MessageRequest &r) {
        QCOMPARE(r.text.section(u'\n', 0, 0), offerLine(QStringLiteral("「a.html」")));
        // For a page with a file, the third line of the question gives the full path; the first
        // holds just the name.
        QCOMPARE(r.text.section(u'\n', 2, 2),
                 QStringLiteral("ファイル：") + f.docs.path(QStringLiteral("a.html")));
    });
    f.form->offerRecovery();
    QVERIFY(f.host.verifyDone());
    QCOMPARE(f.form->documentPath(), f.docs.path(QStringLiteral("a.html")));
    QCOMPARE(f.box().encoding().name, QByteArray("CP932"));
    QCOMPARE(f.docs.readBytes(QStringLiteral("a.html")), sjis); // not written by restoring
    f.trigger("mnuSave");
    // The save after the recovery puts out the original bytes behind the typed text, so neither
    // the encoding nor the line ends fell back to a default.
    QCOMPARE(f.docs.readBytes(QStringLiteral("a.html")), QByteArray("<!-- typed -->") + sjis);
}

// Declining is final: the recovery file is deleted, the window keeps its starting content, and a
// second offer finds nothing to ask about.
void TestPageSafety::recoveryAnsweredNoDeletesIt() {
    PageFixture f;
    f.start();
    f.box().setText(QStringLiteral("<p>draft</p>"));
    leaveAsCrashed();
    f.form.reset();
    f.start();
    f.host.expectMessage(MessageAnswer::No);
    f.form->offerRecovery();
    QVERIFY(f.host.verifyDone());
    QVERIFY(recoveryFiles().isEmpty());
    QCOMPARE(f.box().Text(), QStringLiteral(" ")); // the designed content
    f.form->offerRecovery();                       // asked once only
    QVERIFY(f.host.verifyDone());
}

void TestPageSafety::normalCloseRemovesRecoveryAndLockFiles() {
    PageFixture f;
    f.start();
    f.box().setText(QStringLiteral("<p>draft</p>"));
    QTRY_COMPARE_WITH_TIMEOUT(recoveryFiles().size(), 1, 4000);
    // The lock file is named after the running program's own owner name, and its presence is
    // checked first so that its absence after the close means something.
    const QString lock = editing::stateOwner() + QStringLiteral(".lock");
    const QDir locks(editing::stateFolder(QStringLiteral("locks")));
    QCOMPARE(locks.entryList(QDir::Files | QDir::Hidden), QStringList{lock});
    // No lets the close go on without saving. The text is then given up on purpose, so its
    // recovery file has to go with it.
    f.host.expectMessage(MessageAnswer::No);
    QVERIFY(f.form->close());
    QVERIFY(recoveryFiles().isEmpty());
    QCOMPARE(locks.entryList(QDir::Files | QDir::Hidden), QStringList());
}

// A page only its owner may read keeps its copies in the state folder as private.
void TestPageSafety::copiesOfAPrivatePageArePrivate() {
    ::umask(022); // as most users have it: new files 0644, new folders 0755
    // The fixture comes after the umask, so the state folders are created under it and do not get
    // their private mode from a stricter one.
    PageFixture f;
    f.start();
    f.openDocument(QStringLiteral("a.html"), "<p>private</p>\n");
    QVERIFY(QFile::setPermissions(f.docs.path(QStringLiteral("a.html")),
                                  QFile::ReadOwner | QFile::WriteOwner));
    // Typed while automatic writes are on, because the first write is what makes the copy in
    // originals. The refresh is switched off only afterwards, which gives the second text a
    // recovery file.
    f.typeSlowly(QStringLiteral("x")); // the page as opened is copied aside
    f.trigger("mnuOFFAutoRefresh");
    f.typeSlowly(QStringLiteral("y")); // not on disk: a recovery file
    QTRY_COMPARE_WITH_TIMEOUT(recoveryFiles().size(), 1, 4000);
    for (const char *name : {"originals", "recovery"}) {
        const QString folder = editing::stateFolder(QString::fromLatin1(name));
        QCOMPARE(modeOf(folder), mode_t(0700));
        // Hidden files are listed too, so a temporary copy left behind would break the count of
        // one.
        const QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden);
        QCOMPARE(files.size(), 1);
        QCOMPARE(modeOf(folder + u'/' + files.first()), mode_t(0600));
    }
}

// The recovered text was typed over the file as it was then: a file changed
// since is not written over without the question.
void TestPageSafety::restoredPageAsksBeforeWritingOverAChangedFile() {
    // The recovery has to remember which state of the file it was based on; comparing only with
    // the file as found at the restart would miss the change.
    PageFixture f;
    f.start();
    f.openDocument(QStringLiteral("a.html"), kMine);
    f.trigger("mnuOFFAutoRefresh");
    f.box().setSelText(QStringLiteral("<!-- typed -->"));
    leaveAsCrashed();
    f.form.reset();
    // Written after the form is gone and before the next start, when no window can notice it.
    QVERIFY(f.docs.writeBytes(QStringLiteral("a.html"), kTheirs)); // edited elsewhere meanwhile
    f.start();
    // The refresh switched off before the kill was kept; on again, typing writes.
    QVERIFY(f.form->autoRefreshOff());
    // The command toggles: it switched the refresh off before the crash and switches it on again
    // here.
    f.trigger("mnuOFFAutoRefresh");
    f.host.expectMessage(MessageAnswer::Yes);
    f.form->offerRecovery();
    QVERIFY(f.host.verifyDone());
    QCOMPARE(f.box().Text(), QStringLiteral("<!-- typed --><p>mine</p>\n"));
    // The recovery itself goes through without this question; the first key after it starts a
    // write, and that write has to ask.
    expectChangedQuestion(f.host, MessageAnswer::Cancel);
    f.typeSlowly(QStringLiteral("z"));
    QTRY_VERIFY(f.host.pending() == 0);
    QVERIFY(f.host.verifyDone());
    QCOMPARE(f.docs.readBytes(QStringLiteral("a.html")), kTheirs);
}

// A page that was not edited must be saved with its exact bytes, whatever they are, so decoding
// followed by encoding must lose nothing.
void TestPageSafety::binaryPageSavedUnchangedKeepsBytes() {
    PageFixture f;
    f.start();
    QByteArray bytes;
    // 37 is odd and so shares no factor with 256, which means that each run of 256 steps meets
    // every byte value once; 512 steps give each of them twice.
    for (int i = 0; i < 512; ++i)
        bytes += char((i * 37) % 256);
    // Line ends in awkward sequences and a zero byte. The length is given because the constructor
    // would otherwise stop at that zero.
    bytes += QByteArray("\r\r\n\n\r\0x\r", 8);
    f.openDocument(QStringLiteral("data.bin"), bytes);
    f.trigger("mnuSave");
    QCOMPARE(f.docs.readBytes(QStringLiteral("data.bin")), bytes);
}

// One row fails because of the file and one because of the text, and each must be explained in its
// own words.
void TestPageSafety::failedWriteNamesReason_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<QString>("reason");
    QTest::newRow("read-only file")
        << QByteArray("<p>a</p>") << "x" << true << u"書き込みが許可されていません"_qs;
    QTest::newRow("character Shift_JIS cannot hold")
        << QByteArray("<p>\x93\xfa\x96\x7b</p>") << u"€"_qs << false
        << u"「€」(U+20AC) は CP932 で保存できない文字です。"_qs;
}

// Covers the whole life of the status message: it appears with the first failed write, outlasts a
// second one, and goes with the first that succeeds.
void TestPageSafety::failedWriteNamesReason() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, typed);
    QFETCH(bool, readOnly);
    QFETCH(QString, reason);
    PageFixture f;
    f.start();
    f.openDocument(QStringLiteral("a.html"), bytes);
    const QString path = f.docs.path(QStringLiteral("a.html"));
    if (readOnly)
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner));
    f.box().setSelText(typed);
    // The path stands between the fixed wording and the reason, and the reason is set in
    // full-width brackets.
    const QString status = kWriteFailedStatus + path + u"（"_qs + reason + u"）"_qs;
    QCOMPARE(f.previewStatus(), status);
    // The line stays until a write succeeds.
    f.box().setSelStart(int(f.box().Text().size()));
    f.box().setSelText(QStringLiteral("y"));
    QCOMPARE(f.previewStatus(), status);
    // Takes away the cause that the row set up: the file becomes writable again, or the text loses
    // the character that its encoding lacks.
    if (readOnly)
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
    else
        f.box().setText(QStringLiteral("<p>ok</p>"));
    // The keystroke after the repair is written, and that success clears the line.
    f.box().setSelText(QStringLiteral("z"));
    QCOMPARE(f.previewStatus(), QString());
    QVERIFY(f.host.verifyDone());
}

// 上書き answered when the window is active again, and the write fails: the
// message says why, as a failed Save does, and the file is left as it was.
void TestPageSafety::failedOverwriteSaysWhy() {
    PageFixture f;
    f.start();
    f.openDocument(QStringLiteral("a.html"), QByteArray("<p>\x93\xfa\x96\x7b</p>"));
    const QString path = f.docs.path(QStringLiteral("a.html"));
    f.box().setSelText(u"€"_qs); // which Shift_JIS cannot hold
    // Lets the preview's failing write end before the file is changed, so the check below is the
    // one that meets the change.
    f.finishPreviewWrites();
    QVERIFY(f.docs.writeBytes(QStringLiteral("a.html"), kTheirs));
    expectChangedQuestion(f.host, MessageAnswer::Overwrite);
    // Comes second, after the question is answered. Here a message box gives the reason, where a
    // failed preview write uses the status line.
    f.host.expectMessage(MessageAnswer::Ok, [&](const editing::MessageRequest &r) {
        QCOMPARE(r.text, u"ファイルの書き込みに失敗しました！\n"_qs + path + u"："_qs +
                             u"「€」(U+20AC) は CP932 で保存できない文字です。"_qs);
    });
    f.form->checkFileOnDisk();
    QVERIFY(f.host.verifyDone());
    // The text is refused before the file is touched, so the other program's version is still
    // complete.
    QCOMPARE(f.docs.readBytes(QStringLiteral("a.html")), kTheirs);
}

// Save asked about a page changed elsewhere and was answered 再読み込み: the
// window holds the file's text again, so New has nothing to ask about it.
void TestPageSafety::reloadAtSaveLeavesNothingUnsaved() {
    PageFixture f;
    f.start();
    f.openDocument(QStringLiteral("a.html"), kMine);
    f.box().setSelText(QStringLiteral("X"));
    // The X has to be on disk first; a write still on its way would meet the changed file and ask
    // by itself.
    f.finishPreviewWrites();
    QVERIFY(f.docs.writeBytes(QStringLiteral("a.html"), kTheirs));
    expectChangedQuestion(f.host, MessageAnswer::Reload);
    f.trigger("mnuSave");
    QVERIFY(f.host.verifyDone());
    QCOMPARE(f.box().Text(), QString::fromUtf8(kTheirs).remove(u'\r'));
    // Only the template question is scripted. If the reloaded text still counted as unsaved, New
    // would ask about that first and the check of the wording would fail.
    f.host.expectMessage(MessageAnswer::Cancel, [](const editing::MessageRequest &r) {
        QCOMPARE(r.text, QStringLiteral("基本ひな型を生成しますか？"));
    });
    f.trigger("FileNew");
    QVERIFY(f.host.verifyDone());
}

void TestPageSafety::settingsMessageNamesReason() {
    PageFixture f;
    f.start();
    // A folder that bears the setting's file name cannot be written as a file, which makes exactly
    // this setting fail.
    QVERIFY(QDir(f.settings.path()).mkdir(QStringLiteral("FontBold.ini")));
    // Closing asks its own question first; the settings are reported after that answer.
    f.host.expectMessage(MessageAnswer::No);
    f.host.expectMessage(MessageAnswer::Ok, [&](const editing::MessageRequest &r) {
        QVERIFY2(r.text.contains(f.settings.filePath(QStringLiteral("FontBold.ini")) +
                                 u"（ファイルではなくフォルダーです）"_qs),
                 qPrintable(r.text));
    });
    // The window still closes: a setting that cannot be stored is reported but does not hold the
    // user back.
    QVERIFY(f.form->close());
    QVERIFY(f.host.verifyDone());
}

// Starts the tests with a QApplication; the include below brings in the meta-object code for
// TestPageSafety and needs the class defined above it.
QTEST_MAIN(TestPageSafety)
#include "tst_page_safety.moc"
