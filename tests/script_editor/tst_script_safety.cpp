// Quillbeck and the user's files: a script changed by another program is not
// written over without an answer, and text not saved survives a crash.
#include "editing/state_folder.h"
#include "quill_test_support.h"

#include <QDir>
#include <QFileInfo>
#include <QScrollBar>

using editing::MessageAnswer;
using editing::MessageButtons;

namespace {

const QString kChanged = QStringLiteral("このファイルは他のプログラムによって変更されています。");
const QString kOffer = QStringLiteral("前回、保存されていない編集内容があります。復元しますか？");
const QByteArray kMine = "alert(1);\n";
const QByteArray kTheirs = "alert('theirs');\n";

void expectChangedQuestion(ScriptedDialogHost &host, MessageAnswer answer) {
    host.expectMessage(answer, [](const editing::MessageRequest &r) {
        // Named, with the full path in the details.
        QVERIFY(QFileInfo(r.detail).isAbsolute());
        QCOMPARE(r.text, QFileInfo(r.detail).fileName() + u'\n' + kChanged);
        QCOMPARE(r.buttons, MessageButtons::ReloadOverwriteCancel);
    });
}

QStringList recoveryFiles() {
    return QDir(editing::stateFolder(QStringLiteral("recovery")))
        .entryList({QStringLiteral("*.recovery")}, QDir::Files);
}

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
    void activeAgainAsksWithoutSaving();
    void reloadKeepsTheCaretLineAndTheView();
    void unsavedTextRecovered();
    void newAndSaveLeaveNoRecoveryFile();
    void binaryFileSavedUnchangedKeepsBytes();
};

void TestScriptSafety::saveAsksWhenChangedElsewhere_data() {
    QTest::addColumn<MessageAnswer>("answer");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("file");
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
    form->RichTextBox1->setSelText(QStringLiteral("// x\n"));
    QVERIFY(f.docs.writeBytes("a.js", kTheirs));
    expectChangedQuestion(f.host, answer);
    QCOMPARE(form->FileSave(), answer == MessageAnswer::Overwrite);
    QVERIFY(f.host.verifyDone());
    QCOMPARE(form->RichTextBox1->Text(), text);
    QCOMPARE(f.docs.readBytes("a.js"), file);
    if (answer == MessageAnswer::Reload) {
        form->RichTextBox1->undo();
        QCOMPARE(form->RichTextBox1->Text(), QStringLiteral("// x\nalert(1);\n"));
    }
}

void TestScriptSafety::activeAgainAsksWithoutSaving() {
    QuillFixture f;
    auto form = openScript(f, kMine);
    QVERIFY(form);
    QVERIFY(f.docs.writeBytes("a.js", kTheirs));
    expectChangedQuestion(f.host, MessageAnswer::Overwrite);
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(form.get(), &activate);
    QTRY_VERIFY(f.host.pending() == 0);
    QVERIFY(f.host.verifyDone());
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
    box.setSelStart(int(box.Text().indexOf(QStringLiteral("step(200)"))) + 5);
    box.verticalScrollBar()->setValue(180);
    QVERIFY(f.docs.writeBytes("a.js", "// theirs\n" + script.mid(script.indexOf('\n') + 1)));
    expectChangedQuestion(f.host, MessageAnswer::Reload);
    form->checkFileOnDisk();
    QVERIFY(f.host.verifyDone());
    QVERIFY(box.Text().startsWith(QStringLiteral("// theirs\n")));
    const int line = int(box.Text().indexOf(QStringLiteral("step(200)")));
    QCOMPARE(box.SelStart(), line + 5);
    QCOMPARE(box.lineNumberOfBlock(box.firstShownBlock()), 181);
}

void TestScriptSafety::unsavedTextRecovered() {
    QuillFixture f;
    auto form = openScript(f, "a();\r\nb();\nc();\r\n");
    QVERIFY(form);
    form->RichTextBox1->setSelText(QStringLiteral("typed();\n"));
    QTRY_COMPARE_WITH_TIMEOUT(recoveryFiles().size(), 1, 4000);
    // As a process that died would leave it.
    const QDir dir(editing::stateFolder(QStringLiteral("recovery")));
    QVERIFY(QFile::rename(dir.filePath(recoveryFiles().first()),
                          dir.filePath(QStringLiteral("1-deadbeef.recovery"))));
    form.reset();
    form = f.start();
    f.host.expectMessage(MessageAnswer::Yes,
                         [](const editing::MessageRequest &r) { QCOMPARE(r.text, kOffer); });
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
    QTest::qWait(2200); // the new document alone is not kept
    QVERIFY(recoveryFiles().isEmpty());
    form->RichTextBox1->setSelText(QStringLiteral("x"));
    QTRY_COMPARE_WITH_TIMEOUT(recoveryFiles().size(), 1, 4000);
    f.host.expectFile(f.docs.path("a.js"));
    QVERIFY(form->FileSaveAs());
    QVERIFY(recoveryFiles().isEmpty());
    form->RichTextBox1->setSelText(QStringLiteral("y"));
    QTRY_COMPARE_WITH_TIMEOUT(recoveryFiles().size(), 1, 4000);
    QVERIFY(f.closeWithNo(*form));
    QVERIFY(recoveryFiles().isEmpty());
}

void TestScriptSafety::binaryFileSavedUnchangedKeepsBytes() {
    QuillFixture f;
    QByteArray bytes;
    for (int i = 0; i < 512; ++i)
        bytes += char((i * 41) % 256);
    bytes += QByteArray("\r\r\n\n\r\0x\r", 8);
    auto form = openScript(f, bytes);
    QVERIFY(form);
    QVERIFY(form->FileSave());
    QCOMPARE(f.docs.readBytes("a.js"), bytes);
}

QTEST_MAIN(TestScriptSafety)
#include "tst_script_safety.moc"
