// The eight settings files: what a first start writes, how each line is read
// back, and how the close writes them; the check items kept as they are
// switched; and the site root, kept when it is set.
#include "page_editor/preview/sync/preview_sync.h"
#include "page_fixture.h"
#include <QDir>

using editing::MessageAnswer;

namespace {

// Ties one settings file to the property name that observed() understands. customLine is in the
// file's own form, while customValue and designedValue are in the form observed() returns: the
// line " 12 " followed by a line end reads back as "12", and "True" as "true".
struct SettingCase {
    const char *file;
    const char *property;
    const char *customLine; // a value other than the designed one
    const char *customValue;
    const char *designedValue;
};

// One row per file, with a line that differs from the designed value.
const SettingCase kCases[] = {
    {"FontName.ini", "name", "Noto Serif CJK JP\r\n", "Noto Serif CJK JP", "ＭＳ Ｐゴシック"},
    {"FontBold.ini", "bold", "True\r\n", "true", "false"},
    {"FontItalic.ini", "italic", "True\r\n", "true", "false"},
    {"FontSize.ini", "size", " 12 \r\n", "12", "9"},
    {"BackColor.ini", "back", " 12632256 \r\n", "12632256", "-2147483643"},
    {"SelColor.ini", "color", " 255 \r\n", "255", "0"},
    {"AutoUpdate.ini", "refreshOff", "True\r\n", "true", "false"},
    {"SourceParcent.ini", "split", " 3 \r\n", "3", "5"},
};

// An empty optional, the box's answer for a selection of mixed values, becomes the text "Null". A
// comparison then fails with a readable value instead of dereferencing an empty optional.
QString flag(std::optional<bool> value) {
    return value ? QString::fromLatin1(*value ? "true" : "false") : QStringLiteral("Null");
}

// A property of the window after Load, read over the whole source.
QString observed(PageFixture &f, const QString &property) {
    editing::RichTextBox &box = f.box();
    // Selecting the whole text makes the Sel properties answer for all of it, so one character
    // with other formatting shows as "Null". This moves the selection, so a test that cares where
    // the selection stood must check it before calling here.
    box.setSelStart(0);
    box.setSelLength(int(box.Text().size()));
    if (property == QLatin1String("name"))
        return box.SelFontName().value_or(QStringLiteral("Null"));
    if (property == QLatin1String("bold"))
        return flag(box.SelBold());
    if (property == QLatin1String("italic"))
        return flag(box.SelItalic());
    // QString::number() on a double drops trailing zeros, so 9.0 gives "9" and 10.5 gives "10.5",
    // which is how the expected values are written.
    if (property == QLatin1String("size"))
        return box.SelFontSize() ? QString::number(*box.SelFontSize()) : QStringLiteral("Null");
    if (property == QLatin1String("back"))
        return QString::number(box.BackColor());
    if (property == QLatin1String("color"))
        return box.SelColor() ? QString::number(*box.SelColor()) : QStringLiteral("Null");
    if (property == QLatin1String("refreshOff")) {
        // The check mark and the form's flag have to agree. When they differ, the returned text
        // matches no expected value, so the failed comparison itself names the cause.
        if (f.action("mnuOFFAutoRefresh")->isChecked() != f.form->autoRefreshOff())
            return QStringLiteral("check mark and flag differ");
        return flag(f.form->autoRefreshOff());
    }
    if (property == QLatin1String("split"))
        return QString::number(f.state.splitValue);
    // A mistyped property name ends here and fails the comparison, rather than passing unnoticed.
    return QStringLiteral("unknown property");
}

} // namespace

// Qt Test runs the private slots in turn and calls a slot ending in _data first, to fill the rows
// of its namesake. Each test builds its own PageFixture. Lines that are meant to be loaded have to
// be in the settings folder before start(), since that is when they are read.
class TestPageSettings : public QObject {
    Q_OBJECT
private slots:
    void firstStartWritesDesignedValues();
    void firstStartShowsDesignedState();
    void settingLine_data();
    void settingLine();
    void oneFileMissing_data();
    void oneFileMissing();
    void nullLinesLeaveSettingsUnchanged();
    void loadedFormattingAppliesToWhatIsTypedNext();
    void settingsRoundTrip();
    void mixedSelectionWritesValueAtSelectionStart();
    void unwritableSettingsFilesReportedOnceAtClose();
    void settingsCommandWritesAtOnceAndSaysWhyNot();
    void previewSyncItemsSwitchAndPersist();
    void siteRootKeptAndGivenToThePreview();
    void unwritableSiteRootReportedAndUsed();
};

void TestPageSettings::firstStartWritesDesignedValues() {
    PageFixture f;
    f.start();
    // The answer is queued before close(), because the question comes up while close() is running.
    f.host.expectMessage(MessageAnswer::No);
    QVERIFY(f.form->close());
    QVERIFY(f.host.verifyDone());
    QCOMPARE(f.settingsFile("FontName.ini"), QByteArray("ＭＳ Ｐゴシック\r\n"));
    QCOMPARE(f.settingsFile("FontBold.ini"), QByteArray("False\r\n"));
    QCOMPARE(f.settingsFile("FontItalic.ini"), QByteArray("False\r\n"));
    // Numbers are written with a place for the sign in front and a blank behind: 9 becomes " 9 ",
    // while -2147483643 fills the sign place with its minus and has only the blank behind. The
    // reader also accepts numbers without these blanks, as settingLine() shows.
    QCOMPARE(f.settingsFile("FontSize.ini"), QByteArray(" 9 \r\n"));
    QCOMPARE(f.settingsFile("BackColor.ini"), QByteArray("-2147483643 \r\n"));
    QCOMPARE(f.settingsFile("SelColor.ini"), QByteArray(" 0 \r\n"));
    QCOMPARE(f.settingsFile("AutoUpdate.ini"), QByteArray("False\r\n"));
    QCOMPARE(f.settingsFile("SourceParcent.ini"), QByteArray(" 5 \r\n"));
}

void TestPageSettings::firstStartShowsDesignedState() {
    PageFixture f;
    f.start();
    QCOMPARE(f.form->windowTitle(), QStringLiteral("Pagelark 2.3"));
    QVERIFY(f.form->isUntitled());
    // A new page holds a single blank, not an empty text. That gives observed() one character to
    // select, whose formatting it can then report.
    QCOMPARE(f.box().Text(), QStringLiteral(" "));
    // The caret is checked ahead of the loop below, because observed() selects the whole text and
    // would spoil these two checks.
    QCOMPARE(f.box().SelStart(), 0);
    QCOMPARE(f.box().SelLength(), 0);
    QVERIFY(!f.loadGuard());
    for (const SettingCase &c : kCases)
        QCOMPARE(observed(f, QString::fromLatin1(c.property)), QString::fromUtf8(c.designedValue));
    QVERIFY(f.browser().navigations.isEmpty());
}

// Each row writes a single settings file and leaves the others missing, so the property read back
// depends on that one line alone.
void TestPageSettings::settingLine_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("property");
    QTest::addColumn<QString>("expected");
    // The expected text is decoded as UTF-8, unlike the file and property names, so that a row can
    // also expect a font name outside Latin-1.
    const auto row = [](const char *name, const char *file, const QByteArray &line,
                        const char *property, const char *expected) {
        QTest::newRow(name) << QString::fromLatin1(file) << line << QString::fromLatin1(property)
                            << QString::fromUtf8(expected);
    };
    // The sense is turned round between file and name: "True" in AutoUpdate.ini means that
    // automatic refresh is off. The match is exact, so neither lower case nor a trailing blank
    // counts as "True".
    row("AutoUpdate True switches refresh off", "AutoUpdate.ini", "True\r\n", "refreshOff", "true");
    row("AutoUpdate true in lower case leaves it on", "AutoUpdate.ini", "true\r\n", "refreshOff",
        "false");
    row("AutoUpdate True with a blank leaves it on", "AutoUpdate.ini", "True \r\n", "refreshOff",
        "false");
    row("bold lower case is not bold", "FontBold.ini", "true\r\n", "bold", "false");
    row("italic True", "FontItalic.ini", "True\r\n", "italic", "true");
    row("split 7.9 is 7", "SourceParcent.ini", " 7.9 \r\n", "split", "7");
    row("split without blanks", "SourceParcent.ini", "2\r\n", "split", "2");
    // A number that does not fit 16 bits is dropped and the designed 5 stays; it is not clamped.
    // By contrast 11 fits 16 bits but lies outside the range 0 to 10, so it is brought to 10.
    row("split beyond 16 bits is ignored", "SourceParcent.ini", " 40000 \r\n", "split", "5");
    row("split below 16 bits is ignored", "SourceParcent.ini", "-40000 \r\n", "split", "5");
    row("split word is ignored", "SourceParcent.ini", "half\r\n", "split", "5");
    row("split 11 is clamped to 10", "SourceParcent.ini", " 11 \r\n", "split", "10");
    row("split -3 is clamped to 0", "SourceParcent.ini", "-3 \r\n", "split", "0");
    // Rounding comes before clamping: -0.5 goes down to -1, and -1 is then raised to 0.
    row("split -0.5 rounds down and is clamped", "SourceParcent.ini", "-0.5 \r\n", "split", "0");
    row("font size with a fraction", "FontSize.ini", " 10.5 \r\n", "size", "10.5");
    row("font size word is ignored", "FontSize.ini", "large\r\n", "size", "9");
    // A size of 0 is a readable number but no usable size, so the designed 9 stays, just as it
    // does for a word.
    row("font size 0 is refused", "FontSize.ini", " 0 \r\n", "size", "9");
    row("back colour", "BackColor.ini", " 16777215 \r\n", "back", "16777215");
    // 2147483648 is one more than the largest signed 32-bit number, so the line is ignored instead
    // of wrapping round to a negative colour.
    row("back colour beyond 32 bits is ignored", "BackColor.ini", " 2147483648 \r\n", "back",
        "-2147483643");
    row("back colour word is ignored", "BackColor.ini", "white\r\n", "back", "-2147483643");
    row("text colour", "SelColor.ini", " 32768 \r\n", "color", "32768");
    row("text colour word is ignored", "SelColor.ini", "red\r\n", "color", "0");
    row("font name unchanged text", "FontName.ini", "Noto Sans CJK JP\r\n", "name",
        "Noto Sans CJK JP");
    row("only the first line counts", "SourceParcent.ini", " 8 \r\n 2 \r\n", "split", "8");
    row("a line without its line end", "SourceParcent.ini", " 6 ", "split", "6");
    row("empty file leaves the split", "SourceParcent.ini", "", "split", "5");
}

void TestPageSettings::settingLine() {
    QFETCH(QString, file);
    QFETCH(QByteArray, line);
    QFETCH(QString, property);
    QFETCH(QString, expected);
    PageFixture f;
    // The byte array made by toLatin1() lives until the end of the full expression, which covers
    // the whole call that uses its pointer.
    QVERIFY(f.writeSettingsFile(file.toLatin1().constData(), line));
    f.start();
    QCOMPARE(observed(f, property), expected);
}

void TestPageSettings::oneFileMissing_data() {
    QTest::addColumn<int>("missing");
    // The row carries the index, not the file name, so that the test can walk kCases and treat
    // just that one entry differently.
    for (int i = 0; i < int(std::size(kCases)); ++i)
        QTest::newRow(kCases[i].file) << i;
}

// All the other files hold values that differ from the designed ones. If a missing file stopped
// the reading or shifted it by one, designed values would turn up in the wrong places. With
// FontSize.ini missing, for instance, the size must be 9 while the split is still 3.
void TestPageSettings::oneFileMissing() {
    QFETCH(int, missing);
    PageFixture f;
    for (int i = 0; i < int(std::size(kCases)); ++i)
        if (i != missing)
            QVERIFY(f.writeSettingsFile(kCases[i].file, kCases[i].customLine));
    f.start();
    for (int i = 0; i < int(std::size(kCases)); ++i) {
        const SettingCase &c = kCases[i];
        QCOMPARE(observed(f, QString::fromLatin1(c.property)),
                 QString::fromUtf8(i == missing ? c.designedValue : c.customValue));
    }
}

void TestPageSettings::nullLinesLeaveSettingsUnchanged() {
    // Older versions wrote "Null" for a selection of mixed values.
    PageFixture f;
    // For FontName.ini this means the word must not be taken as the name of a font, although any
    // other text there would be. In the number files it is ignored like any word, and in the True
    // and False files it simply is not "True".
    for (const SettingCase &c : kCases)
        QVERIFY(f.writeSettingsFile(c.file, "Null\r\n"));
    f.start();
    for (const SettingCase &c : kCases)
        QCOMPARE(observed(f, QString::fromLatin1(c.property)), QString::fromUtf8(c.designedValue));
}

void TestPageSettings::loadedFormattingAppliesToWhatIsTypedNext() {
    PageFixture f;
    QVERIFY(f.writeSettingsFile("FontBold.ini", "True\r\n"));
    QVERIFY(f.writeSettingsFile("FontSize.ini", " 14 \r\n"));
    QVERIFY(f.writeSettingsFile("SelColor.ini", " 255 \r\n"));
    f.start();
    // Nothing is selected after the start, so this inserts "x" in front of the blank. The new
    // character takes the formatting that the loaded files set for the caret.
    f.box().setSelText(QStringLiteral("x"));
    f.box().setSelStart(0);
    // Only the typed character is selected, so the blank behind it has no part in the answers.
    f.box().setSelLength(1);
    QCOMPARE(f.box().SelText(), QStringLiteral("x"));
    QCOMPARE(f.box().SelBold(), std::optional<bool>(true));
    QCOMPARE(f.box().SelFontSize(), std::optional<double>(14));
    QCOMPARE(f.box().SelColor(), std::optional<editing::ColorNumber>(255));
}

void TestPageSettings::settingsRoundTrip() {
    PageFixture f;
    f.start();
    editing::RichTextBox &box = f.box();
    box.setSelStart(0);
    box.setSelLength(int(box.Text().size()));
    box.setSelFontName(QStringLiteral("Noto Sans CJK JP"));
    box.setSelBold(true);
    box.setSelItalic(true);
    box.setSelFontSize(10.5);
    box.setSelColor(editing::rgbNumber(0, 0, 128));
    box.setBackColor(editing::rgbNumber(255, 255, 224));
    f.trigger("mnuOFFAutoRefresh");
    // The split is set directly in the shared state, so the close has to take it from there.
    f.state.splitValue = 3;
    f.host.expectMessage(MessageAnswer::No);
    QVERIFY(f.form->close());
    QCOMPARE(f.settingsFile("FontSize.ini"), QByteArray(" 10.5 \r\n"));
    QCOMPARE(f.settingsFile("AutoUpdate.ini"), QByteArray("True\r\n"));
    QCOMPARE(f.settingsFile("SourceParcent.ini"), QByteArray(" 3 \r\n"));

    // The same fixture starts again on the files that the close just wrote. observed() asks the
    // fixture for the box anew, so these checks do not rest on the reference taken during the
    // first run.
    f.start();
    QCOMPARE(observed(f, QStringLiteral("name")), QStringLiteral("Noto Sans CJK JP"));
    QCOMPARE(observed(f, QStringLiteral("bold")), QStringLiteral("true"));
    QCOMPARE(observed(f, QStringLiteral("italic")), QStringLiteral("true"));
    QCOMPARE(observed(f, QStringLiteral("size")), QStringLiteral("10.5"));
    QCOMPARE(observed(f, QStringLiteral("color")), QString::number(editing::rgbNumber(0, 0, 128)));
    QCOMPARE(observed(f, QStringLiteral("back")),
             QString::number(editing::rgbNumber(255, 255, 224)));
    QCOMPARE(observed(f, QStringLiteral("refreshOff")), QStringLiteral("true"));
    QCOMPARE(observed(f, QStringLiteral("split")), QStringLiteral("3"));
}

void TestPageSettings::mixedSelectionWritesValueAtSelectionStart() {
    PageFixture f;
    f.start();
    editing::RichTextBox &box = f.box();
    box.setText(QStringLiteral("ab"));
    box.setSelStart(0);
    // Only "a" gets the new formatting and "b" keeps the designed one. Selecting both characters
    // afterwards therefore leaves the box without a single value for any of these properties.
    box.setSelLength(1);
    box.setSelFontName(QStringLiteral("Noto Serif CJK JP"));
    box.setSelBold(true);
    box.setSelItalic(true);
    box.setSelFontSize(12);
    box.setSelColor(255);
    box.setSelStart(0);
    box.setSelLength(2);
    QVERIFY(!box.SelBold()); // the control has no single value here
    f.host.expectMessage(MessageAnswer::No);
    QVERIFY(f.form->close());
    // The values are those of "a", the character where the selection starts: size 12 and not the 9
    // of "b", and no file receives "Null".
    QCOMPARE(f.settingsFile("FontName.ini"), QByteArray("Noto Serif CJK JP\r\n"));
    QCOMPARE(f.settingsFile("FontBold.ini"), QByteArray("True\r\n"));
    QCOMPARE(f.settingsFile("FontItalic.ini"), QByteArray("True\r\n"));
    QCOMPARE(f.settingsFile("FontSize.ini"), QByteArray(" 12 \r\n"));
    QCOMPARE(f.settingsFile("SelColor.ini"), QByteArray(" 255 \r\n"));
    // The user's selection is as it was.
    QCOMPARE(box.SelStart(), 0);
    // To read the value at the start, the close may have to narrow the selection; both start and
    // length must be back in place afterwards.
    QCOMPARE(box.SelLength(), 2);
}

void TestPageSettings::unwritableSettingsFilesReportedOnceAtClose() {
    PageFixture f;
    f.start();
    // A folder where a file should be cannot be replaced, not even by root.
    QVERIFY(QDir(f.settings.path()).mkdir(QStringLiteral("FontBold.ini")));
    // Two files are blocked so that the test can tell one message naming both from one message for
    // each file.
    QVERIFY(QDir(f.settings.path()).mkdir(QStringLiteral("SelColor.ini")));
    f.host.expectMessage(MessageAnswer::No);
    f.host.expectMessage(MessageAnswer::Ok, [&](const editing::MessageRequest &r) {
        // A failing QVERIFY inside this function returns only from the function, not from the test
        // slot, but Qt Test still counts the test as failed.
        QVERIFY(r.text.startsWith(QStringLiteral("設定ファイルの書き込みに失敗しました！\n")));
        QVERIFY(r.text.contains(f.settings.filePath(QStringLiteral("FontBold.ini"))));
        QVERIFY(r.text.contains(f.settings.filePath(QStringLiteral("SelColor.ini"))));
        QVERIFY(!r.text.contains(QStringLiteral("FontName.ini")));
        QCOMPARE(r.buttons, editing::MessageButtons::Ok);
        QCOMPARE(r.icon, editing::MessageIcon::None);
    });
    // The close goes through although two files could not be written; a failed setting must not
    // keep the window open.
    QVERIFY(f.form->close());
    QVERIFY(f.host.verifyDone());
    // The other files were still written.
    QCOMPARE(f.settingsFile("FontName.ini"), QByteArray("ＭＳ Ｐゴシック\r\n"));
    QCOMPARE(f.settingsFile("SourceParcent.ini"), QByteArray(" 5 \r\n"));
}

// A settings command writes what it changed before any close; a file that
// cannot be written is named with the reason, and the others are written.
void TestPageSettings::settingsCommandWritesAtOnceAndSaysWhyNot() {
    PageFixture f;
    f.start();
    f.trigger("mnuOFFAutoRefresh");
    QCOMPARE(f.settingsFile("AutoUpdate.ini"), QByteArray("True\r\n"));
    // The command changed only AutoUpdate.ini, yet the split's file is there as well, so the
    // unchanged settings are written with it.
    QCOMPARE(f.settingsFile("SourceParcent.ini"), QByteArray(" 5 \r\n"));
    // The command above already wrote this file, so it has to go before a folder can take its
    // name. A successful remove also shows that it had been written.
    QVERIFY(QFile::remove(f.settings.filePath(QStringLiteral("BackColor.ini"))));
    QVERIFY(QDir(f.settings.path()).mkdir(QStringLiteral("BackColor.ini")));
    f.host.expectColor(QColor(255, 255, 0));
    // Each queued expectation answers one message, so it is queued again before every command that
    // should report. The text is compared in full, which rules out any other file being named.
    const auto expectFailure = [&] {
        f.host.expectMessage(MessageAnswer::Ok, [&](const editing::MessageRequest &r) {
            QCOMPARE(r.text, QStringLiteral("設定ファイルの書き込みに失敗しました！\n") +
                                 f.settings.filePath(QStringLiteral("BackColor.ini")) +
                                 QStringLiteral("（ファイルではなくフォルダーです）"));
        });
    };
    expectFailure();
    f.trigger("mnuBackColor");
    expectFailure(); // still not kept: said again at the next settings command
    f.trigger("mnuOFFAutoRefresh");
    QVERIFY(f.host.verifyDone());
    // The second switch turned the value back from True to False, and it reached the disk even
    // though BackColor.ini failed again in the same write.
    QCOMPARE(f.settingsFile("AutoUpdate.ini"), QByteArray("False\r\n"));
}

void TestPageSettings::previewSyncItemsSwitchAndPersist() {
    PageFixture f;
    f.start();
    QAction *follow = f.action("mnuFollowCaret");
    QAction *scroll = f.action("mnuScrollSync");
    QVERIFY(follow && scroll);
    QCOMPARE(follow->text(), QStringLiteral("プレビューをカーソル位置に追従させる(&C)"));
    QCOMPARE(scroll->text(), QStringLiteral("ソースとプレビューのスクロールを連動させる(&Y)"));
    // At first start: following on, scrolling together off, and no file written yet.
    QVERIFY(follow->isCheckable() && follow->isChecked());
    QVERIFY(scroll->isCheckable() && !scroll->isChecked());
    QVERIFY(f.form->previewSync().followsCaret());
    QVERIFY(!f.form->previewSync().syncsScroll());
    QCOMPARE(f.settingsFile("FollowCaret.ini"), QByteArray());
    QCOMPARE(f.settingsFile("ScrollSync.ini"), QByteArray());
    // Written as they are switched.
    f.trigger("mnuFollowCaret");
    f.trigger("mnuScrollSync");
    QCOMPARE(f.settingsFile("FollowCaret.ini"), QByteArray("False\r\n"));
    QCOMPARE(f.settingsFile("ScrollSync.ini"), QByteArray("True\r\n"));
    // The check mark, the preview's own state and the file have to change together, so all three
    // are checked after one switch.
    QVERIFY(!follow->isChecked() && !f.form->previewSync().followsCaret());
    QVERIFY(scroll->isChecked() && f.form->previewSync().syncsScroll());
    f.host.expectMessage(MessageAnswer::No);
    QVERIFY(f.form->close());
    f.start();
    QVERIFY(!f.action("mnuFollowCaret")->isChecked());
    QVERIFY(f.action("mnuScrollSync")->isChecked());
    QVERIFY(!f.form->previewSync().followsCaret());
    QVERIFY(f.form->previewSync().syncsScroll());
    // Only exactly "True" is on.
    QVERIFY(f.writeSettingsFile("FollowCaret.ini", "true\r\n"));
    // These lines are put in place while the window is still open. They survive only if the close
    // leaves both files alone: had it written "True" for scrolling again, the last check would
    // fail.
    QVERIFY(f.writeSettingsFile("ScrollSync.ini", "TRUE\r\n"));
    f.host.expectMessage(MessageAnswer::No);
    QVERIFY(f.form->close());
    f.start();
    QVERIFY(!f.form->previewSync().followsCaret());
    QVERIFY(!f.form->previewSync().syncsScroll());
}

void TestPageSettings::siteRootKeptAndGivenToThePreview() {
    PageFixture f;
    f.start();
    QCOMPARE(f.browser().siteRoot, QString()); // none set: each document's own site
    // The document lies one folder below the root chosen next, so the dialog's starting folder,
    // the document's own, can be told from the folder it returns.
    f.openDocument(QStringLiteral("site/pages/a.html"), "<p>a</p>");
    const QString root = f.docs.path(QStringLiteral("site"));
    f.host.expectFile(root, [&](const editing::FileRequest &request) {
        QVERIFY(request.folder);
        QVERIFY(!request.save);
        QCOMPARE(request.initialFolder, f.docs.path(QStringLiteral("site/pages")));
    });
    f.trigger("mnuSiteRoot");
    QCOMPARE(f.settingsFile("SiteRoot.ini"), (root + QStringLiteral("\r\n")).toUtf8());
    QCOMPARE(f.browser().siteRoot, root);
    QCOMPARE(f.browser().calls.last(), QStringLiteral("Refresh")); // it shows at once
    // Cancel leaves it; the dialog starts there now.
    const int calls = int(f.browser().calls.size());
    f.host.expectFile(std::nullopt, [&](const editing::FileRequest &request) {
        QCOMPARE(request.initialFolder, root);
    });
    f.trigger("mnuSiteRoot");
    QCOMPARE(f.browser().siteRoot, root);
    QCOMPARE(f.browser().calls.size(), calls);
    // The next start has it.
    f.form.reset();
    f.start();
    QCOMPARE(f.browser().siteRoot, root);
}

void TestPageSettings::unwritableSiteRootReportedAndUsed() {
    PageFixture f;
    f.start();
    // Nothing has to be removed first, as a start without a site root has not written this file.
    QVERIFY(QDir(f.settings.path()).mkdir(QStringLiteral("SiteRoot.ini")));
    f.host.expectFile(f.docs.path());
    f.host.expectMessage(MessageAnswer::Ok, [&](const editing::MessageRequest &r) {
        QCOMPARE(r.text, QStringLiteral("設定ファイルの書き込みに失敗しました！\n") +
                             f.settings.filePath(QStringLiteral("SiteRoot.ini")));
    });
    f.trigger("mnuSiteRoot");
    QCOMPARE(f.browser().siteRoot, f.docs.path()); // for this run
}

// The macro supplies main() with a QApplication, which widgets need. The moc file is included
// below because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(TestPageSettings)
#include "tst_page_settings.moc"
