// The main window: its controls and menu bar, and the close sequence.
#include "page_fixture.h"
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>

using editing::MessageAnswer;
using editing::MessageButtons;
using editing::MessageIcon;

namespace {
// Drives the editor's main window the way a user would and compares what comes out: menus, fonts,
// document bytes, settings files and the messages it asks for. Each test builds its own
// PageFixture and calls start() before touching the window, so no window or setting carries over
// to the next test. The close tests queue the answers on the fixture's host first, then call
// close() or trigger FileExit, and only then look at the files. The prompt text is kept here
// because two tests compare against it.
const QString kClosePrompt =
    QStringLiteral("アプリケーションを終了する前に現在編集中のファイルを保存しますか？");
}

// QTest finds the tests through the meta-object and runs the private slots in the order they are
// declared, so a test that isn't listed as a slot does not run.
class TestPageWindow : public QObject {
    Q_OBJECT
private slots:
    void controlsCarryTheirNames();
    void menuBarOrder();
    void autoRefreshCheckMarkFollowsFlag();
    void closePromptAskedEveryTime();
    void closeCancelKeepsWindowAndRewritesSettings();
    void closeYesSavesOpenDocument();
    void closeYesUntitledSaveCancelledKeepsWindowOpen();
    void closeYesFailedWriteKeepsWindowOpen();
    void fileExitRunsCloseSequence();
    void markupCommandsGoThroughTheWindow();
};

void TestPageWindow::controlsCarryTheirNames() {
    PageFixture f;
    f.start();
    // findChild() matches the class as well as the object name, so a control that keeps its name
    // but changes its type gives null and fails here.
    QVERIFY(f.form->findChild<editing::RichTextBox *>(QStringLiteral("RichTextBox1")));
    QCOMPARE(f.form->findChild<QWidget *>(QStringLiteral("WebBrowser1")), f.browser().widget());
    QVERIFY(f.form->findChild<editing::CommonDialog *>(QStringLiteral("CommonDialog1")));
    // The ampersand belongs to the stored text: QLabel uses it to mark the shortcut key, and
    // text() returns it unchanged.
    QCOMPARE(f.form->findChild<QLabel *>(QStringLiteral("Label1"))->text(),
             QStringLiteral("ソース(&S)："));
    QCOMPARE(f.form->findChild<QLabel *>(QStringLiteral("Label2"))->text(),
             QStringLiteral("ブラウザプレビュー(&P)："));
    QVERIFY(!f.form->windowIcon().isNull());
    // One space in the editor font, as designed.
    f.box().setSelStart(0);
    // The selection has to cover the space, so that the font is read from a character. Both
    // getters return optionals; an empty one fails the comparison just as another font would.
    f.box().setSelLength(1);
    QCOMPARE(f.box().SelFontName(), std::optional<QString>(QStringLiteral("ＭＳ Ｐゴシック")));
    QCOMPARE(f.box().SelFontSize(), std::optional<double>(9));
}

void TestPageWindow::menuBarOrder() {
    PageFixture f;
    f.start();
    QStringList names;
    // An entry without a submenu is listed as "?", so it shows up as a difference in the
    // comparison instead of a null menu being dereferenced.
    for (QAction *menu : f.form->menuBar()->actions())
        names << (menu->menu() ? menu->menu()->objectName() : QStringLiteral("?"));
    QCOMPARE(names, (QStringList{"mnuFile", "mnuEdit", "mnuSearch", "mnuTag", "mnuSpeFont",
                                 "mnuJava", "mnuEditSet", "mnuOp", "mnuHelp", "mnuCheck"}));
    // The shared items sit where the File and Settings menus give them.
    const auto items = [&f](const char *menu) {
        // A fresh list for each menu; it hides the outer one. Separators become "-", which makes
        // their positions part of the comparison, so moving one breaks the test.
        QStringList names;
        for (QAction *item : f.form->findChild<QMenu *>(QLatin1String(menu))->actions())
            names << (item->isSeparator() ? QStringLiteral("-") : item->objectName());
        return names;
    };
    QCOMPARE(items("mnuFile"), (QStringList{"FileNew", "FileOpen", "mnuSave", "FileSaveAs",
                                            "FileRevert", "mnuRecentFiles", "-", "mnuPrint",
                                            "FilePrintBrowPrev", "-", "FileExit"}));
    QCOMPARE(items("mnuEditSet"),
             (QStringList{"mnuFont", "mnuFontColor", "mnuBackColor", "-", "mnuSyntaxHighlight",
                          "mnuLineNumbers", "-", "mnuOFFAutoRefresh", "-", "GamenKosei", "-",
                          "mnuAutoCloseTags", "mnuCompletion", "-", "mnuFollowCaret",
                          "mnuScrollSync", "-", "mnuSiteRoot"}));
    QCOMPARE(items("mnuCheck"),
             (QStringList{"mnuCheckHtml", "mnuCheckWhileTyping", "-", "mnuMatchingTag"}));
    QCOMPARE(items("mnuEdit"),
             (QStringList{"EditUndo", "EditRedo", "-", "EditCut", "EditCopy", "EditPaste",
                          "EditDel", "-", "EditAll", "EditDateTime"}));
    QCOMPARE(items("mnuSearch"), (QStringList{"mnuSearchFind", "mnuSearchFindNext", "-",
                                              "mnuSearchReplace", "mnuSearchReplaceNext"}));
}

void TestPageWindow::autoRefreshCheckMarkFollowsFlag() {
    PageFixture f;
    f.start();
    QAction *item = f.action("mnuOFFAutoRefresh");
    QVERIFY(item->isCheckable());
    QVERIFY(!item->isChecked());
    f.trigger("mnuOFFAutoRefresh");
    QVERIFY(item->isChecked());
    QVERIFY(f.form->autoRefreshOff());
    f.trigger("mnuOFFAutoRefresh");
    QVERIFY(!item->isChecked());
    QVERIFY(!f.form->autoRefreshOff());
    // Set through the setter this time: the check mark has to follow the flag itself, not only
    // clicks on the menu item.
    f.form->setAutoRefreshOff(true);
    QVERIFY(item->isChecked());
}

void TestPageWindow::closePromptAskedEveryTime() {
    PageFixture f;
    f.start();
    // Two rounds, because a Cancel must not be remembered: the second close() has to ask again.
    // Nothing has been edited, and the prompt is still expected.
    for (int i = 0; i < 2; ++i) {
        f.host.expectMessage(MessageAnswer::Cancel, [](const editing::MessageRequest &r) {
            QCOMPARE(r.text, kClosePrompt);
            QCOMPARE(r.buttons, MessageButtons::YesNoCancel);
            QCOMPARE(r.icon, MessageIcon::Question);
            QVERIFY(r.title.isEmpty()); // the program's title
        });
        QVERIFY(!f.form->close());
    }
    f.host.expectMessage(MessageAnswer::No);
    QVERIFY(f.form->close());
    QVERIFY(f.host.verifyDone());
}

void TestPageWindow::closeCancelKeepsWindowAndRewritesSettings() {
    PageFixture f;
    f.start();
    f.box().setText(QStringLiteral("<p>kept</p>"));
    // Changed in memory after start(), so the " 8 " read from the settings file below shows that
    // the cancelled close wrote the current state.
    f.state.splitValue = 8;
    f.host.expectMessage(MessageAnswer::Cancel);
    QVERIFY(!f.form->close());
    QCOMPARE(f.box().Text(), QStringLiteral("<p>kept</p>"));
    QVERIFY(f.form->isUntitled());
    QCOMPARE(f.settingsFile("SourceParcent.ini"), QByteArray(" 8 \r\n"));
    // False means the refresh is on: the value follows the off flag. closeYesSavesOpenDocument()
    // switches the refresh off and finds True.
    QCOMPARE(f.settingsFile("AutoUpdate.ini"), QByteArray("False\r\n"));
}

void TestPageWindow::closeYesSavesOpenDocument() {
    PageFixture f;
    f.start();
    f.openDocument(QStringLiteral("a.html"), "<p>old</p>\r\n");
    f.trigger("mnuOFFAutoRefresh"); // so that only the close writes the file
    f.box().setText(QStringLiteral("<p>new</p>"));
    // Confirms that the edit has not reached the disk yet, so the new bytes found after close()
    // can only come from answering Yes.
    QCOMPARE(f.docs.readBytes(QStringLiteral("a.html")), QByteArray("<p>old</p>\r\n"));
    f.host.expectMessage(MessageAnswer::Yes);
    QVERIFY(f.form->close());
    QVERIFY(f.host.verifyDone());
    QCOMPARE(f.docs.readBytes(QStringLiteral("a.html")), QByteArray("<p>new</p>"));
    QCOMPARE(f.settingsFile("AutoUpdate.ini"), QByteArray("True\r\n"));
}

void TestPageWindow::closeYesUntitledSaveCancelledKeepsWindowOpen() {
    PageFixture f;
    f.start();
    f.box().setText(QStringLiteral("<p>unsaved</p>"));
    f.state.splitValue = 2;
    f.host.expectMessage(MessageAnswer::Yes);
    // An untitled document has no path, so Yes leads on to the save dialog. The empty optional
    // plays a cancelled dialog, which must abandon the close as well.
    f.host.expectFile(std::nullopt, [](const editing::FileRequest &r) { QVERIFY(r.save); });
    QVERIFY(!f.form->close());
    QVERIFY(f.host.verifyDone());
    QCOMPARE(f.box().Text(), QStringLiteral("<p>unsaved</p>"));
    QVERIFY(f.form->isUntitled());
    QVERIFY(QDir(f.docs.path()).isEmpty());
    // The settings are written even though the save was given up and the window stays open.
    QCOMPARE(f.settingsFile("SourceParcent.ini"), QByteArray(" 2 \r\n"));
}

void TestPageWindow::closeYesFailedWriteKeepsWindowOpen() {
    PageFixture f;
    f.start();
    f.openDocument(QStringLiteral("gone/a.html"), "<p>a</p>");
    // With the refresh on, the next setText() would already try to write the file. Switched off,
    // the first write falls into the close sequence.
    f.trigger("mnuOFFAutoRefresh");
    f.box().setText(QStringLiteral("<p>b</p>"));
    // Without its folder the file can't be written, while the window still holds its path. So Yes
    // gives a write error instead of a file dialog.
    QVERIFY(QDir(f.docs.path(QStringLiteral("gone"))).removeRecursively());
    const QString path = f.docs.path(QStringLiteral("gone/a.html"));
    f.host.expectMessage(MessageAnswer::Yes);
    // Only the beginning is compared, up to and including the path; what follows it is left open.
    f.host.expectMessage(MessageAnswer::Ok, [&](const editing::MessageRequest &r) {
        QVERIFY(r.text.startsWith(QStringLiteral("ファイルの書き込みに失敗しました！\n") + path));
    });
    QVERIFY(!f.form->close());
    QVERIFY(f.host.verifyDone());
    QCOMPARE(f.box().Text(), QStringLiteral("<p>b</p>"));
    QCOMPARE(f.form->documentPath(), path);
    QCOMPARE(f.settingsFile("AutoUpdate.ini"), QByteArray("True\r\n"));
}

void TestPageWindow::fileExitRunsCloseSequence() {
    PageFixture f;
    f.start();
    // A window that was not shown reports isVisible() as false, so without this the check after
    // Cancel would fail and the one after No would prove nothing.
    f.form->show();
    f.host.expectMessage(MessageAnswer::Cancel,
                         [](const editing::MessageRequest &r) { QCOMPARE(r.text, kClosePrompt); });
    f.trigger("FileExit");
    QVERIFY(f.form->isVisible());
    f.host.expectMessage(MessageAnswer::No);
    f.trigger("FileExit");
    QVERIFY(!f.form->isVisible());
    QVERIFY(f.host.verifyDone());
}

void TestPageWindow::markupCommandsGoThroughTheWindow() {
    // V writes the closing text first, then the opening one: two changes,
    // shown once (the newer); s writes once.
    PageFixture f;
    f.start();
    f.openDocument(QStringLiteral("a.html"), "word");
    // Opening the document has already navigated, so the counts below are taken relative to this
    // one.
    const int before = int(f.browser().navigations.size());
    f.box().setSelStart(0);
    f.box().setSelLength(4);
    f.form->V(QStringLiteral("<B>"), QStringLiteral("</B>"));
    QCOMPARE(f.box().Text(), QStringLiteral("<B>word</B>"));
    // The caret ends up behind the opening text: "<B>" is 3 characters long, so it stands at 3,
    // just before "word", with nothing selected.
    QCOMPARE(f.box().SelStart(), 3);
    QCOMPARE(f.box().SelLength(), 0);
    QCOMPARE(f.browser().navigations.size(), before + 1);
    f.form->s(QStringLiteral("<BR>"));
    // The text goes in at the caret V left at 3, between "<B>" and "word"; a caret put anywhere
    // else would show in this result.
    QCOMPARE(f.box().Text(), QStringLiteral("<B><BR>word</B>"));
    QCOMPARE(f.browser().navigations.size(), before + 2);
    QCOMPARE(f.docs.readBytes(QStringLiteral("a.html")), QByteArray("<B><BR>word</B>"));
}

QTEST_MAIN(TestPageWindow)
#include "tst_page_window.moc"
