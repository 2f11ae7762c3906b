// Quillbeck and the user's files: a script changed by another program is not
// written over without an answer, and text not saved survives a crash.
#include "editing/disk/state_folder.h"
#include "quill_test_support.h"

#include <QDir>
#include <QFileInfo>
#include <QScrollBar>

using editing::MessageAnswer;
using editing::MessageButtons;

namespace {

const QString kChanged = QStringLiteral("このファイルは他のプログラムによって変更されています。");
const QByteArray kMine = "alert(1);\n";
const QByteArray kTheirs = "alert('theirs');\n";

// Queues the answer to the question about a changed file and checks its wording. For a.js the text
// is the bare file name, a line feed and kChanged, while the full path is in the details.
void expectChangedQuestion(ScriptedDialogHost &host, MessageAnswer answer) {
    host.expectMessage(answer, [](const editing::MessageRequest &r) {
        // Named, with the full path in the details.
        QVERIFY(QFileInfo(r.detail).isAbsolute());
        QCOMPARE(r.text, QFileInfo(r.detail).fileName() + u'\n' + kChanged);
        QCOMPARE(r.buttons, MessageButtons::ReloadOverwriteCancel);
    });
}

// Looks at the folder afresh on each call, which lets the tests wait for a file to appear or see
// that it has gone.
QStringList recoveryFiles() {
    return QDir(editing::stateFolder(QStringLiteral("recovery")))
        .entryList({QStringLiteral("*.recovery")}, QDir::Files);
}

// The program's recovery file as a process that has died would leave it.
void leaveAsCrashed() {
    // The recovery file is written some time after the edit, so this waits for it, up to four
    // seconds. On failure the macro returns, and first() below is not called on an empty list.
    QTRY_COMPARE_WITH_TIMEOUT(recoveryFiles().size(), 1, 4000);
    const QDir dir(editing::stateFolder(QStringLiteral("recovery")));
    // Under the new name the file no longer belongs to the running window. Destroying that window
    // afterwards leaves it in place, and the next one finds it.
    QVERIFY(QFile::rename(dir.filePath(recoveryFiles().first()),
                          dir.filePath(QStringLiteral("1-deadbeef.recovery"))));
}

// Opens a.js through the File menu, as a user would, and gives the window to the caller. Null
// means that the file could not be written, so callers check it before use.
std::unique_ptr<script_editor::Form1> openScript(QuillFixture &f, const QByteArray &bytes) {
    if (!f.docs.writeBytes("a.js", bytes))
        return nullptr;
    auto form = f.start();
    f.host.expectFile(f.docs.path("a.js"));
    trigger(*form, "FileOpen");
    return form;
}

} // namespace

class TestScriptSafety : public QObject {
    Q_OBJECT
private slots:
    void saveAsksWhenChangedElsewhere_data();
    void saveAsksWhenChangedElsewhere();
    void undoOfReloadKeepsLineEnds_data();
    void undoOfReloadKeepsLineEnds();
    void activeAgainAsksWithoutSaving();
    void reloadKeepsTheCaretLineAndTheView();
    void failedReloadSaysSo();
    void keptBothIsAskedAboutBeforeNew();
    void unsavedTextRecovered();
    void newAndSaveLeaveNoRecoveryFile();
    void binaryFileSavedUnchangedKeepsBytes();
    void normalCloseRemovesLockFile();
    void restoredScriptAsksBeforeSavingOverAChangedFile();
};

void TestScriptSafety::saveAsksWhenChangedElsewhere_data() {
    QTest::addColumn<MessageAnswer>("answer");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("file");
    // Reload takes their text into the window, overwrite puts the window's text on disk, and
    // cancel leaves the two different.
    QTest::newRow("reload") << MessageAnswer::Reload << QString::fromUtf8(kTheirs) << kTheirs;
    QTest::newRow("overwrite") << MessageAnswer::Overwrite << QStringLiteral("// x\nalert(1);\n")
                               << QByteArray("// x\nalert(1);\n");
    QTest::newRow("cancel") << MessageAnswer::Cancel << QStringLiteral("// x\nalert(1);\n")
                            << kTheirs;
}

void TestScriptSafety::saveAsksWhenChangedElsewhere() {
    QFETCH(MessageAnswer, answer);
    QFETCH(QString, text);
    QFETCH(QByteArray, file);
    QuillFixture f;
    auto form = openScript(f, kMine);
    QVERIFY(form);
    // Inserted at the start, where the caret is after opening. The other program's write comes
    // after this edit and before the save, which is what makes the save ask.
    form->RichTextBox1->setSelText(QStringLiteral("// x\n"));
    QVERIFY(f.docs.writeBytes("a.js", kTheirs));
    expectChangedQuestion(f.host, answer);
    // FileSave reports success only when it has written the file: reload and cancel both give
    // false.
    QCOMPARE(form->FileSave(), answer == MessageAnswer::Overwrite);
    QVERIFY(f.host.verifyDone());
    QCOMPARE(form->RichTextBox1->Text(), text);
    QCOMPARE(f.docs.readBytes("a.js"), file);
    // The reload can be undone, so choosing it does not lose the edit typed before.
    if (answer == MessageAnswer::Reload) {
        form->RichTextBox1->undo();
        QCOMPARE(form->RichTextBox1->Text(), QStringLiteral("// x\nalert(1);\n"));
    }
}

void TestScriptSafety::undoOfReloadKeepsLineEnds_data() {
    QTest::addColumn<QByteArray>("script");
    // Main style CR LF with LF, CR and separator lines; theirs: main style LF.
    const QByteArray mine("a();\r\nb();\nc();\rd();\xE2\x80\xA9"
                          "e();\r\n");
    // The literal is split in front of e because e is a hex digit and would otherwise be read as
    // part of the escape before it. The second row adds a line of 9000 characters to the same
    // mixture.
    QTest::newRow("mixed") << mine;
    QTest::newRow("mixed, long line") << QByteArray(mine + QByteArray(9000, 'w') + "\n");
}

// Save after Ctrl+Z writes the script as it was before the reload, byte for
// byte; after Ctrl+Y the reloaded one.
void TestScriptSafety::undoOfReloadKeepsLineEnds() {
    QFETCH(QByteArray, script);
    const QByteArray theirs("x();\ny();\r\nz();\n");
    QuillFixture f;
    auto form = openScript(f, script);
    QVERIFY(form);
    form->RichTextBox1->setSelText(QStringLiteral("// x\n"));
    QVERIFY(f.docs.writeBytes("a.js", theirs));
    expectChangedQuestion(f.host, MessageAnswer::Reload);
    // The answer was Reload, so nothing was saved and the window now holds their text.
    QVERIFY(!form->FileSave());
    QVERIFY(f.host.verifyDone());
    trigger(*form, QStringLiteral("EditUndo"));
    // No answer is queued for this save: the reload has taken note of the file on disk, so writing
    // over it needs no new question.
    QVERIFY(form->FileSave());
    // The inserted line was typed with LF but is written with CR LF, the main style of the script
    // before the reload. The other lines keep their own ends, and their file's LF style does not
    // carry over.
    QCOMPARE(f.docs.readBytes("a.js"), QByteArray("// x\r\n") + script);
    trigger(*form, QStringLiteral("EditRedo"));
    QVERIFY(form->FileSave());
    QCOMPARE(f.docs.readBytes("a.js"), theirs);
}

void TestScriptSafety::activeAgainAsksWithoutSaving() {
    QuillFixture f;
    auto form = openScript(f, kMine);
    QVERIFY(form);
    QVERIFY(f.docs.writeBytes("a.js", kTheirs));
    expectChangedQuestion(f.host, MessageAnswer::Overwrite);
    // Sent straight to the window, so the test needs no real change of focus from the window
    // system.
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(form.get(), &activate);
    // Runs the event loop until the question has been answered, as the check may come later than
    // the event.
    QTRY_VERIFY(f.host.pending() == 0);
    QVERIFY(f.host.verifyDone());
    // Overwrite writes the window's text at once, though no save was asked for.
    QCOMPARE(f.docs.readBytes("a.js"), kMine);
}

void TestScriptSafety::reloadKeepsTheCaretLineAndTheView() {
    QByteArray script;
    for (int i = 0; i < 300; ++i)
        script += "step(" + QByteArray::number(i) + ");\n";
    QuillFixture f;
    auto form = openScript(f, script);
    QVERIFY(form);
    form->resize(600, 400);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    editing::RichTextBox &box = *form->RichTextBox1;
    // Five characters on, the caret is behind the opening bracket of step(200), well below the
    // first lines.
    box.setSelStart(int(box.Text().indexOf(QStringLiteral("step(200)"))) + 5);
    box.verticalScrollBar()->setValue(180);
    // Only the first line changes. step(0); with its line end is 9 characters and theirs is 10, so
    // everything below moves by one, and a caret kept by its bare offset would be one character
    // off.
    QVERIFY(f.docs.writeBytes("a.js", "// theirs\n" + script.mid(script.indexOf('\n') + 1)));
    expectChangedQuestion(f.host, MessageAnswer::Reload);
    form->checkFileOnDisk();
    QVERIFY(f.host.verifyDone());
    QVERIFY(box.Text().startsWith(QStringLiteral("// theirs\n")));
    const int line = int(box.Text().indexOf(QStringLiteral("step(200)")));
    QCOMPARE(box.SelStart(), line + 5);
    QCOMPARE(box.lineNumberOfBlock(box.firstShownBlock()), 181);
}

// 再読み込み of a file that can no longer be read says so; the window keeps its text.
void TestScriptSafety::failedReloadSaysSo() {
    QuillFixture f;
    auto form = openScript(f, kMine);
    QVERIFY(form);
    QVERIFY(f.docs.writeBytes("a.js", kTheirs));
    const QString path = f.docs.path("a.js");
    // The function runs while the question is up, before the answer goes back. The file has to be
    // removed first, as mkdir fails where a file of that name exists.
    f.host.expectMessage(MessageAnswer::Reload, [&](const editing::MessageRequest &) {
        // By the time the answer comes, a folder stands in the file's place.
        QVERIFY(QFile::remove(path));
        QVERIFY(QDir().mkdir(path));
    });
    // The failure text is followed by the path on a line of its own and an opening bracket. What
    // stands in the brackets is left unchecked.
    f.host.expectMessage(MessageAnswer::Ok, [&](const editing::MessageRequest &r) {
        QVERIFY2(r.text.startsWith(QStringLiteral("ファイルの読み取りに失敗しました！そのような名前"
                                                  "のファイルは存在しない可能性があります！\r\n") +
                                   QDir::toNativeSeparators(path) + u'（'),
                 qPrintable(r.text));
    });
    form->checkFileOnDisk();
    QVERIFY(f.host.verifyDone());
    QCOMPARE(form->RichTextBox1->Text(), QString::fromUtf8(kMine));
}

// キャンセル keeps both: the window's text is then the only copy of it, so New
// asks about it before it goes.
void TestScriptSafety::keptBothIsAskedAboutBeforeNew() {
    QuillFixture f;
    auto form = openScript(f, kMine);
    QVERIFY(form);
    QVERIFY(f.docs.writeBytes("a.js", kTheirs));
    expectChangedQuestion(f.host, MessageAnswer::Cancel);
    form->checkFileOnDisk();
    QVERIFY(f.host.verifyDone());
    // Nothing was typed in this window. Its text counts as unsaved only because the file on disk
    // now differs from it.
    f.host.expectMessage(MessageAnswer::Cancel, [](const editing::MessageRequest &r) {
        QCOMPARE(r.text, QStringLiteral("現在編集中のファイルを保存しますか？"));
    });
    form->FileNew();
    QVERIFY(f.host.verifyDone());
    QCOMPARE(form->RichTextBox1->Text(), QString::fromUtf8(kMine));
}

void TestScriptSafety::unsavedTextRecovered() {
    QuillFixture f;
    auto form = openScript(f, "a();\r\nb();\nc();\r\n");
    QVERIFY(form);
    form->RichTextBox1->setSelText(QStringLiteral("typed();\n"));
    leaveAsCrashed();
    // The old window goes before the new one starts, as after a crash, with just the renamed
    // recovery file left.
    form.reset();
    form = f.start();
    f.host.expectMessage(MessageAnswer::Yes, [&](const editing::MessageRequest &r) {
        // The sections are lines counted from zero: the first asks about a.js by name, and the
        // third gives its full path.
        QCOMPARE(
            r.text.section(u'\n', 0, 0),
            QStringLiteral("前回、「a.js」の保存されていない編集内容があります。復元しますか？"));
        QCOMPARE(r.text.section(u'\n', 2, 2), QStringLiteral("ファイル：") + f.docs.path("a.js"));
    });
    form->offerRecovery();
    QVERIFY(f.host.verifyDone());
    QCOMPARE(form->Caption(), f.docs.path("a.js"));
    QCOMPARE(form->RichTextBox1->Text(), QStringLiteral("typed();\na();\nb();\nc();\n"));
    QVERIFY(form->FileSave());
    // Each line kept its own end; the new one took the main style.
    QCOMPARE(f.docs.readBytes("a.js"), QByteArray("typed();\r\na();\r\nb();\nc();\r\n"));
    QVERIFY(recoveryFiles().isEmpty());
}

void TestScriptSafety::newAndSaveLeaveNoRecoveryFile() {
    QuillFixture f;
    auto form = f.start();
    // Waits ten times the delay, so that an absent file means none was written and not that it was
    // late.
    QTest::qWait(10 * ShortRecoveryDelay::kDelayMs); // the new document alone is not kept
    QVERIFY(recoveryFiles().isEmpty());
    form->RichTextBox1->setSelText(QStringLiteral("x"));
    QTRY_COMPARE_WITH_TIMEOUT(recoveryFiles().size(), 1, 4000);
    f.host.expectFile(f.docs.path("a.js"));
    QVERIFY(form->FileSaveAs());
    // Checked without waiting: the file has to be gone when FileSaveAs returns. After closing with
    // No below, the same holds for the text given up.
    QVERIFY(recoveryFiles().isEmpty());
    form->RichTextBox1->setSelText(QStringLiteral("y"));
    QTRY_COMPARE_WITH_TIMEOUT(recoveryFiles().size(), 1, 4000);
    QVERIFY(f.closeWithNo(*form));
    QVERIFY(recoveryFiles().isEmpty());
}

void TestScriptSafety::binaryFileSavedUnchangedKeepsBytes() {
    QuillFixture f;
    QByteArray bytes;
    // 41 is odd, so its multiples run through all 256 byte values before they repeat, and 512
    // steps give each value twice.
    for (int i = 0; i < 512; ++i)
        bytes += char((i * 41) % 256);
    // The length is given because the literal holds a zero byte, where a plain C string would end.
    // The bytes mix CR, LF and pairs of them, and end on a lone CR.
    bytes += QByteArray("\r\r\n\n\r\0x\r", 8);
    auto form = openScript(f, bytes);
    QVERIFY(form);
    QVERIFY(form->FileSave());
    QCOMPARE(f.docs.readBytes("a.js"), bytes);
}

void TestScriptSafety::normalCloseRemovesLockFile() {
    QuillFixture f;
    auto form = f.start();
    form->offerRecovery(); // as at start: the state folder is looked at, and the lock taken
    // The lock is named after the owner of the state, so the exact name can be compared, and one
    // lock too many would show as well.
    const QString lock = editing::stateOwner() + QStringLiteral(".lock");
    const QDir locks(editing::stateFolder(QStringLiteral("locks")));
    QCOMPARE(locks.entryList(QDir::Files | QDir::Hidden), QStringList{lock});
    QVERIFY(f.closeWithNo(*form));
    // The form object still exists here, so it is the close that removes the lock and not the
    // destructor.
    QCOMPARE(locks.entryList(QDir::Files | QDir::Hidden), QStringList());
}

// The recovered text was typed over the file as it was then: a file changed
// since is not written over without the question.
void TestScriptSafety::restoredScriptAsksBeforeSavingOverAChangedFile() {
    QuillFixture f;
    auto form = openScript(f, kMine);
    QVERIFY(form);
    form->RichTextBox1->setSelText(QStringLiteral("// typed\n"));
    leaveAsCrashed();
    form.reset();
    QVERIFY(f.docs.writeBytes("a.js", kTheirs)); // edited elsewhere meanwhile
    form = f.start();
    f.host.expectMessage(MessageAnswer::Yes);
    form->offerRecovery();
    QVERIFY(f.host.verifyDone());
    // Restoring asked one thing, whether to restore. The changed file is asked about at the save,
    // and Cancel leaves their text on disk.
    expectChangedQuestion(f.host, MessageAnswer::Cancel);
    QVERIFY(!form->FileSave());
    QVERIFY(f.host.verifyDone());
    QCOMPARE(f.docs.readBytes("a.js"), kTheirs);
}

QTEST_MAIN(TestScriptSafety)
#include "tst_script_safety.moc"
