// Import and export of the two settings files (Help menu), and how an
// import shows at once and persists.
#include "quill_test_support.h"

#include <QAction>
#include <QDir>

using editing::MessageAnswer;
using editing::MessageButtons;
using editing::MessageIcon;
using editing::MessageRequest;

namespace {

// One space in an unusual font, 20 point, bold, red.
const QByteArray kRedSerifFont = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Quillbeck Test Serif;}}"
                                 "{\\colortbl;\\red255\\green0\\blue0;}\\f0\\fs40\\b\\cf1  }";

// Drives the four import and export commands of the script editor against temporary settings files
// and checks files, messages and the live text control. A test puts its input files in place,
// starts a form, queues the file choice and the messages it expects, and only then runs the
// command, because the scripted host has to hold the answers when the dialogs open. An import
// copies the chosen file over the settings file first and then reads that copy into the control,
// so one import can report success and then failure. Persistence is checked by closing the form
// and starting a second one from the same fixture.
void expectOk(ScriptedDialogHost &host, const QString &text) {
    // The text is captured by value because the lambda runs later, when the message appears, after
    // this helper has returned and a temporary argument is gone. QCOMPARE leaves only the lambda
    // on a mismatch, so the lambda must return void.
    host.expectMessage(MessageAnswer::Ok, [text](const MessageRequest &r) {
        QCOMPARE(r.text, text);
        QCOMPARE(r.buttons, MessageButtons::Ok);
        QCOMPARE(r.icon, MessageIcon::None);
        QCOMPARE(r.title, QString());
    });
}

// A failure message names the file that failed and why, on a line of its own.
void expectFailure(ScriptedDialogHost &host, const QString &failure, const QString &path,
                   const QString &reason) {
    // The path takes the platform's separators, and the reason follows it directly in full-width
    // brackets. Any change of wording, bracket or line break in the program therefore fails the
    // exact comparison in expectOk.
    expectOk(host, failure + QStringLiteral("\r\n") + QDir::toNativeSeparators(path) +
                       QStringLiteral("（") + reason + QStringLiteral("）"));
}

} // namespace

// Qt Test runs the private slots as test cases and pairs a slot with the one of the same name
// ending in _data, which supplies its rows. A new case has to be declared here to run.
class TestSettingsTools : public QObject {
    Q_OBJECT

private slots:
    void dialogTitlesAndCancel_data();
    void dialogTitlesAndCancel();
    void importOfARedBackColourShowsAtOnceAndPersists();
    void importOfABackColourOfLettersKeepsTheColour();
    void importOfAFontKeepsTheTextAndSwitchesTheFont();
    void importOfAFontKeepsTheDocumentsEncoding();
    void importOfAFileThatIsNoRtfIsReported();
    void importOfAnUnreadableFileLeavesTheSettingsFile();
    void exportBeforeTheSettingsExistFails_data();
    void exportBeforeTheSettingsExistFails();
    void exportCopiesTheStateOfTheLastClose();
    void exportToAnUnwritablePlaceFails();
};

void TestSettingsTools::dialogTitlesAndCancel_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("save");
    // The name offered in the dialog: empty for the imports, the settings file's own name for the
    // exports.
    QTest::addColumn<QString>("preset");
    QTest::newRow("fontIn") << "fontIn"
                            << "js.font ファイルのインポート" << false << "";
    QTest::newRow("backin") << "backin"
                            << "js.back ファイルのインポート" << false << "";
    QTest::newRow("fontout") << "fontout"
                             << "js.font ファイルのエクスポート" << true << "js.font";
    QTest::newRow("backout") << "backout"
                             << "js.back ファイルのエクスポート" << true << "js.back";
}

// Cancel: nothing copied, nothing shown, nothing applied.
void TestSettingsTools::dialogTitlesAndCancel() {
    QFETCH(QString, command);
    QFETCH(QString, title);
    QFETCH(bool, save);
    QFETCH(QString, preset);
    QuillFixture f;
    // Both settings files exist before the start, so the checks at the end can tell an untouched
    // file from one that was never there.
    QVERIFY(writeBytes(f.fontFile(), kRedSerifFont));
    QVERIFY(writeBytes(f.backFile(), " 255 \r\n"));
    QVERIFY(f.docs.writeBytes("other", " 65280 \r\n"));
    auto form = f.start();
    // Shared by both ways of cancelling. It captures the row's values by reference, which works
    // because the dialogs open inside this function, while those locals still exist.
    const auto check = [&](const editing::FileRequest &r) {
        QCOMPARE(r.title, title);
        QCOMPARE(r.save, save);
        QCOMPARE(r.initialName, preset);
        QCOMPARE(r.defaultSuffix, QString());
    };
    f.host.expectFile(std::nullopt, check);
    trigger(*form, command);
    f.host.expectFile(QString(), check); // an empty name counts as Cancel
    trigger(*form, command);
    QVERIFY(f.host.verifyDone());
    // After a cancel neither the success nor the failure message may appear.
    QVERIFY(f.host.messages().isEmpty());
    QCOMPARE(bytesOf(f.fontFile()), kRedSerifFont);
    QCOMPARE(bytesOf(f.backFile()), QByteArray(" 255 \r\n"));
    // 255 was read from the settings file at the start, so this shows that cancelling did not
    // reset or replace the live colour.
    QCOMPARE(form->RichTextBox1->BackColor(), 255);
}

void TestSettingsTools::importOfARedBackColourShowsAtOnceAndPersists() {
    QuillFixture f;
    QVERIFY(f.docs.writeBytes("red.back", " 255 \r\n"));
    auto form = f.start();
    // Kept to prove that changing the background leaves the document text alone.
    const QString text = form->RichTextBox1->Text();
    f.host.expectFile(f.docs.path("red.back"));
    expectOk(f.host, QStringLiteral("js.back ファイルのインポートに成功しました！"));
    trigger(*form, QStringLiteral("backin"));
    QVERIFY(f.host.verifyDone());
    QCOMPARE(form->RichTextBox1->BackColor(), 255);
    // The stored number carries red in its lowest byte, so 255 must appear on screen as pure red
    // and not as blue.
    QCOMPARE(shownBackground(*form->RichTextBox1), QColor(255, 0, 0));
    QCOMPARE(form->RichTextBox1->Text(), text);
    // The import is a copy byte for byte: the leading space, the trailing space and the line break
    // all survive.
    QCOMPARE(bytesOf(f.backFile()), QByteArray(" 255 \r\n"));

    // The close comes before the second start so that the new form can get the colour only from
    // the settings file, not from the first control.
    QVERIFY(f.closeWithNo(*form));
    auto next = f.start();
    QCOMPARE(next->RichTextBox1->BackColor(), 255);
    QCOMPARE(shownBackground(*next->RichTextBox1), QColor(255, 0, 0));
}

// The copy succeeds whatever the file contains, and only reading the number afterwards fails. That
// is why two messages are expected in this order.
void TestSettingsTools::importOfABackColourOfLettersKeepsTheColour() {
    QuillFixture f;
    QVERIFY(f.docs.writeBytes("letters.back", "red\r\n"));
    auto form = f.start();
    f.host.expectFile(f.docs.path("letters.back"));
    expectOk(f.host, QStringLiteral("js.back ファイルのインポートに成功しました！"));
    // The failure names the settings file and not the chosen one, because the copy is what the
    // program tries to read.
    expectFailure(f.host, QStringLiteral("js.back ファイルのインポートに失敗しました！"),
                  f.backFile(), QStringLiteral("背景色の数値として読めません"));
    form->backin();
    QVERIFY(f.host.verifyDone());
    // A rejected colour is not rolled back: the letters stay in the settings file until a close
    // overwrites them.
    QCOMPARE(bytesOf(f.backFile()), QByteArray("red\r\n"));
    QCOMPARE(form->RichTextBox1->BackColor(), editing::kSystemWindowBackground);
    // The next normal close writes the unchanged colour again.
    QVERIFY(f.closeWithNo(*form));
    // This is kSystemWindowBackground written as a signed decimal number, followed by a space and
    // CR LF.
    QCOMPARE(bytesOf(f.backFile()), QByteArray("-2147483643 \r\n"));
}

void TestSettingsTools::importOfAFontKeepsTheTextAndSwitchesTheFont() {
    QuillFixture f;
    QVERIFY(f.docs.writeBytes("red.font", kRedSerifFont));
    auto form = f.start();
    editing::RichTextBox &box = *form->RichTextBox1;
    // Differs from the single space held in the font file, so the later text check would notice if
    // the import loaded that file's content as the document.
    box.setText(QStringLiteral("var a;\nalert(a);"));
    f.host.expectFile(f.docs.path("red.font"));
    expectOk(f.host, QStringLiteral("js.font ファイルのインポートに成功しました！"));
    form->fontIn();
    QVERIFY(f.host.verifyDone());
    QCOMPARE(bytesOf(f.fontFile()), kRedSerifFont);
    QCOMPARE(box.Text(), QStringLiteral("var a;\nalert(a);"));
    // The Sel getters describe the selection, so all 16 characters are selected to cover both
    // lines and not just the caret position.
    box.setSelStart(0);
    box.setSelLength(box.Text().size());
    QCOMPARE(box.SelFontName(), QStringLiteral("Quillbeck Test Serif"));
    // RTF counts font sizes in half points: \fs40 gives 40 / 2 = 20.0.
    QCOMPARE(box.SelFontSize(), 20.0);
    QCOMPARE(box.SelBold(), true);
    QCOMPARE(box.SelColor(), editing::rgbNumber(255, 0, 0));

    QVERIFY(f.closeWithNo(*form));
    // The close may rewrite the font file in its own form, so the second form is checked by the
    // resulting font and colour and not by the file's bytes.
    auto next = f.start();
    next->RichTextBox1->setSelLength(next->RichTextBox1->Text().size());
    QCOMPARE(next->RichTextBox1->SelFontName(), QStringLiteral("Quillbeck Test Serif"));
    QCOMPARE(next->RichTextBox1->SelColor(), editing::rgbNumber(255, 0, 0));
}

// The imported formatting must not change how the open document is saved.
void TestSettingsTools::importOfAFontKeepsTheDocumentsEncoding() {
    QuillFixture f;
    // The lines end in a bare \n, so the comparison after saving covers the line ends as well as
    // the encoding.
    const QByteArray eucJp = "// \xc6\xfc\xcb\xdc\xb8\xec\xa4\xce\xa5\xb9\xa5\xaf\xa5\xea\xa5\xd7"
                             "\xa5\xc8\xa4\xc7\xa4\xb9\xa1\xa3\nalert(\"\xa4\xb3\xa4\xf3\xa4\xcb"
                             "\xa4\xc1\xa4\xcf\xa1\xa2\xc0\xa4\xb3\xa6\");\n";
    QVERIFY(f.docs.writeBytes("euc.js", eucJp));
    QVERIFY(f.docs.writeBytes("red.font", kRedSerifFont));
    auto form = f.start();
    f.host.expectFile(f.docs.path("euc.js"));
    form->FileOpen();
    const QString text = form->RichTextBox1->Text();
    f.host.expectFile(f.docs.path("red.font"));
    // No check is passed here because the message's wording is covered by
    // importOfAFontKeepsTheTextAndSwitchesTheFont.
    f.host.expectMessage(MessageAnswer::Ok);
    form->fontIn();
    QCOMPARE(form->RichTextBox1->Text(), text);
    // Only the open and the import have a file choice queued; the save goes back to euc.js, the
    // file already open.
    QVERIFY(form->FileSave());
    QVERIFY(f.host.verifyDone());
    QCOMPARE(f.docs.readBytes("euc.js"), eucJp);
}

// A font file that is no RTF document cannot be applied: after the copy's
// success the failure is reported, and the editor keeps its font.
void TestSettingsTools::importOfAFileThatIsNoRtfIsReported() {
    QuillFixture f;
    QVERIFY(f.docs.writeBytes("plain.txt", "Courier 12"));
    auto form = f.start();
    editing::RichTextBox &box = *form->RichTextBox1;
    const QString text = box.Text();
    // Recorded instead of written out, so the test does not depend on which font the editor starts
    // with.
    const std::optional<QString> font = box.SelFontName();
    f.host.expectFile(f.docs.path("plain.txt"));
    expectOk(f.host, QStringLiteral("js.font ファイルのインポートに成功しました！"));
    expectFailure(f.host, QStringLiteral("js.font ファイルのインポートに失敗しました！"),
                  f.fontFile(), QStringLiteral("フォントの設定として読めません"));
    form->fontIn();
    QVERIFY(f.host.verifyDone());
    QCOMPARE(box.Text(), text);
    QCOMPARE(box.SelFontName(), font);
    // As with a bad colour, the unusable content remains in the settings file after the failure is
    // reported.
    QCOMPARE(bytesOf(f.fontFile()), QByteArray("Courier 12"));
}

// Here the copy itself fails, so no success message comes first and the failure names the chosen
// path. Two causes are tried on one form: a path that does not exist and a path that is a folder.
void TestSettingsTools::importOfAnUnreadableFileLeavesTheSettingsFile() {
    QuillFixture f;
    QVERIFY(writeBytes(f.backFile(), " 255 \r\n"));
    QVERIFY(QDir().mkpath(f.docs.path("a-folder")));
    auto form = f.start();
    f.host.expectFile(f.docs.path("gone.back"));
    expectFailure(f.host, QStringLiteral("js.back ファイルのインポートに失敗しました！"),
                  f.docs.path("gone.back"), QStringLiteral("ファイルが存在しません"));
    form->backin();
    f.host.expectFile(f.docs.path("a-folder"));
    expectFailure(f.host, QStringLiteral("js.back ファイルのインポートに失敗しました！"),
                  f.docs.path("a-folder"), QStringLiteral("ファイルではなくフォルダーです"));
    form->backin();
    QVERIFY(f.host.verifyDone());
    QCOMPARE(bytesOf(f.backFile()), QByteArray(" 255 \r\n"));
    // Both failures leave the colour loaded at the start in place.
    QCOMPARE(form->RichTextBox1->BackColor(), 255);
}

void TestSettingsTools::exportBeforeTheSettingsExistFails_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("failure");
    QTest::newRow("fontout") << "fontout"
                             << "js.font ファイルのエクスポートに失敗しました！";
    QTest::newRow("backout") << "backout"
                             << "js.back ファイルのエクスポートに失敗しました！";
}

void TestSettingsTools::exportBeforeTheSettingsExistFails() {
    QFETCH(QString, command);
    QFETCH(QString, failure);
    QuillFixture f;
    // The target already has content, so a failed export that emptied or replaced it would be
    // noticed.
    QVERIFY(f.docs.writeBytes("target", "kept"));
    auto form = f.start();
    // The expected path follows from the command's first four letters: "fontout" gives "font" and
    // so js.font, while "backout" gives "back" and so js.back.
    f.host.expectFile(f.docs.path("target"));
    // As on a first run: the settings file is not there yet.
    expectFailure(f.host, failure,
                  f.settings.filePath(command.left(4) == "font" ? "js.font" : "js.back"),
                  QStringLiteral("ファイルが存在しません"));
    trigger(*form, command);
    QVERIFY(f.host.verifyDone());
    QCOMPARE(f.docs.readBytes("target"), QByteArray("kept"));
}

// What is exported is the file as last written (by a normal close, or by a
// command that changed the setting), not the live control.
void TestSettingsTools::exportCopiesTheStateOfTheLastClose() {
    QuillFixture f;
    {
        // The inner block destroys the first form once its close has written both files, before
        // the next form starts.
        auto first = f.start();
        QVERIFY(f.closeWithNo(*first));
    }
    // Taken before the second form changes anything; these bytes are what the exports must
    // reproduce.
    const QByteArray font = bytesOf(f.fontFile());
    const QByteArray back = bytesOf(f.backFile());
    auto form = f.start();
    editing::RichTextBox &box = *form->RichTextBox1;
    // Size 30 and blue exist only in the live control. If an export saved the control's state, the
    // copies would differ from the recorded bytes.
    box.setSelLength(box.Text().size());
    box.setSelFontSize(30);
    box.setBackColor(editing::rgbNumber(0, 0, 255));

    f.host.expectFile(f.docs.path("saved.font"), [](const editing::FileRequest &r) {
        QCOMPARE(r.initialName, QStringLiteral("js.font"));
    });
    expectOk(f.host, QStringLiteral("js.font ファイルのエクスポートに成功しました！"));
    form->fontout();
    f.host.expectFile(f.docs.path("saved.back"));
    expectOk(f.host, QStringLiteral("js.back ファイルのエクスポートに成功しました！"));
    form->backout();
    QVERIFY(f.host.verifyDone());
    QCOMPARE(f.docs.readBytes("saved.font"), font);
    QCOMPARE(f.docs.readBytes("saved.back"), back);
    // The control's settings are untouched by an export.
    QCOMPARE(box.SelFontSize(), 30.0);
    QCOMPARE(box.BackColor(), editing::rgbNumber(0, 0, 255));
}

void TestSettingsTools::exportToAnUnwritablePlaceFails() {
    QuillFixture f;
    // The source exists, so the missing target folder is the only reason left for the export to
    // fail.
    QVERIFY(writeBytes(f.backFile(), " 255 \r\n"));
    auto form = f.start();
    f.host.expectFile(f.docs.path("missing/saved.back"));
    expectFailure(f.host, QStringLiteral("js.back ファイルのエクスポートに失敗しました！"),
                  f.docs.path("missing/saved.back"), QStringLiteral("フォルダーが存在しません"));
    form->backout();
    QVERIFY(f.host.verifyDone());
    // The export must not create the missing folder on its own.
    QVERIFY(!QFile::exists(f.docs.path("missing")));
}

// Supplies main for this test program. The moc include after it is needed because the Q_OBJECT
// class is defined in a .cpp file.
QTEST_MAIN(TestSettingsTools)
#include "tst_settings_tools.moc"
