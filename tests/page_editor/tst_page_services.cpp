// The shared editing services in Pagelark's window: its Edit, Search and
// print items, the appearance items of its Settings menu, and what they do
// to the open document and the preview.
#include "page_editor/editing_program.h"
#include "page_fixture.h"
#include "support/editing_wiring.h"
#include <QClipboard>
#include <QDir>

using editing::MessageAnswer;
using wiring::WiredWindow;

namespace {

// The result is built from the fixture's form, box and host as they stand at the call, and it
// dereferences f.form. Callers therefore run f.start() first.
WiredWindow wired(PageFixture &f) {
    return {*f.form, f.box(), f.host, page_editor::kEditingProgram};
}

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for its
// namesake. Each test builds its own PageFixture, so documents, dialog expectations and browser
// records start afresh.
class TestPageServices : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before every test and every data row. The clipboard belongs to the
    // application rather than the fixture, so text left by one test would otherwise reach the
    // next.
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
    void replaceRewritesOpenDocument();
    void copyAndPaste();
    void fontAndColoursFocusThePreviewFirst();
    void appearanceSurvivesRestart();
    void printsWholeTextOrSelection_data();
    void printsWholeTextOrSelection();
};

void TestPageServices::itemsAsDesigned_data() {
    using wiring::itemRow;
    wiring::itemColumns();
    itemRow("mnuPrint", "mnuFile", "ファイル(&F)", "ソースを印刷(&P)...", "Ctrl+P");
    itemRow("EditCut", "mnuEdit", "編集(&E)", "切り取り(&T)");
    itemRow("EditCopy", "mnuEdit", "編集(&E)", "コピー(&C)");
    itemRow("EditPaste", "mnuEdit", "編集(&E)", "貼り付け(&P)");
    itemRow("EditDel", "mnuEdit", "編集(&E)", "選択範囲の削除(&D)");
    itemRow("EditAll", "mnuEdit", "編集(&E)", "全ての範囲を選択(&A)", "Ctrl+A");
    itemRow("EditDateTime", "mnuEdit", "編集(&E)", "日付と時刻の挿入(&D)", "F5");
    itemRow("mnuSearchFind", "mnuSearch", "検索(&S)", "文字列の検索(&F)...", "Ctrl+F");
    // The two rows that pass false are the repeat commands, whose enabled state
    // findVisitsEveryLaterHit checks after a search.
    itemRow("mnuSearchFindNext", "mnuSearch", "検索(&S)", "次を検索(&N)", "F2", false);
    itemRow("mnuSearchReplace", "mnuSearch", "検索(&S)", "文字列の置き換え(&R)...", "Ctrl+H");
    itemRow("mnuSearchReplaceNext", "mnuSearch", "検索(&S)", "次を置き換え(&M)", "F3", false);
    itemRow("mnuFont", "mnuEditSet", "設定(&S)", "フォントの変更(&F)...");
    itemRow("mnuFontColor", "mnuEditSet", "設定(&S)", "フォント色の変更(&C)...");
    itemRow("mnuBackColor", "mnuEditSet", "設定(&S)", "背景色の変更(&B)...");
}

void TestPageServices::itemsAsDesigned() {
    PageFixture f;
    f.start();
    wiring::checkItemAsDesigned(*f.form);
}

void TestPageServices::findVisitsEveryLaterHit() {
    PageFixture f;
    f.start();
    f.showSized(1000, 600);
    wiring::findVisitsEveryLaterHit(wired(f));
    // A search enables its own repeat command only; replace-next stays disabled because no
    // replacement has been made yet.
    QVERIFY(f.action("mnuSearchFindNext")->isEnabled());
    QVERIFY(!f.action("mnuSearchReplaceNext")->isEnabled());
}

void TestPageServices::matchCase_data() {
    wiring::matchCaseRows();
}

void TestPageServices::matchCase() {
    PageFixture f;
    f.start();
    wiring::matchCaseDecides(wired(f));
}

void TestPageServices::replaceNextTakesFirstLeft_data() {
    wiring::replaceColumns();
    // Each list entry is the text after one more step: removing the first "a" of "a1a2a3" leaves
    // "1a2a3", then "12a3", then "123".
    QTest::newRow("empty replacement deletes") << "a1a2a3"
                                               << "a"
                                               << "" << QStringList{"1a2a3", "12a3", "123"};
    // Every step takes the first hit in the whole text, including one just inserted. In "xab a"
    // that is again the "a" at index 1, giving "xabb a", so the last "a" is never reached.
    QTest::newRow("a by ab grows the same one")
        << "xa a"
        << "a"
        << "ab" << QStringList{"xab a", "xabb a", "xabbb a"};
}

void TestPageServices::replaceNextTakesFirstLeft() {
    PageFixture f;
    f.start();
    f.showSized(1000, 600);
    wiring::replaceNextTakesFirstLeft(wired(f));
}

void TestPageServices::searchDialogsAsDesigned_data() {
    wiring::searchDialogColumns();
    // frmRe grows by the height of its replace-all button.
    QTest::newRow("mnuSearchFind") << "frmFind" << QSize(5355, 2460) << false;
    QTest::newRow("mnuSearchReplace") << "frmRe" << QSize(5625, 3405 + 375) << false;
}

void TestPageServices::searchDialogsAsDesigned() {
    PageFixture f;
    f.start();
    wiring::searchDialogAsDesigned(wired(f));
}

// A replacement is a change of the source: the file is written and the
// preview shown again. Finding alone writes nothing.
void TestPageServices::replaceRewritesOpenDocument() {
    PageFixture f;
    f.start();
    f.openDocument(QStringLiteral("a.html"), "<p>old old</p>\r\n");
    const QString path = f.docs.path(QStringLiteral("a.html"));
    // The dialog's answer has to be queued on the host before the command that opens it is
    // triggered.
    wiring::confirmFind(f.host, QStringLiteral("old"));
    f.trigger("mnuSearchFind");
    // The single navigation comes from opening the document; the search added none.
    QCOMPARE(f.browser().navigations, QStringList{path});

    wiring::confirmReplace(f.host, QStringLiteral("old"), QStringLiteral("new"));
    f.trigger("mnuSearchReplace");
    QVERIFY(f.host.verifyDone());
    // Only the first "old" changes. Comparing raw bytes also shows that the CR LF ending survives
    // the rewrite.
    QCOMPARE(f.docs.readBytes(QStringLiteral("a.html")), QByteArray("<p>new old</p>\r\n"));
    QCOMPARE(f.browser().navigations, (QStringList{path, path}));
    // No dialog answer is queued here: the command reuses the words of the previous replacement
    // and takes the remaining "old".
    f.trigger("mnuSearchReplaceNext");
    QCOMPARE(f.docs.readBytes(QStringLiteral("a.html")), QByteArray("<p>new new</p>\r\n"));
}

void TestPageServices::copyAndPaste() {
    PageFixture f;
    f.start();
    wiring::copyAndPasteThroughTheClipboard(wired(f));
}

// The font and font colour commands move the focus to the preview before
// anything else; the background colour command leaves it.
void TestPageServices::fontAndColoursFocusThePreviewFirst() {
    PageFixture f;
    f.start();
    f.box().setText(QStringLiteral("text"));
    // Caret 2 lies inside the four characters, so a correct restore differs from both the start
    // and the end of the text.
    f.box().setSelStart(2);
    const auto focusCalls = [&f] { return f.browser().calls.count(QStringLiteral("SetFocus")); };
    // The checks run while the dialog is being requested, which shows the state in the middle of
    // the command. A failing QCOMPARE leaves only the lambda, so the test body carries on after
    // it.
    f.host.expectFont(std::nullopt, [&](const editing::FontRequest &) {
        QCOMPARE(focusCalls(), 1);
        QCOMPARE(f.box().SelLength(), 4); // selected after the focus moved
    });
    f.trigger("mnuFont");
    // The count is cumulative: one call from the font command and one from this.
    f.host.expectColor(std::nullopt,
                       [&](const editing::ColorRequest &) { QCOMPARE(focusCalls(), 2); });
    f.trigger("mnuFontColor");
    QCOMPARE(f.box().SelStart(), 2); // the caret back where it was
    QCOMPARE(f.box().SelLength(), 0);
    // A caret other than the earlier 2 shows that the background command leaves the position
    // alone, not that an old one was restored.
    f.box().setSelStart(3);
    f.host.expectColor(std::nullopt);
    f.trigger("mnuBackColor");
    QVERIFY(f.host.verifyDone());
    QCOMPARE(focusCalls(), 2);
    QCOMPARE(f.box().SelStart(), 3);
}

// What the dialogs chose is written at close and applied by the next start.
void TestPageServices::appearanceSurvivesRestart() {
    PageFixture f;
    f.start();
    f.host.expectFont(editing::FontChoice{QStringLiteral("Noto Serif CJK JP"), 14, true, true});
    f.trigger("mnuFont");
    f.host.expectColor(QColor(200, 0, 0));
    f.trigger("mnuFontColor");
    f.host.expectColor(QColor(0, 0, 120));
    f.trigger("mnuBackColor");
    // Closing asks a question. Even with No as the answer the form closes, and the appearance must
    // still be kept.
    f.host.expectMessage(MessageAnswer::No);
    QVERIFY(f.form->close());
    QVERIFY(f.host.verifyDone());

    f.start();
    // The box is fetched after the second start, so the checks read the restarted window.
    editing::RichTextBox &box = f.box();
    box.setSelStart(0);
    // Font and text colour are read through the selection, so the whole text is selected first;
    // the background belongs to the box itself.
    box.setSelLength(int(box.Text().size()));
    QCOMPARE(box.SelFontName(), std::optional<QString>(QStringLiteral("Noto Serif CJK JP")));
    QCOMPARE(box.SelFontSize(), std::optional<double>(14));
    QCOMPARE(box.SelBold(), std::optional<bool>(true));
    QCOMPARE(box.SelItalic(), std::optional<bool>(true));
    QCOMPARE(box.SelColor(), std::optional<editing::ColorNumber>(editing::rgbNumber(200, 0, 0)));
    QCOMPARE(box.BackColor(), editing::rgbNumber(0, 0, 120));
}

void TestPageServices::printsWholeTextOrSelection_data() {
    QTest::addColumn<bool>("selected");
    QTest::newRow("nothing selected: all") << false;
    QTest::newRow("selection only") << true;
}

void TestPageServices::printsWholeTextOrSelection() {
    QFETCH(bool, selected);
    PageFixture f;
    f.start();
    // The output path lies in the fixture's own document folder, and the row's flag tells the
    // helper whether to select text before printing.
    wiring::printsWholeTextOrSelection(wired(f), f.action("mnuPrint"), selected,
                                       f.docs.path(QStringLiteral("printed.pdf")));
}

// QTEST_MAIN creates the application object that init() needs for the clipboard. The moc include
// below is required because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestPageServices)
#include "tst_page_services.moc"
