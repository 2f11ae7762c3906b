// Quillbeck's main window: its controls, menus and toolbar, the settings
// load at start, the close path with its settings save, and the exits.
#include "editing/rtf/rtf.h"
#include "quill_test_support.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

using editing::MessageAnswer;
using editing::MessageButtons;
using editing::MessageIcon;
using editing::MessageRequest;
using script_editor::Form1;

namespace {

// One snapshot of what a settings round trip must keep: font, text colour and pane background. Two
// snapshots from different windows can be compared without keeping either window's box alive.
struct Look {
    QString fontName;
    double fontSize = 0;
    bool bold = false;
    bool italic = false;
    editing::ColorNumber color = 0;
    editing::ColorNumber back = 0;
};

// The look of the whole text as the user sees it at its start.
Look lookOf(editing::RichTextBox &box) {
    // The reading goes through the selection, so calling this moves the caret and drops whatever
    // was selected in the box passed in.
    box.setSelStart(0);
    box.setSelLength(box.Text().size());
    // A getter that has no single answer for the selection yields the fallback. For the text
    // colour that is -1 and not 0, because 0 is black and would pass for a real colour.
    Look look{box.SelFontName().value_or(QString()), box.SelFontSize().value_or(0),
              box.SelBold().value_or(false),         box.SelItalic().value_or(false),
              box.SelColor().value_or(-1),           box.BackColor()};
    // Leaves a bare caret at the start. With the whole text still selected, a later setSelText
    // would replace it instead of inserting.
    box.setSelLength(0);
    return look;
}

// A failing QCOMPARE returns from this helper alone: the failure is recorded, but the calling test
// runs on to its next line. The fields are compared in order, so the first difference hides the
// later ones.
void compareLooks(const Look &actual, const Look &expected) {
    QCOMPARE(actual.fontName, expected.fontName);
    QCOMPARE(actual.fontSize, expected.fontSize);
    QCOMPARE(actual.bold, expected.bold);
    QCOMPARE(actual.italic, expected.italic);
    QCOMPARE(actual.color, expected.color);
    QCOMPARE(actual.back, expected.back);
}

// Separators are listed by their object names like other actions, so comparing the result with a
// fixed list checks both where the dividers stand and the order of the commands.
QStringList names(const QList<QAction *> &actions) {
    QStringList out;
    for (const QAction *a : actions)
        out << a->objectName();
    return out;
}

} // namespace

// QtTest runs the private slots in the order declared here, and a slot ending in _data supplies
// the rows for the slot of the same name. Each test builds its own QuillFixture, scripts the
// answers on f.host before the action that asks for them, and then calls verifyDone or looks at
// shown(). Calling f.start() twice on one fixture acts as two runs of the program over the same
// settings files.
class TestScriptWindow : public QObject {
    Q_OBJECT

private slots:
    void startsUntitledWithTheBasicScriptElement();
    void designedControls();
    void menuItems_data();
    void menuItems();
    void menusInOrder();
    void toolbarButtons();
    void toolbarClick_data();
    void toolbarClick();
    void backColourLineAtStart_data();
    void backColourLineAtStart();
    void unusableFontFileIsIgnored_data();
    void unusableFontFileIsIgnored();
    void closePromptIsAskedStraightAfterStart();
    void closeCancelKeepsWindowAndFiles();
    void closeNoWritesBothSettingsFiles();
    void fontAndColoursCarryAcrossRuns();
    void commandsWriteTheSettingsAsTheCloseDoes();
    void closeYesOnUntitledSavesUnderTheChosenName();
    void closeYesWithAPathSavesInPlace();
    void closeYesWithoutWritingKeepsWindowOpen_data();
    void closeYesWithoutWritingKeepsWindowOpen();
    void settingsWriteFailureAtCloseIsReportedOnce();
    void exitGoesThroughTheClosePath();
    void forcedExit_data();
    void forcedExit();
    void paneFollowsTheWindowSize();
};

void TestScriptWindow::startsUntitledWithTheBasicScriptElement() {
    QuillFixture f;
    auto form = f.start();
    QCOMPARE(form->Caption(), QStringLiteral("Quillbeck"));
    QCOMPARE(form->RichTextBox1->Text(), inPane(kBasic));
    // The designed colours: the system's window background.
    QCOMPARE(form->RichTextBox1->BackColor(), editing::kSystemWindowBackground);
    // BackColor gives the stored number of the system colour; this checks what that number turns
    // into on screen, which is the palette's base colour.
    QCOMPARE(shownBackground(*form->RichTextBox1), QPalette().color(QPalette::Base));
    QVERIFY(f.host.shown().isEmpty());
    // Starting reads the settings but must not create them. Later tests use the existence of these
    // files as proof that a save took place.
    QVERIFY(!QFile::exists(f.fontFile()));
    QVERIFY(!QFile::exists(f.backFile()));
}

void TestScriptWindow::designedControls() {
    QuillFixture f;
    auto form = f.start();
    QCOMPARE(form->findChild<editing::RichTextBox *>("RichTextBox1"), form->RichTextBox1);
    QCOMPARE(form->findChild<QToolBar *>("Toolbar1"), form->Toolbar1);
    QCOMPARE(form->CommonDialog1->DefaultExt, QStringLiteral("js"));
    // The filter is a flat list of label and pattern pairs split by bars, so the script pattern
    // comes first and the one for every file second.
    QCOMPARE(
        form->CommonDialog1->Filter,
        QStringLiteral("Java Script ファイル （*.js）|*.js|すべての種類のファイル （*.*）|*.*"));
    QCOMPARE(form->CommonDialog2->DefaultExt, QString());
    QCOMPARE(form->CommonDialog2->Filter, QStringLiteral("すべての種類のファイル （*.*）|*.*"));
    // 330 twips high; the pane starts 360 twips below the top of the inner area.
    QCOMPARE(form->Toolbar1->height(), 22);
    // At 15 twips to the pixel, 330 / 15 = 22 for the toolbar's height and 360 / 15 = 24 for the
    // pane's top. The toolbar's height and the pane's top are therefore two different numbers, and
    // both are checked.
    QCOMPARE(form->RichTextBox1->pos(), QPoint(0, 24));
    QVERIFY(!form->windowIcon().isNull());
}

// An empty QKeySequence in a row is a demand too: that item must have no shortcut at all.
void TestScriptWindow::menuItems_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QKeySequence>("shortcut");
    QTest::newRow("FileNew") << "FileNew"
                             << "新規作成(&N)" << QKeySequence("Ctrl+N");
    QTest::newRow("FileOpen") << "FileOpen"
                              << "既存のファイルを開く(&O)..." << QKeySequence("Ctrl+O");
    QTest::newRow("FileSave") << "FileSave"
                              << "上書き保存(&S)" << QKeySequence("Ctrl+S");
    QTest::newRow("FileSaveAs") << "FileSaveAs"
                                << "名前をつけて保存(&A)..." << QKeySequence();
    QTest::newRow("FileExit") << "FileExit"
                              << "Quillbeck の終了(&X)" << QKeySequence();
    QTest::newRow("FileExitFalt") << "FileExitFalt"
                                  << "Quillbeck の強制終了" << QKeySequence();
    QTest::newRow("HelpAbout") << "HelpAbout"
                               << "バージョン情報(&A)..." << QKeySequence("F1");
    QTest::newRow("fontIn") << "fontIn"
                            << "js.font ファイルのインポート..." << QKeySequence();
    QTest::newRow("fontout") << "fontout"
                             << "js.font ファイルのエクスポート..." << QKeySequence();
    QTest::newRow("backin") << "backin"
                            << "js.back ファイルのインポート..." << QKeySequence();
    QTest::newRow("backout") << "backout"
                             << "js.back ファイルのエクスポート..." << QKeySequence();
    QTest::newRow("HelpEditSettingFile") << "HelpEditSettingFile"
                                         << "【非推奨】 設定ファイルの編集..." << QKeySequence();
}

void TestScriptWindow::menuItems() {
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QKeySequence, shortcut);
    QuillFixture f;
    auto form = f.start();
    const QAction *action = form->findChild<QAction *>(name);
    // findChild gives null when no action has the name, so this must come before the lines that
    // use the pointer. A renamed action then fails its own row instead of crashing the run.
    QVERIFY(action);
    QCOMPARE(action->text(), caption);
    QCOMPARE(action->shortcut(), shortcut);
    QVERIFY(action->isEnabled());
}

void TestScriptWindow::menusInOrder() {
    QuillFixture f;
    auto form = f.start();
    QStringList visibleMenus;
    for (QAction *menu : form->menuBar()->actions()) {
        // Hidden entries of the menu bar are passed over, so the list below fixes just what the
        // user can see and in which order.
        if (menu->isVisible())
            visibleMenus << menu->text();
    }
    QCOMPARE(visibleMenus, (QStringList{"ファイル(&F)", "編集(&E)", "検索(&S)", "挿入(&I)",
                                        "カスタマイズ(&C)", "ヘルプとサポート(&H)"}));
    QCOMPARE(names(form->findChild<QMenu *>("File")->actions()),
             (QStringList{"FileNew", "FileOpen", "FileSave", "FileSaveAs", "mnuRecentFiles",
                          "FileBar0", "FilePrint", "FileBar1", "FileExit", "FileExitFalt"}));
    QCOMPARE(names(form->findChild<QMenu *>("Edit")->actions()),
             (QStringList{"EditUndo", "EditRedo", "EditBarUndo", "EditCut", "EditCopy", "EditPaste",
                          "EditDel", "EditBar0", "EditSelextAll", "EditDateTime"}));
    QCOMPARE(names(form->findChild<QMenu *>("Search")->actions()),
             (QStringList{"SearchFind", "SearchFindNext", "SearchBar0", "SearchReplace",
                          "SearchReplaceNext"}));
    QCOMPARE(names(form->findChild<QMenu *>("Set")->actions()),
             (QStringList{"SetFont", "SetFontCol", "SetBackCol", "SetBar0", "SetSyntaxHighlight",
                          "SetLineNumbers", "SetCompletion"}));
    QCOMPARE(names(form->findChild<QMenu *>("Help")->actions()),
             (QStringList{"HelpAbout", "HelpBar0", "fontIn", "fontout", "backin", "backout",
                          "HelpBar1", "HelpEditSettingFile"}));
    // The lists above prove that an action named HelpBar0 is in its place; this proves that it is
    // drawn as a divider and not as a command.
    QVERIFY(form->findChild<QAction *>("HelpBar0")->isSeparator());
}

void TestScriptWindow::toolbarButtons() {
    QuillFixture f;
    auto form = f.start();
    const QList<QAction *> buttons = form->Toolbar1->actions();
    // This comparison also guards the loop below, which uses one index for both lists: it stops
    // the test unless there are nine buttons, as many as there are tips.
    QCOMPARE(names(buttons),
             (QStringList{"new", "open", "save", "Bar0", "print", "Bar1", "cut", "copy", "paste"}));
    // An empty tip marks a separator. Indexes 3 and 5 are empty, matching Bar0 and Bar1 in the
    // list of names.
    const QStringList tips{"新規作成", "開く",     "保存",   "",        "印刷",
                           "",         "切り取り", "コピー", "貼り付け"};
    for (int i = 0; i < buttons.size(); ++i) {
        QCOMPARE(buttons[i]->isSeparator(), tips[i].isEmpty());
        if (buttons[i]->isSeparator())
            continue;
        QCOMPARE(buttons[i]->toolTip(), tips[i]);
        // A picture always shows, whether or not the system has an icon theme.
        QVERIFY2(!buttons[i]->icon().pixmap(16).isNull(), qPrintable(buttons[i]->objectName()));
    }
}

// The dialog column holds "open", "save" or nothing, and renews tells whether the pane must go
// back to the starting script. The last two rows name no button, so they check that a key the
// handler does not know changes nothing.
void TestScriptWindow::toolbarClick_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("dialog"); // the dialog the button shows, if any
    QTest::addColumn<bool>("renews");
    QTest::newRow("new") << "new"
                         << "" << true;
    QTest::newRow("open") << "open"
                          << "open" << false;
    QTest::newRow("save, untitled") << "save"
                                    << "save" << false;
    QTest::newRow("separator Bar0") << "Bar0"
                                    << "" << false;
    QTest::newRow("separator Bar1") << "Bar1"
                                    << "" << false;
    QTest::newRow("key in another case") << "New"
                                         << "" << false;
    QTest::newRow("empty key") << ""
                               << "" << false;
}

void TestScriptWindow::toolbarClick() {
    QFETCH(QString, key);
    QFETCH(QString, dialog);
    QFETCH(bool, renews);
    QuillFixture f;
    auto form = f.start();
    // Makes the document differ from the starting script, so that a click which renews it can be
    // told from one which does nothing.
    form->RichTextBox1->setText(QStringLiteral("typed"));
    if (key == QLatin1String("new") || key == QLatin1String("open"))
        f.host.expectMessage(editing::MessageAnswer::No); // the typed text may go
    if (!dialog.isEmpty()) {
        // The nullopt stands for a cancelled file dialog, so both "open" and "save" must leave the
        // typed text in place. The check on r.save tells the two kinds of dialog apart. The lambda
        // copies the dialog name because it runs later, during the click.
        f.host.expectFile(std::nullopt, [dialog](const editing::FileRequest &r) {
            QCOMPARE(r.save, dialog == QLatin1String("save"));
        });
    }
    QAction *button = form->Toolbar1->findChild<QAction *>(key);
    // A real button is triggered, which also tests its connection to the handler. "New" finds no
    // action, since names are compared with case, and goes to the handler directly. The empty key
    // is kept away from the button path because findChild can match an unnamed child when given an
    // empty name.
    if (button && !key.isEmpty())
        button->trigger();
    else
        form->Toolbar1_ButtonClick(key);
    QVERIFY(f.host.verifyDone());
    QCOMPARE(form->RichTextBox1->Text(), renews ? inPane(kBasic) : QStringLiteral("typed"));
    QCOMPARE(form->Caption(), QStringLiteral("Quillbeck"));
}

// The numbers hold red in the lowest byte: 255 is pure red, 65280 (255 * 256) pure green and
// 16711680 (255 * 65536) pure blue. A row that expects the designed value says that the line must
// be refused as a whole, not read in part.
void TestScriptWindow::backColourLineAtStart_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("expected");
    const int designed = editing::kSystemWindowBackground;
    QTest::newRow("red") << QByteArray(" 255 \r\n") << 255;
    QTest::newRow("blanks around, further lines ignored")
        << QByteArray("   65280   \r\n255\r\nabc\r\n") << 65280;
    QTest::newRow("no line end") << QByteArray("16711680") << 16711680;
    // A system colour has the top bit set, so as a signed 32-bit number it is negative:
    // -2147483648 + 8 = -2147483640, which is 0x80000008.
    QTest::newRow("system colour, negative") << QByteArray("-2147483640 \r\n") << int(0x80000008u);
    // The first line decides even when it is blank; the 255 on the second line must not be picked
    // up.
    QTest::newRow("empty first line") << QByteArray("\r\n255\r\n") << designed;
    QTest::newRow("letters") << QByteArray("red\r\n") << designed;
    QTest::newRow("number then letters") << QByteArray("255 red\r\n") << designed;
    // 4294967296 is 2 to the power 32, whose low 32 bits are all zero. A reader that cut the
    // number down to 32 bits would turn the pane black here.
    QTest::newRow("past 32 bits") << QByteArray(" 4294967296 \r\n") << designed;
    // 16777216 is 0x1000000, one more than 0xFFFFFF, the greatest value that three colour bytes
    // can hold.
    QTest::newRow("refused as a colour") << QByteArray(" 16777216 \r\n") << designed;
    // -2147483648 + 255 = -2147483393, so the top bit marks a system colour but the index 255
    // belongs to none that is known.
    QTest::newRow("unknown system colour") << QByteArray("-2147483393 \r\n") << designed;
    // The length is given because the data starts with a zero byte; without it the array would end
    // there and the row would repeat the empty file.
    QTest::newRow("binary") << QByteArray("\x00\xff\xfe\x01\x02", 5) << designed;
    QTest::newRow("empty file") << QByteArray() << designed;
}

void TestScriptWindow::backColourLineAtStart() {
    QFETCH(QByteArray, file);
    QFETCH(int, expected);
    QuillFixture f;
    // The file has to be in place before start(), as the settings are read while the window is
    // being set up.
    QVERIFY(writeBytes(f.backFile(), file));
    auto form = f.start();
    QCOMPARE(form->RichTextBox1->BackColor(), expected);
    QCOMPARE(form->RichTextBox1->Text(), inPane(kBasic));
    QVERIFY(f.host.shown().isEmpty());
}

void TestScriptWindow::unusableFontFileIsIgnored_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::newRow("plain text") << QByteArray("MS Gothic 12 bold\r\n");
    QTest::newRow("truncated RTF") << QByteArray("{\\rtf1\\ansi{\\fonttbl{\\f0 Ari");
    // Nine bytes, counted by hand because the first is zero. The RTF opening stands at offset 3
    // and not at the start, so this must not be taken for an RTF document, and the look comparison
    // in the test applies to this row too.
    QTest::newRow("binary") << QByteArray("\x00\x01\xff{\\rtf\x80", 9);
    QTest::newRow("empty") << QByteArray();
}

void TestScriptWindow::unusableFontFileIsIgnored() {
    QFETCH(QByteArray, file);
    Look designed;
    {
        // The reference look comes from a run with no settings files. The block ends that window
        // and its fixture before the fixture under test is built.
        QuillFixture fresh;
        auto form = fresh.start();
        designed = lookOf(*form->RichTextBox1);
    }
    QuillFixture f;
    QVERIFY(writeBytes(f.fontFile(), file));
    auto form = f.start();
    QCOMPARE(form->RichTextBox1->Text(), inPane(kBasic));
    QCOMPARE(form->Caption(), QStringLiteral("Quillbeck"));
    QVERIFY(f.host.shown().isEmpty());
    if (!file.startsWith("{\\rtf")) // a truncated document gives what could be read
        compareLooks(lookOf(*form->RichTextBox1), designed);
}

void TestScriptWindow::closePromptIsAskedStraightAfterStart() {
    QuillFixture f;
    auto form = f.start();
    f.host.expectMessage(MessageAnswer::Cancel, [](const MessageRequest &r) {
        QCOMPARE(r.text, kClosePrompt);
        QCOMPARE(r.buttons, MessageButtons::YesNoCancel);
        QCOMPARE(r.icon, MessageIcon::Question);
        // An empty title is part of what is expected: the request leaves the title unset and does
        // not name the program itself.
        QCOMPARE(r.title, QString());
    });
    // close() returns false when the window refuses the close event, which is how a Cancel answer
    // shows here. The prompt comes even though nothing was typed after the start.
    QVERIFY(!form->close());
    QVERIFY(f.host.verifyDone());
}

void TestScriptWindow::closeCancelKeepsWindowAndFiles() {
    QuillFixture f;
    // A complete document whose text is one space, at 20 points, since RTF counts font sizes in
    // half points (\fs40).
    const QByteArray font = "{\\rtf1\\ansi{\\fonttbl{\\f0 Serif;}}\\f0\\fs40  }";
    QVERIFY(writeBytes(f.fontFile(), font));
    QVERIFY(writeBytes(f.backFile(), " 255 \r\n"));
    auto form = f.start();
    form->show();
    form->RichTextBox1->setText(QStringLiteral("kept"));
    // The pane now differs from the file: a save would write 16711680 where the file says 255, so
    // the byte comparison below would notice it.
    form->RichTextBox1->setBackColor(editing::rgbNumber(0, 0, 255));
    f.host.expectMessage(MessageAnswer::Cancel);
    QVERIFY(!form->close());
    QVERIFY(form->isVisible());
    QCOMPARE(form->RichTextBox1->Text(), QStringLiteral("kept"));
    QCOMPARE(bytesOf(f.fontFile()), font);
    QCOMPARE(bytesOf(f.backFile()), QByteArray(" 255 \r\n"));
}

void TestScriptWindow::closeNoWritesBothSettingsFiles() {
    QuillFixture f;
    auto form = f.start();
    // Taken before the text is replaced, so it describes the window as started and can be compared
    // with the next run.
    const Look first = lookOf(*form->RichTextBox1);
    form->RichTextBox1->setText(QStringLiteral("not saved"));
    QVERIFY(f.closeWithNo(*form));
    QVERIFY(f.host.verifyDone());

    // "js.back": the system colour as a negative number, one blank, CR LF.
    QCOMPARE(bytesOf(f.backFile()), QByteArray("-2147483643 \r\n"));
    // "js.font": an RTF document of one space in the designed font.
    const QByteArray font = bytesOf(f.fontFile());
    QVERIFY(editing::looksLikeRtf(font));
    const editing::RtfReadResult read = editing::readRtf(font);
    QVERIFY(read.ok);
    QString text;
    // The reader returns the text as runs of equal formatting, so the pieces are joined before the
    // comparison. As the joined text must be one space, there is at least one run for the first()
    // calls below.
    for (const editing::RtfRun &run : read.runs)
        text += run.text;
    QCOMPARE(text, QStringLiteral(" "));
    QCOMPARE(read.runs.first().format.fontName, first.fontName);
    QCOMPARE(read.runs.first().format.fontSize, first.fontSize);

    // A second start on the same fixture reads the files just written. The starting script must
    // return, and not the text left unsaved: the font file carries a look and no document.
    auto next = f.start();
    QCOMPARE(next->RichTextBox1->Text(), inPane(kBasic));
    compareLooks(lookOf(*next->RichTextBox1), first);
    // The host has counted across both runs, so the single entry is the close prompt of the first;
    // the second start showed nothing.
    QVERIFY(f.host.shown().size() == 1);
}

void TestScriptWindow::fontAndColoursCarryAcrossRuns() {
    QuillFixture f;
    auto form = f.start();
    editing::RichTextBox &box = *form->RichTextBox1;
    // As the font and colour commands leave it: the whole text formatted.
    box.setSelStart(0);
    box.setSelLength(box.Text().size());
    box.setSelFontName(QStringLiteral("Noto Serif"));
    box.setSelFontSize(14);
    box.setSelBold(true);
    box.setSelItalic(true);
    box.setSelColor(editing::rgbNumber(0, 0, 128));
    box.setSelLength(0);
    // Red and green at full strength give 255 + 255 * 256 = 65535, the number expected in the file
    // after the close. A number that is not negative is written with a blank where the minus sign
    // would stand.
    box.setBackColor(editing::rgbNumber(255, 255, 0));
    const Look chosen = lookOf(box);
    QVERIFY(f.closeWithNo(*form));
    QCOMPARE(bytesOf(f.backFile()), QByteArray(" 65535 \r\n"));

    auto next = f.start();
    compareLooks(lookOf(*next->RichTextBox1), chosen);
    QCOMPARE(shownBackground(*next->RichTextBox1), QColor(255, 255, 0));
    // What is typed takes the same font.
    next->RichTextBox1->setSelStart(5);
    // Inserted in the middle of the text, so the lookOf call that follows spans both the old
    // characters and the new one.
    next->RichTextBox1->setSelText(QStringLiteral("x"));
    QCOMPARE(lookOf(*next->RichTextBox1).fontName, QStringLiteral("Noto Serif"));
}

// Written at once, the files hold what the close then writes again, byte for
// byte, and the document is left as it was.
void TestScriptWindow::commandsWriteTheSettingsAsTheCloseDoes() {
    QuillFixture f;
    auto form = f.start();
    // Bold stays at its default, so the choice differs from the bold italic one of the test above.
    editing::FontChoice font;
    font.name = QStringLiteral("Noto Serif");
    font.size = 14;
    font.italic = true;
    // The answer is queued before the trigger because the command asks for the font while
    // trigger() is still running. The two colour commands follow the same order.
    f.host.expectFont(font);
    trigger(*form, QStringLiteral("SetFont"));
    f.host.expectColor(QColor(0, 0, 128));
    trigger(*form, QStringLiteral("SetFontCol"));
    f.host.expectColor(QColor(255, 255, 0));
    trigger(*form, QStringLiteral("SetBackCol"));
    QVERIFY(f.host.verifyDone());
    QCOMPARE(form->RichTextBox1->Text(), inPane(kBasic));
    // Read after all three commands, so it includes the text colour as well as the font. The close
    // below must reproduce exactly these bytes.
    const QByteArray font1 = bytesOf(f.fontFile());
    QVERIFY(font1.contains("Noto Serif"));
    QCOMPARE(bytesOf(f.backFile()), QByteArray(" 65535 \r\n"));
    QVERIFY(f.closeWithNo(*form));
    QCOMPARE(bytesOf(f.fontFile()), font1);
    QCOMPARE(bytesOf(f.backFile()), QByteArray(" 65535 \r\n"));
}

void TestScriptWindow::closeYesOnUntitledSavesUnderTheChosenName() {
    QuillFixture f;
    auto form = f.start();
    f.host.expectMessage(MessageAnswer::Yes);
    // The document has no path yet, so Yes leads to a save dialog, and the callback makes sure
    // that it is not an open dialog.
    f.host.expectFile(f.docs.path("closing.js"),
                      [](const editing::FileRequest &r) { QVERIFY(r.save); });
    QVERIFY(form->close());
    QVERIFY(f.host.verifyDone());
    // The file is compared with kBasic as it is, while tests that look at the pane use
    // inPane(kBasic): the pane's form of the text must not reach the disk.
    QCOMPARE(bytesOf(f.docs.path("closing.js")), kBasic.toUtf8());
    QVERIFY(QFile::exists(f.fontFile()));
    QVERIFY(QFile::exists(f.backFile()));
}

void TestScriptWindow::closeYesWithAPathSavesInPlace() {
    QuillFixture f;
    QVERIFY(f.docs.writeBytes("open.js", "var a;"));
    auto form = f.start();
    f.host.expectFile(f.docs.path("open.js"));
    form->FileOpen();
    // "var a;" has six characters, so 6 is the end of the text and the insertion gives "var a; //
    // more".
    form->RichTextBox1->setSelStart(6);
    form->RichTextBox1->setSelText(QStringLiteral(" // more"));
    // No file answer is queued: the document already has a path, so Yes must write there without
    // asking for a name.
    f.host.expectMessage(MessageAnswer::Yes);
    QVERIFY(form->close());
    QVERIFY(f.host.verifyDone());
    QCOMPARE(f.docs.readBytes("open.js"), QByteArray("var a; // more"));
    QVERIFY(QFile::exists(f.backFile()));
}

// Mend: answering Yes means "keep my document"; when it was not written,
// the window stays open, as after Cancel, and no settings file is written.
void TestScriptWindow::closeYesWithoutWritingKeepsWindowOpen_data() {
    QTest::addColumn<bool>("dialogCancelled");
    QTest::newRow("save dialog cancelled") << true;
    QTest::newRow("write failed") << false;
}

void TestScriptWindow::closeYesWithoutWritingKeepsWindowOpen() {
    QFETCH(bool, dialogCancelled);
    QuillFixture f;
    auto form = f.start();
    form->show();
    form->RichTextBox1->setText(QStringLiteral("precious"));
    f.host.expectMessage(MessageAnswer::Yes);
    if (dialogCancelled) {
        f.host.expectFile(std::nullopt);
    } else {
        // The folder is not created, so the file cannot be opened for writing, and the error
        // message is queued after the file dialog because it comes as a result of it.
        f.host.expectFile(f.docs.path("missing-folder/a.js"));
        f.host.expectMessage(MessageAnswer::Ok, [](const MessageRequest &r) {
            QVERIFY(r.text.startsWith(QStringLiteral("ファイルの書き込みに失敗しました！\r\n")));
        });
    }
    QVERIFY(!form->close());
    QVERIFY(f.host.verifyDone());
    QVERIFY(form->isVisible());
    QCOMPARE(form->RichTextBox1->Text(), QStringLiteral("precious"));
    // Shows the order inside the close: the settings are saved after the document question is
    // settled, not before it.
    QVERIFY(!QFile::exists(f.fontFile()));
    QVERIFY(!QFile::exists(f.backFile()));
}

// Mend: a settings file that cannot be written is reported once, naming
// the files, and the close goes on.
void TestScriptWindow::settingsWriteFailureAtCloseIsReportedOnce() {
    QuillFixture f;
    // A folder where each file should be: neither can be written.
    QVERIFY(QDir().mkpath(f.fontFile()));
    QVERIFY(QDir().mkpath(f.backFile()));
    auto form = f.start();
    f.host.expectMessage(MessageAnswer::No);
    // One answer serves two failures. A message for each file would ask for a third answer that is
    // not scripted, so both paths must stand in the same text.
    f.host.expectMessage(MessageAnswer::Ok, [&f](const MessageRequest &r) {
        QVERIFY(r.text.startsWith(QStringLiteral("設定ファイルの書き込みに失敗しました！")));
        QVERIFY(r.text.contains(QDir::toNativeSeparators(f.fontFile())));
        QVERIFY(r.text.contains(QDir::toNativeSeparators(f.backFile())));
        QCOMPARE(r.buttons, MessageButtons::Ok);
        QCOMPARE(r.icon, MessageIcon::None);
    });
    QVERIFY(form->close());
    QVERIFY(f.host.verifyDone());
}

void TestScriptWindow::exitGoesThroughTheClosePath() {
    QuillFixture f;
    auto form = f.start();
    form->show();
    // Cancel first and No second, on the same window: a refused exit must leave the command able
    // to ask again.
    f.host.expectMessage(MessageAnswer::Cancel,
                         [](const MessageRequest &r) { QCOMPARE(r.text, kClosePrompt); });
    form->findChild<QAction *>("FileExit")->trigger();
    QVERIFY(form->isVisible());
    f.host.expectMessage(MessageAnswer::No);
    form->findChild<QAction *>("FileExit")->trigger();
    QVERIFY(f.host.verifyDone());
    QVERIFY(!form->isVisible());
    QVERIFY(QFile::exists(f.backFile()));
}

void TestScriptWindow::forcedExit_data() {
    QTest::addColumn<MessageAnswer>("answer");
    QTest::newRow("Yes ends at once") << MessageAnswer::Yes;
    QTest::newRow("No goes on") << MessageAnswer::No;
}

void TestScriptWindow::forcedExit() {
    QFETCH(MessageAnswer, answer);
    QuillFixture f;
    const QByteArray font = "{\\rtf1\\ansi{\\fonttbl{\\f0 Serif;}}\\f0\\fs24  }";
    QVERIFY(writeBytes(f.fontFile(), font));
    QVERIFY(writeBytes(f.backFile(), " 255 \r\n"));
    auto form = f.start();
    form->show();
    // Colour and text are changed so that a settings save or a renewed document would show. The
    // files must keep 255 and the old RTF under both answers.
    form->RichTextBox1->setBackColor(editing::rgbNumber(0, 255, 0));
    form->RichTextBox1->setText(QStringLiteral("unsaved"));
    f.host.expectMessage(answer, [](const MessageRequest &r) {
        QCOMPARE(r.text,
                 QStringLiteral("この機能はプログラムが終了しなくなった時に使用するものです！"
                                "一般にはあまり使用すべきでありません！\r\n本当に続行しますか？"));
        QCOMPARE(r.buttons, MessageButtons::YesNo);
        QCOMPARE(r.icon, MessageIcon::Question);
    });
    form->findChild<QAction *>("FileExitFalt")->trigger();
    QVERIFY(f.host.verifyDone()); // no close prompt, no other message
    // The fixture counts requests to end the program, so the test process lives on after Yes and
    // the checks below run for both answers.
    QCOMPARE(f.terminations.count(), answer == MessageAnswer::Yes ? 1 : 0);
    QCOMPARE(bytesOf(f.fontFile()), font);
    QCOMPARE(bytesOf(f.backFile()), QByteArray(" 255 \r\n"));
    QCOMPARE(form->RichTextBox1->Text(), QStringLiteral("unsaved"));
}

void TestScriptWindow::paneFollowsTheWindowSize() {
    QuillFixture f;
    auto form = f.start();
    form->show();
    // Sizes are settled by the window system, so the test waits for the window to be on screen
    // before it measures anything.
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    const QWidget *inner = form->centralWidget();
    const auto resizeTo = [&](int width, int height) {
        form->resize(width, height);
        // The window system may deliver the new size later.
        QTRY_COMPARE(inner->width(), width);
        // The inner area starts below the menu bar, so its top plus its height must reach the
        // window's bottom edge. Waiting for this and for the width makes sure that the new layout
        // is complete before fitted() measures it.
        QTRY_COMPARE(inner->y() + inner->height(), form->height());
    };
    const auto fitted = [&] {
        const QRect pane = form->RichTextBox1->geometry();
        QCOMPARE(pane.topLeft(), QPoint(0, 24));
        QCOMPARE(pane.width(), inner->width());
        // The height is the inner height less the toolbar's 22 pixels. With an inner height of 376
        // the pane is 354 high.
        QCOMPARE(pane.height(), inner->height() - form->Toolbar1->height());
        QCOMPARE(form->Toolbar1->width(), inner->width());
    };
    resizeTo(900, 600);
    fitted();
    resizeTo(400, 300);
    fitted();
    const int height = form->RichTextBox1->height();
    // Lower than the toolbar: the pane keeps its last height.
    form->centralWidget()->resize(400, 10);
    QCOMPARE(form->RichTextBox1->height(), height);
    QCOMPARE(form->RichTextBox1->width(), 400);
    form->resize(400, 1);
    // A fixed wait instead of QTRY_COMPARE, because the window system decides how small the window
    // may get and there is no exact size to wait for.
    QTest::qWait(50);
    form->showMinimized();
    form->showNormal();
    // After the tiny and the minimised state, an ordinary size must fit again, so the kept height
    // does not stick.
    resizeTo(500, 400);
    fitted();
    QVERIFY(f.host.shown().isEmpty());
}

// Creates the QApplication that widgets need before the tests run. The moc file is included below
// because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestScriptWindow)
#include "tst_script_window.moc"
