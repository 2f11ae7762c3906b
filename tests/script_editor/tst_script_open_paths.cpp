// Every way a file reaches Quillbeck's window without the open dialog: the
// command line, a drop on the pane, the recent files; and where the file
// dialogs start.
#include "editing/disk/state_folder.h"
#include "editing/files/recovery_files.h"
#include "editing/session/recent_files.h"
#include "quill_test_support.h"
#include "support/command_line_file.h"
#include "support/drop_events.h"
#include "support/replacing_text.h"
#include <QDir>
#include <QMenu>
#include <functional>

using editing::MessageAnswer;

// A row's command that replaces the document with other.
using ReplacingCommand = std::function<void(QuillFixture &, script_editor::Form1 &,
                                            const QString &other, bool replaces)>;
// Lets a QVariant hold the std::function, which QTest needs for a data column of commands and for
// QFETCH to hand one back. It stands outside the namespace below because the macro specialises a
// Qt template.
Q_DECLARE_METATYPE(ReplacingCommand)

namespace {

const QString kReadFailure = QStringLiteral(
    "ファイルの読み取りに失敗しました！そのような名前のファイルは存在しない可能性があります！");

// Queues the one answer the next failed read will use, so it has to be called before the step that
// fails. The check runs when the message is shown: exactly this text, with OK as the one button.
void expectReadFailure(ScriptedDialogHost &host) {
    host.expectMessage(MessageAnswer::Ok, [](const editing::MessageRequest &r) {
        QCOMPARE(r.text, kReadFailure);
        QCOMPARE(r.buttons, editing::MessageButtons::Ok);
    });
}

// Builds a new RecentFiles on each call, so the tests compare the list as it is kept, not what
// some window's menu happens to show.
QStringList recentPaths() {
    return editing::RecentFiles().paths();
}

} // namespace

class TestScriptOpenPaths : public QObject {
    Q_OBJECT
private slots:
    void openFileAfterStart();
    void nameThatIsNoTextOpensNoOtherFile();
    void droppedFileOpensAndTextInserts();
    void recentFilesReopenAndForgetMissingOnes();
    void dialogsStartInTheDocumentsFolder();
    void replacingUnsavedEditsAsksFirst_data();
    void replacingUnsavedEditsAsksFirst();
    void askedOnlyForTextNotOnDisk();
};

void TestScriptOpenPaths::openFileAfterStart() {
    QuillFixture f;
    QVERIFY(f.docs.writeBytes("a.js", "alert(\"\x82\xa0\");\r\n")); // Shift_JIS
    auto form = f.start();
    QVERIFY(form->openFile(f.docs.path("a.js")));
    QCOMPARE(form->Caption(), f.docs.path("a.js"));
    // The two bytes 82 A0 have become the one character あ, and the CR LF of the file counts as a
    // plain LF in the pane.
    QCOMPARE(form->RichTextBox1->Text(), QStringLiteral("alert(\"あ\");\n"));
    QCOMPARE(recentPaths(), QStringList{f.docs.path("a.js")});

    // A missing file at start: the failure message, and the window stays untitled.
    auto second = f.start();
    expectReadFailure(f.host);
    QVERIFY(!second->openFile(f.docs.path("missing.js")));
    QVERIFY(f.host.verifyDone());
    QCOMPARE(second->Caption(), QStringLiteral("Quillbeck"));
    QCOMPARE(second->RichTextBox1->Text(), inPane(kBasic));
    // The failed path was not added, and the first window's entry is still there: a.js alone.
    QCOMPARE(recentPaths(), QStringList{f.docs.path("a.js")});
}

// quillbeck $'\xff\xfe.js' beside a file whose name is that text.
void TestScriptOpenPaths::nameThatIsNoTextOpensNoOtherFile() {
    QuillFixture f;
    // Decoding the bytes FF FE as UTF-8 gives one replacement character for each, which is this
    // very name. A lossy decoding of the argument would therefore open the decoy instead of
    // failing.
    const QString decoy = QStringLiteral("\uFFFD\uFFFD.js");
    QVERIFY(f.docs.writeBytes(decoy, "another();"));
    auto form = f.start();
    expectReadFailure(f.host);
    // The raw bytes go through commandLineFile as they would from the command line. What comes
    // back must lead openFile to the read failure and not to the decoy beside it.
    QVERIFY(!form->openFile(commandLineFile("\xff\xfe.js", f.docs.path())));
    QVERIFY(f.host.verifyDone());
    QCOMPARE(form->Caption(), QStringLiteral("Quillbeck"));
    QCOMPARE(form->RichTextBox1->Text(), inPane(kBasic));
    QVERIFY(recentPaths().isEmpty());
}

void TestScriptOpenPaths::droppedFileOpensAndTextInserts() {
    QuillFixture f;
    QVERIFY(f.docs.writeBytes("dropped.js", "var x = 1;"));
    auto form = f.start();
    form->resize(600, 400);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    QWidget *pane = form->RichTextBox1->viewport();
    // Empties the pane first, so that the dropped text is its whole content and can be compared
    // exactly.
    form->RichTextBox1->setText(QString());
    QVERIFY(dropTextOn(pane, QStringLiteral("alert(1);")));
    QCOMPARE(form->RichTextBox1->Text(), QStringLiteral("alert(1);"));
    // Dropped text is inserted into the document, not opened as one, so the window stays untitled.
    QCOMPARE(form->Caption(), QStringLiteral("Quillbeck"));

    f.host.expectMessage(MessageAnswer::No); // the dropped text may go
    QVERIFY(dropFileOn(pane, f.docs.path("dropped.js")));
    // Polls for the caption, so the test does not depend on the file being open by the time
    // dropFileOn returns. The text is compared once the caption has changed.
    QTRY_COMPARE(form->Caption(), f.docs.path("dropped.js"));
    QCOMPARE(form->RichTextBox1->Text(), QStringLiteral("var x = 1;"));
}

void TestScriptOpenPaths::recentFilesReopenAndForgetMissingOnes() {
    QuillFixture f;
    QVERIFY(f.docs.writeBytes("a.js", "a();"));
    QVERIFY(f.docs.writeBytes("b.js", "b();"));
    auto form = f.start();
    auto *menu = form->findChild<QMenu *>(QStringLiteral("mnuRecentFiles"));
    // With no file opened yet the list is empty, and the submenu is disabled.
    QVERIFY(menu && !menu->isEnabled());
    for (const char *name : {"a.js", "b.js"}) {
        f.host.expectFile(f.docs.path(name));
        trigger(*form, QStringLiteral("FileOpen"));
    }
    // Saved under a new name: that file joins the list too.
    f.host.expectFile(f.docs.path("c.js"));
    trigger(*form, QStringLiteral("FileSaveAs"));
    // Newest first: a.js, then b.js were opened, and c.js came last through Save As.
    QCOMPARE(recentPaths(),
             (QStringList{f.docs.path("c.js"), f.docs.path("b.js"), f.docs.path("a.js")}));
    // Sends the signal that opening the File menu would send, since the test never opens it. The
    // submenu is looked at after that.
    emit form->findChild<QMenu *>(QStringLiteral("File"))->aboutToShow();
    QVERIFY(menu->isEnabled());
    QCOMPARE(menu->actions().size(), 3);

    // The list is c, b, a, so the third item is a.js. Reopening it moves it to the front and gives
    // a, c, b.
    trigger(*form, QStringLiteral("mnuRecentFile3"));
    QCOMPARE(form->Caption(), f.docs.path("a.js"));
    QCOMPARE(form->RichTextBox1->Text(), QStringLiteral("a();"));

    QVERIFY(QFile::remove(f.docs.path("b.js")));
    expectReadFailure(f.host);
    trigger(*form, QStringLiteral("mnuRecentFile3")); // b.js, now third
    QVERIFY(f.host.verifyDone());
    QCOMPARE(form->Caption(), f.docs.path("a.js"));
    // The failed reopening took b.js out of the list and left the other two in their order, and
    // the window kept a.js.
    QCOMPARE(recentPaths(), (QStringList{f.docs.path("a.js"), f.docs.path("c.js")}));
}

void TestScriptOpenPaths::dialogsStartInTheDocumentsFolder() {
    QuillFixture f;
    QVERIFY(f.docs.writeBytes("lib/a.js", "a();"));
    auto form = f.start();
    f.host.expectFile(f.docs.path("lib/a.js"),
                      [](const editing::FileRequest &r) { QCOMPARE(r.initialFolder, QString()); });
    trigger(*form, QStringLiteral("FileOpen"));
    // No file is given here, which stands for a cancelled dialog: the folder it starts in is
    // checked and nothing is saved.
    f.host.expectFile(std::nullopt, [&](const editing::FileRequest &r) {
        QCOMPARE(r.initialFolder, f.docs.path("lib"));
    });
    trigger(*form, QStringLiteral("FileSaveAs"));
    // New makes the document untitled: the folder last used.
    trigger(*form, QStringLiteral("FileNew"));
    f.host.expectFile(std::nullopt, [&](const editing::FileRequest &r) {
        QCOMPARE(r.initialFolder, f.docs.path("lib"));
    });
    trigger(*form, QStringLiteral("FileOpen"));
    QVERIFY(f.host.verifyDone());
}

// Every command that replaces the document, over unsaved edits of a file
// (typed, or restored at start before the command line's file opens), and
// each answer. New asked nothing before.
void TestScriptOpenPaths::replacingUnsavedEditsAsksFirst_data() {
    // Each command gets the fixture, the window, the path of the other file and whether the
    // document is expected to go. In order they are New, Open, a drop, a recent file and openFile
    // as used for the command line.
    addReplacingCommandRows<ReplacingCommand>({
        [](QuillFixture &, script_editor::Form1 &form, const QString &, bool) {
            trigger(form, QStringLiteral("FileNew"));
        },
        [](QuillFixture &f, script_editor::Form1 &form, const QString &other, bool replaces) {
            // After Cancel the Open dialog must not appear at all. An answer queued for it would
            // stay unused and fail verifyDone.
            if (replaces)
                f.host.expectFile(other);
            trigger(form, QStringLiteral("FileOpen"));
        },
        [](QuillFixture &f, script_editor::Form1 &form, const QString &other, bool) {
            QVERIFY(dropFileOn(form.RichTextBox1->viewport(), other));
            // Waits until the question has been answered, as the drop may be dealt with after the
            // event returns.
            QTRY_COMPARE(f.host.pending(), 0);
        },
        [](QuillFixture &, script_editor::Form1 &form, const QString &other, bool) {
            // A path just added is the newest, so it becomes the first item once the File menu's
            // signal has been sent.
            QVERIFY(editing::RecentFiles().add(other));
            emit form.findChild<QMenu *>(QStringLiteral("File"))->aboutToShow();
            trigger(form, QStringLiteral("mnuRecentFile1"));
        },
        [](QuillFixture &, script_editor::Form1 &form, const QString &other, bool replaces) {
            // openFile returns whether the document was replaced, so a cancelled question gives
            // false.
            QCOMPARE(form.openFile(other), replaces);
        },
    });
}

void TestScriptOpenPaths::replacingUnsavedEditsAsksFirst() {
    QFETCH(ReplacingCommand, command);
    QFETCH(bool, restored);
    QFETCH(bool, untitledAfter);
    QFETCH(QString, answerName);
    const MessageAnswer answer = replacingAnswer(answerName);
    QuillFixture f;
    QVERIFY(f.docs.writeBytes("mine.js", "a();"));
    QVERIFY(f.docs.writeBytes("other.js", "other();"));
    const QString mine = f.docs.path("mine.js");
    const QString other = f.docs.path("other.js");
    const QString edited = QStringLiteral("a();b();");
    // The recovery file has to be there before offerRecovery looks for one. On these rows mine.js
    // is never opened by the test itself; the restored text brings its path along.
    if (restored)
        leaveRecovery(mine, edited);
    auto form = f.start();
    form->resize(600, 400);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    if (restored) {
        f.host.expectMessage(MessageAnswer::Yes); // the offer at start
        form->offerRecovery();
    } else {
        QVERIFY(form->openFile(mine));
        // Position 4 is just behind the four characters of a(); so the insertion gives a();b(); as
        // on the restored rows.
        form->RichTextBox1->setSelStart(4);
        form->RichTextBox1->setSelText(QStringLiteral("b();"));
    }
    QCOMPARE(form->RichTextBox1->Text(), edited);

    expectUnsavedQuestion(f.host, answer); // Yes saves in place, without a dialog
    const bool replaces = answer != MessageAnswer::Cancel;
    command(f, *form, other, replaces);
    // A failed QVERIFY inside the command returns from the command alone, so the test has to stop
    // here itself.
    if (QTest::currentTestFailed())
        return;
    QVERIFY(f.host.verifyDone());

    // Yes must have written a();b(); to mine.js before it was replaced; No and Cancel leave a();
    // on disk.
    QCOMPARE(f.docs.readBytes("mine.js"),
             answer == MessageAnswer::Yes ? edited.toUtf8() : QByteArray("a();"));
    if (!replaces) {
        QCOMPARE(form->RichTextBox1->Text(), edited);
        QCOMPARE(form->Caption(), mine);
    } else if (untitledAfter) {
        QCOMPARE(form->RichTextBox1->Text(), inPane(kBasic));
        QCOMPARE(form->Caption(), QStringLiteral("Quillbeck"));
    } else {
        QCOMPARE(form->RichTextBox1->Text(), QStringLiteral("other();"));
        QCOMPARE(form->Caption(), other);
    }
}

void TestScriptOpenPaths::askedOnlyForTextNotOnDisk() {
    QuillFixture f;
    QVERIFY(f.docs.writeBytes("a.js", "a();"));
    auto form = f.start();
    // As started (the basic element alone), just opened, just saved, or
    // emptied: nothing is asked.
    trigger(*form, QStringLiteral("FileNew"));
    QVERIFY(form->openFile(f.docs.path("a.js")));
    // The caret is at the start after opening, so x goes in front and the save writes xa();, which
    // New then replaces without asking.
    form->RichTextBox1->setSelText(QStringLiteral("x"));
    trigger(*form, QStringLiteral("FileSave"));
    trigger(*form, QStringLiteral("FileNew"));
    // Blanks and line ends alone count as an emptied document.
    form->RichTextBox1->setText(QStringLiteral("  \n"));
    trigger(*form, QStringLiteral("FileNew"));
    QVERIFY(f.host.verifyDone());
    // verifyDone proves that no queued answer is left; the empty list proves that no dialog came
    // up either.
    QVERIFY(f.host.shown().isEmpty());
    QCOMPARE(f.docs.readBytes("a.js"), QByteArray("xa();"));
}

QTEST_MAIN(TestScriptOpenPaths)
#include "tst_script_open_paths.moc"
