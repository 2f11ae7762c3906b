// Every way a file reaches Quillbeck's window without the open dialog: the
// command line, a drop on the pane, the recent files; and where the file
// dialogs start.
#include "editing/recent_files.h"
#include "quill_test_support.h"
#include "support/command_line_file.h"
#include "support/drop_events.h"
#include <QMenu>

using editing::MessageAnswer;

namespace {

const QString kReadFailure = QStringLiteral(
    "ファイルの読み取りに失敗しました！そのような名前のファイルは存在しない可能性があります！");

void expectReadFailure(ScriptedDialogHost &host) {
    host.expectMessage(MessageAnswer::Ok, [](const editing::MessageRequest &r) {
        QCOMPARE(r.text, kReadFailure);
        QCOMPARE(r.buttons, editing::MessageButtons::Ok);
    });
}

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
};

void TestScriptOpenPaths::openFileAfterStart() {
    QuillFixture f;
    QVERIFY(f.docs.writeBytes("a.js", "alert(\"\x82\xa0\");\r\n")); // Shift_JIS
    auto form = f.start();
    QVERIFY(form->openFile(f.docs.path("a.js")));
    QCOMPARE(form->Caption(), f.docs.path("a.js"));
    QCOMPARE(form->RichTextBox1->Text(), QStringLiteral("alert(\"あ\");\n"));
    QCOMPARE(recentPaths(), QStringList{f.docs.path("a.js")});

    // A missing file at start: the failure message, and the window stays untitled.
    auto second = f.start();
    expectReadFailure(f.host);
    QVERIFY(!second->openFile(f.docs.path("missing.js")));
    QVERIFY(f.host.verifyDone());
    QCOMPARE(second->Caption(), QStringLiteral("Quillbeck"));
    QCOMPARE(second->RichTextBox1->Text(), inPane(kBasic));
    QCOMPARE(recentPaths(), QStringList{f.docs.path("a.js")});
}

// quillbeck $'\xff\xfe.js' beside a file whose name is that text.
void TestScriptOpenPaths::nameThatIsNoTextOpensNoOtherFile() {
    QuillFixture f;
    const QString decoy = QStringLiteral("\uFFFD\uFFFD.js");
    QVERIFY(f.docs.writeBytes(decoy, "another();"));
    auto form = f.start();
    expectReadFailure(f.host);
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
    form->RichTextBox1->setText(QString());
    QVERIFY(dropTextOn(pane, QStringLiteral("alert(1);")));
    QCOMPARE(form->RichTextBox1->Text(), QStringLiteral("alert(1);"));
    QCOMPARE(form->Caption(), QStringLiteral("Quillbeck"));

    QVERIFY(dropFileOn(pane, f.docs.path("dropped.js")));
    QTRY_COMPARE(form->Caption(), f.docs.path("dropped.js"));
    QCOMPARE(form->RichTextBox1->Text(), QStringLiteral("var x = 1;"));
}

void TestScriptOpenPaths::recentFilesReopenAndForgetMissingOnes() {
    QuillFixture f;
    QVERIFY(f.docs.writeBytes("a.js", "a();"));
    QVERIFY(f.docs.writeBytes("b.js", "b();"));
    auto form = f.start();
    auto *menu = form->findChild<QMenu *>(QStringLiteral("mnuRecentFiles"));
    QVERIFY(menu && !menu->isEnabled());
    for (const char *name : {"a.js", "b.js"}) {
        f.host.expectFile(f.docs.path(name));
        trigger(*form, QStringLiteral("FileOpen"));
    }
    // Saved under a new name: that file joins the list too.
    f.host.expectFile(f.docs.path("c.js"));
    trigger(*form, QStringLiteral("FileSaveAs"));
    QCOMPARE(recentPaths(),
             (QStringList{f.docs.path("c.js"), f.docs.path("b.js"), f.docs.path("a.js")}));
    emit form->findChild<QMenu *>(QStringLiteral("File"))->aboutToShow();
    QVERIFY(menu->isEnabled());
    QCOMPARE(menu->actions().size(), 3);

    trigger(*form, QStringLiteral("mnuRecentFile3"));
    QCOMPARE(form->Caption(), f.docs.path("a.js"));
    QCOMPARE(form->RichTextBox1->Text(), QStringLiteral("a();"));

    QVERIFY(QFile::remove(f.docs.path("b.js")));
    expectReadFailure(f.host);
    trigger(*form, QStringLiteral("mnuRecentFile3")); // b.js, now third
    QVERIFY(f.host.verifyDone());
    QCOMPARE(form->Caption(), f.docs.path("a.js"));
    QCOMPARE(recentPaths(), (QStringList{f.docs.path("a.js"), f.docs.path("c.js")}));
}

void TestScriptOpenPaths::dialogsStartInTheDocumentsFolder() {
    QuillFixture f;
    QVERIFY(f.docs.writeBytes("lib/a.js", "a();"));
    auto form = f.start();
    f.host.expectFile(f.docs.path("lib/a.js"),
                      [](const editing::FileRequest &r) { QCOMPARE(r.initialFolder, QString()); });
    trigger(*form, QStringLiteral("FileOpen"));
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

QTEST_MAIN(TestScriptOpenPaths)
#include "tst_script_open_paths.moc"
