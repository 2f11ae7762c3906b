// The Insert menu: every statement skeleton, exactly, at the caret and over
// a selection.
#include "quill_test_support.h"

#include <QAction>
#include <QMenu>

// Checks the Insert menu from its layout down to the bytes of a saved file. The first test fixes
// the order and labels of the entries, and a data table then gives the exact text behind each
// command, which one test inserts at several caret positions and over a selection. Snippets are
// listed with CR LF, appear in the text control with \n and are written with CR LF again when a
// new document is saved, so expected text has to be in the form that matches where it is read.
class TestStatementSnippets : public QObject {
    Q_OBJECT

private slots:
    void insertMenuInOrder();
    void snippet_data();
    void snippet();
    void basicElementLeavesCaptionAndDocument();
    void insertedLineBreaksAreSavedAsCrLf();
};

void TestStatementSnippets::insertMenuInOrder() {
    QuillFixture f;
    auto form = f.start();
    // The menu and its actions are looked up by object name, so renaming one breaks these tests
    // even if the visible label stays the same.
    const QMenu *menu = form->findChild<QMenu *>("Input");
    QVERIFY(menu);
    QCOMPARE(menu->title(), QStringLiteral("挿入(&I)"));
    QStringList items;
    // A separator has no label worth comparing and is listed by object name alone; other entries
    // are listed as name, space, label.
    for (const QAction *action : menu->actions())
        items << (action->isSeparator() ? action->objectName()
                                        : action->objectName() + u' ' + action->text());
    // The whole list is compared at once, so an entry added, removed or moved in the menu needs
    // the same change here.
    QCOMPARE(items, (QStringList{
                        "InputJSBasic &Java Script 基本文 の再生成",
                        "InputBar0",
                        "Input1Comment 1行コメント(&1)",
                        "InputComment 複数行コメント(&2)",
                        "InputBar1",
                        "InputVar 変数の宣言(&V)",
                        "InputBar2",
                        "InputIf &if 文",
                        "InputIfElse if ～ &else 文",
                        "InputElseIf if ～ else if ～ else 文(&3)",
                        "InputBar3",
                        "InputFor &for 文",
                        "InputForIn for ～ in 文(&4)",
                        "InputBar4",
                        "InputWhile &while 文",
                        "InputBreak &break 文",
                        "InputContinue &continue 文",
                        "InputBar5",
                        "InputKansu 関数の定義(&F)",
                        "InputReturn &return 文",
                        "InputBar6",
                        "InputAlert アラートの表示(&A)",
                        "InputDialog ダイアログボックスの表示(&S)",
                        "InputPrompt プロンプトの表示(&P)",
                        "InputDocWrite &document.write 文",
                        "InputBar7",
                        "InputTry 例外処理(&T)",
                    }));
    // The letters marked with & work only while the menu is open; a shortcut that acts from the
    // editor must not be set on any entry.
    for (const QAction *action : menu->actions())
        QVERIFY(action->shortcut().isEmpty());
}

// The row name is the action's object name, repeated as the first column because the test uses it
// to find the action. Spaces inside the brackets are part of the expected text.
void TestStatementSnippets::snippet_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::newRow("InputJSBasic") << "InputJSBasic"
                                  << "<script type=\"text/javascript\">\r\n\r\n</script>";
    QTest::newRow("Input1Comment") << "Input1Comment"
                                   << "//";
    QTest::newRow("InputComment") << "InputComment"
                                  << "/*\r\n\r\n*/";
    QTest::newRow("InputVar") << "InputVar"
                              << "var ;";
    QTest::newRow("InputIf") << "InputIf"
                             << "if( )\r\n{\r\n\r\n}";
    QTest::newRow("InputIfElse") << "InputIfElse"
                                 << "if( ) {\r\n\r\n}\r\nelse {\r\n\r\n}";
    QTest::newRow("InputElseIf") << "InputElseIf"
                                 << "if( ) {\r\n\r\n}\r\nelse if( ) {\r\n\r\n}\r\nelse {\r\n\r\n}";
    QTest::newRow("InputFor") << "InputFor"
                              << "for( ; ; ) {\r\n\r\n}";
    QTest::newRow("InputForIn") << "InputForIn"
                                << "for( in ) {\r\n\r\n}";
    QTest::newRow("InputWhile") << "InputWhile"
                                << "while( ) {\r\n\r\n}";
    QTest::newRow("InputBreak") << "InputBreak"
                                << "break;";
    QTest::newRow("InputContinue") << "InputContinue"
                                   << "continue;";
    QTest::newRow("InputKansu") << "InputKansu"
                                << "function ( ) {\r\n\r\n}";
    QTest::newRow("InputReturn") << "InputReturn"
                                 << "return ;";
    QTest::newRow("InputAlert") << "InputAlert"
                                << "alert( );";
    QTest::newRow("InputDialog") << "InputDialog"
                                 << "prompt(\" \", \" \")";
    QTest::newRow("InputPrompt") << "InputPrompt"
                                 << "confirm(\" \")";
    QTest::newRow("InputDocWrite") << "InputDocWrite"
                                   << "document.write( );";
    QTest::newRow("InputTry") << "InputTry"
                              << "try {\r\n\r\n}\r\ncatch( ) {\r\n\r\n}";
}

// Each case: in an empty document, in the middle of a line, over a
// selection, and twice in a row. Nothing is asked, the caret ends after
// the snippet with nothing selected.
void TestStatementSnippets::snippet() {
    QFETCH(QString, name);
    QFETCH(QString, text);
    // Converts the row to the control's line breaks. Lengths must be taken from this form: the
    // block comment has 8 characters with CR LF but 6 in the control.
    const QString inserted = inPane(text);
    QuillFixture f;
    auto form = f.start();
    editing::RichTextBox &box = *form->RichTextBox1;
    QAction *command = form->findChild<QAction *>(name);
    QVERIFY(command);

    // Cleared first, so the result is the snippet alone whatever text the form started with.
    box.setText(QString());
    command->trigger();
    QCOMPARE(box.Text(), inserted);

    // A block splits the line at the caret, with no break added around it.
    box.setText(QStringLiteral("first line\nab cd\nlast"));
    // "first line" and its line break take 11 characters and "ab" two more, so 13 lies between
    // "ab" and the space.
    box.setSelStart(13);
    command->trigger();
    QCOMPARE(box.Text(), QStringLiteral("first line\nab") + inserted + QStringLiteral(" cd\nlast"));
    // For the block comment the caret moves from 13 to 13 + 6 = 19, directly behind the inserted
    // text.
    QCOMPARE(box.SelStart(), 13 + inserted.size());
    QCOMPARE(box.SelLength(), 0);

    box.setText(QStringLiteral("one two three"));
    // Start 4 and length 3 select "two"; the spaces on both sides stay, which shows that only the
    // selection is replaced.
    box.setSelStart(4);
    box.setSelLength(3);
    command->trigger();
    QCOMPARE(box.Text(), QStringLiteral("one ") + inserted + QStringLiteral(" three"));
    QCOMPARE(box.SelStart(), 4 + inserted.size());
    QCOMPARE(box.SelLength(), 0);

    // Nothing is selected after the first insertion, so the second one is added behind it and does
    // not replace it.
    command->trigger();
    QCOMPARE(box.Text(), QStringLiteral("one ") + inserted + inserted + QStringLiteral(" three"));
    QCOMPARE(form->Caption(), QStringLiteral("Quillbeck"));
    // Insertion opens no dialog, not even when it replaces selected text.
    QVERIFY(f.host.shown().isEmpty());
}

// The basic element is inserted into an open file like any other snippet: the document is not
// replaced, and the caption keeps showing the file's path.
void TestStatementSnippets::basicElementLeavesCaptionAndDocument() {
    QuillFixture f;
    QVERIFY(f.docs.writeBytes("page.js", "a();\r\nb();"));
    auto form = f.start();
    f.host.expectFile(f.docs.path("page.js"));
    form->FileOpen();
    // Position 4 is the end of "a();", before the line break, so that break ends up behind the
    // closing script tag.
    form->RichTextBox1->setSelStart(4);
    form->findChild<QAction *>("InputJSBasic")->trigger();
    QVERIFY(f.host.verifyDone());
    QCOMPARE(form->Caption(), f.docs.path("page.js"));
    QCOMPARE(form->RichTextBox1->Text(),
             QStringLiteral("a();<script type=\"text/javascript\">\n\n</script>\nb();"));
}

void TestStatementSnippets::insertedLineBreaksAreSavedAsCrLf() {
    QuillFixture f;
    auto form = f.start();
    // With an empty document the saved bytes must equal the snippet exactly, with nothing added at
    // the end of the file.
    form->RichTextBox1->setText(QString());
    form->findChild<QAction *>("InputTry")->trigger();
    // The document has no file yet, so the target is queued before FileSaveAs asks for it.
    f.host.expectFile(f.docs.path("try.js"));
    QVERIFY(form->FileSaveAs());
    // The control holds these breaks as \n, so the CR LF pairs here can only come from the save.
    QCOMPARE(f.docs.readBytes("try.js"), QByteArray("try {\r\n\r\n}\r\ncatch( ) {\r\n\r\n}"));
}

QTEST_MAIN(TestStatementSnippets)
#include "tst_statement_snippets.moc"
