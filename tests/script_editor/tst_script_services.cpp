// The shared editing services in Quillbeck's window: the Edit, Search and
// Customise menus, the print item, and the toolbar's print, cut, copy and
// paste buttons.
#include "editing/commands/search_state.h"
#include "quill_test_support.h"
#include "script_editor/editing_program.h"
#include "support/editing_wiring.h"

#include <QToolBar>

using wiring::WiredWindow;

namespace {

// A window over a search state of its own, so that no test sees another's.
struct ServicesFixture : QuillFixture {
    // Has to stay above form. Members are built in this order and destroyed in reverse, so the
    // window, which is given this search state by its constructor, never outlives it.
    editing::SearchState search;
    std::unique_ptr<script_editor::Form1> form =
        std::make_unique<script_editor::Form1>(nullptr, search);

    // Puts together what the shared checks need: the window, its text box, the host that answers
    // dialogs and Quillbeck's own program settings. The result refers to the fixture's objects, so
    // it must not be kept longer than the fixture.
    WiredWindow wired() {
        return {*form, *form->RichTextBox1, host, script_editor::kEditingProgram};
    }
    // Searches below the toolbar alone, by object name. A name that is not there gives null.
    QAction *button(const char *key) const {
        return form->Toolbar1->findChild<QAction *>(QLatin1String(key));
    }
};

} // namespace

class TestScriptServices : public QObject {
    Q_OBJECT
private slots:
    // QTest runs this before every test and every data row. The clipboard is shared by the whole
    // process, so text copied in one test would otherwise be there in the next.
    void init() { QApplication::clipboard()->clear(); }
    void itemsAsDesigned_data();
    void itemsAsDesigned();
    void searchDialogsAsDesigned_data();
    void searchDialogsAsDesigned();
    void findVisitsEveryLaterHit();
    void matchCase_data();
    void matchCase();
    void replaceNextTakesFirstLeft_data();
    void replaceNextTakesFirstLeft();
    void copyAndPaste();
    void clipboardButtons();
    void appearanceSurvivesRestart();
    void printsWholeTextOrSelection_data();
    void printsWholeTextOrSelection();
};

void TestScriptServices::itemsAsDesigned_data() {
    using wiring::itemRow;
    // The columns have to be there before the first row is added.
    wiring::itemColumns();
    itemRow("FilePrint", "File", "ファイル(&F)", "印刷(&P)...", "Ctrl+P");
    itemRow("EditCut", "Edit", "編集(&E)", "切り取り(&T)");
    itemRow("EditCopy", "Edit", "編集(&E)", "コピー(&C)");
    itemRow("EditPaste", "Edit", "編集(&E)", "貼り付け(&P)");
    itemRow("EditDel", "Edit", "編集(&E)", "選択範囲の削除(&D)");
    itemRow("EditSelextAll", "Edit", "編集(&E)", "すべての範囲を選択(&A)", "Ctrl+A");
    itemRow("EditDateTime", "Edit", "編集(&E)", "日付と時刻の挿入(&D)");
    itemRow("SearchFind", "Search", "検索(&S)", "文字列を検索(&F)...");
    itemRow("SearchFindNext", "Search", "検索(&S)", "次を検索", "F2", false);
    itemRow("SearchReplace", "Search", "検索(&S)", "文字列を置き換え(&R)...");
    itemRow("SearchReplaceNext", "Search", "検索(&S)", "次を置き換え", "F3", false);
    itemRow("SetFont", "Set", "カスタマイズ(&C)", "フォントの設定(&F)...");
    itemRow("SetFontCol", "Set", "カスタマイズ(&C)", "フォントカラーの設定(&C)...");
    itemRow("SetBackCol", "Set", "カスタマイズ(&C)", "背景色の変更(&B)...");
}

void TestScriptServices::itemsAsDesigned() {
    ServicesFixture f;
    // The row's values are read inside the shared check, which is why only the window is passed.
    wiring::checkItemAsDesigned(*f.form);
}

void TestScriptServices::searchDialogsAsDesigned_data() {
    wiring::searchDialogColumns();
    // frmRe grows by the height of its replace-all button.
    QTest::newRow("SearchFind") << "frmFind" << QSize(5040, 2640) << true;
    // The replace dialog is 375 higher than the find dialog at the same width: 2640 + 375 = 3015.
    QTest::newRow("SearchReplace") << "frmRe" << QSize(5040, 2640 + 375) << true;
}

void TestScriptServices::searchDialogsAsDesigned() {
    ServicesFixture f;
    wiring::searchDialogAsDesigned(f.wired());
}

void TestScriptServices::findVisitsEveryLaterHit() {
    ServicesFixture f;
    wiring::findVisitsEveryLaterHit(f.wired());
    // Searching alone does not enable the item for replacing the next hit.
    QVERIFY(!f.form->findChild<QAction *>(QStringLiteral("SearchReplaceNext"))->isEnabled());
}

void TestScriptServices::matchCase_data() {
    wiring::matchCaseRows();
}

void TestScriptServices::matchCase() {
    ServicesFixture f;
    wiring::matchCaseDecides(f.wired());
}

void TestScriptServices::replaceNextTakesFirstLeft_data() {
    wiring::replaceColumns();
    // The first step takes out the first match and leaves a;, a line feed and var b;. The second
    // takes the next one, so both lines have lost their var.
    QTest::newRow("empty replacement deletes") << "var a;\nvar b;"
                                               << "var "
                                               << "" << QStringList{"a;\nvar b;", "a;\nb;"};
    // Each step looks for the first match left from the top. The a put in by the first step is
    // found again by the second, so xab becomes xabb and the last a is never reached.
    QTest::newRow("a by ab grows the same one") << "xa a"
                                                << "a"
                                                << "ab" << QStringList{"xab a", "xabb a"};
}

void TestScriptServices::replaceNextTakesFirstLeft() {
    ServicesFixture f;
    wiring::replaceNextTakesFirstLeft(f.wired());
}

void TestScriptServices::copyAndPaste() {
    ServicesFixture f;
    wiring::copyAndPasteThroughTheClipboard(f.wired());
}

// The toolbar's cut, copy and paste do what the Edit menu's items do.
void TestScriptServices::clipboardButtons() {
    ServicesFixture f;
    const WiredWindow w = f.wired();
    w.box.setText(QStringLiteral("one two"));
    // Position 4, length 3 is the word two. The space before it is not selected, so cutting leaves
    // it at the end.
    w.select(4, 3);
    f.button("cut")->trigger();
    QCOMPARE(w.box.Text(), QStringLiteral("one "));
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("two"));
    // Pasting at the start shows that the text goes in at the caret and not where it was cut.
    w.box.setSelStart(0);
    f.button("paste")->trigger();
    QCOMPARE(w.box.Text(), QStringLiteral("twoone "));
    // The pasted word takes up the first three characters, so one now begins at 3. Copying must
    // change the clipboard and leave the text alone.
    w.select(3, 3);
    f.button("copy")->trigger();
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("one"));
    QCOMPARE(w.box.Text(), QStringLiteral("twoone "));
}

// What the dialogs chose reaches js.font and js.back at close, and the next
// start's text takes it.
void TestScriptServices::appearanceSurvivesRestart() {
    ServicesFixture f;
    // Each choice is queued just before the item that opens its dialog, as the dialog is answered
    // while the item is being triggered.
    f.host.expectFont(editing::FontChoice{QStringLiteral("Noto Serif CJK JP"), 14, true, true});
    trigger(*f.form, QStringLiteral("SetFont"));
    f.host.expectColor(QColor(200, 0, 0));
    trigger(*f.form, QStringLiteral("SetFontCol"));
    f.host.expectColor(QColor(0, 0, 120));
    trigger(*f.form, QStringLiteral("SetBackCol"));
    // The document is not saved here, yet the chosen look has to be kept all the same.
    QVERIFY(f.closeWithNo(*f.form));
    QVERIFY(f.host.verifyDone());

    // The first form is closed but still exists, so what the second one shows must come from the
    // files written at the close.
    const auto restarted = f.start();
    editing::RichTextBox &box = *restarted->RichTextBox1;
    QCOMPARE(box.Text(), inPane(kBasic));
    box.setSelStart(0);
    // Selects the whole text, so that font, size, style and colour are asked of all of it and not
    // just of the place at the caret.
    box.setSelLength(int(box.Text().size()));
    QCOMPARE(box.SelFontName(), std::optional<QString>(QStringLiteral("Noto Serif CJK JP")));
    QCOMPARE(box.SelFontSize(), std::optional<double>(14));
    QCOMPARE(box.SelBold(), std::optional<bool>(true));
    QCOMPARE(box.SelItalic(), std::optional<bool>(true));
    QCOMPARE(box.SelColor(), std::optional<editing::ColorNumber>(editing::rgbNumber(200, 0, 0)));
    // The background belongs to the box as a whole and is read without regard to the selection.
    QCOMPARE(box.BackColor(), editing::rgbNumber(0, 0, 120));
}

void TestScriptServices::printsWholeTextOrSelection_data() {
    QTest::addColumn<QString>("via"); // the item's or the button's name
    QTest::addColumn<bool>("selected");
    QTest::newRow("menu item, nothing selected") << "FilePrint" << false;
    QTest::newRow("menu item, selection") << "FilePrint" << true;
    QTest::newRow("toolbar button, nothing selected") << "print" << false;
    QTest::newRow("toolbar button, selection") << "print" << true;
}

void TestScriptServices::printsWholeTextOrSelection() {
    QFETCH(QString, via);
    QFETCH(bool, selected);
    ServicesFixture f;
    // One lookup serves both kinds of row, as findChild also searches the toolbar's children below
    // the window.
    QAction *print = f.form->findChild<QAction *>(via);
    // Printing goes to a PDF in the fixture's own folder, so the test needs no printer.
    wiring::printsWholeTextOrSelection(f.wired(), print, selected,
                                       f.docs.path(QStringLiteral("printed.pdf")));
}

QTEST_MAIN(TestScriptServices)
#include "tst_script_services.moc"
