/*
 * Drives the edit commands on a real text control and checks what reaches the text, the selection,
 * the Change signal and the clipboard. Test functions build their own box and command object, so
 * the application's clipboard is the one thing they share, and it is emptied before each run. A
 * typical test sets text, selects a range, starts counting signals, runs one command and compares
 * the results. The paste, delete, select-all and date tests take their cases from data rows.
 * Positions are caret positions in the box's text, where a line break counts as one.
 */
#include "editing/commands/edit_commands.h"
#include "editing/rtf/rtf.h"
#include "editing/text/rich_text_box.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>

using editing::EditCommands;
using editing::RichTextBox;

namespace {

const editing::ColorNumber kRed = editing::rgbNumber(255, 0, 0);

// The start has to be set before the length: setting the start leaves a bare caret, which the
// tests that paste after setSelStart alone depend on.
void select(RichTextBox &box, int start, int length) {
    box.setSelStart(start);
    box.setSelLength(length);
}

// "plain BOLD plain", with BOLD bold and red.
void formatted(RichTextBox &box) {
    // "plain " takes positions 0 to 5, so BOLD starts at 6 and is 4 long; the tests below count
    // from these numbers.
    box.setText(QStringLiteral("plain BOLD plain"));
    select(box, 6, 4);
    box.setSelBold(true);
    box.setSelColor(kRed);
}

QClipboard *clipboard() {
    return QApplication::clipboard();
}

} // namespace

class TestEditCommands : public QObject {
    Q_OBJECT

private slots:
    // QTest calls this before each test function and each data row, so text copied by one case
    // can't make the next one pass.
    void init() { clipboard()->clear(); }
    void copyGivesOtherProgramsThePlainText();
    void copyAndPasteInsideKeepTheFormatting();
    void cutMovesTheSelection();
    void pasteFromOtherPrograms_data();
    void pasteFromOtherPrograms();
    void deleteAndEmptySelections_data();
    void deleteAndEmptySelections();
    void selectAll_data();
    void selectAll();
    void dateAndTime_data();
    void dateAndTime();
    void generalDateFormat();
};

void TestEditCommands::copyGivesOtherProgramsThePlainText() {
    RichTextBox box;
    EditCommands edit(box);
    formatted(box);
    select(box, 3, 9); // "in BOLD p"
    // The spy is made after the set-up, because setting and formatting the text may signal changes
    // of their own.
    QSignalSpy changes(&box, &RichTextBox::Change);
    edit.Copy();
    QCOMPARE(clipboard()->text(), QStringLiteral("in BOLD p"));
    const QMimeData *data = clipboard()->mimeData();
    QVERIFY(data->hasFormat(QStringLiteral("text/rtf")));
    QVERIFY(editing::looksLikeRtf(data->data(QStringLiteral("text/rtf"))));
    // A program that looks for HTML first finds none and falls back on the plain text.
    QVERIFY(!data->hasHtml());
    QCOMPARE(changes.count(), 0);
    QCOMPARE(box.SelStart(), 3);
    QCOMPARE(box.SelLength(), 9);
}

void TestEditCommands::copyAndPasteInsideKeepTheFormatting() {
    RichTextBox box;
    EditCommands edit(box);
    formatted(box);
    // The range covers positions 4 to 7, half before the formatting and half inside it, so the
    // paste has to carry two runs.
    select(box, 4, 4); // "n BO"
    edit.Copy();
    box.setSelStart(int(box.Text().size()));
    QSignalSpy changes(&box, &RichTextBox::Change);
    edit.Paste();
    // Two runs of formatting go in, but the paste counts as one change.
    QCOMPARE(changes.count(), 1);
    QCOMPARE(box.Text(), QStringLiteral("plain BOLD plainn BO"));
    // The text was 16 long and 4 characters came in, so the caret stands behind them at 20.
    QCOMPARE(box.SelStart(), 20);
    // The pasted halves are checked apart, since one bold value could not describe both.
    select(box, 16, 2); // "n "
    QCOMPARE(box.SelBold(), std::optional<bool>(false));
    select(box, 18, 2); // "BO"
    QCOMPARE(box.SelBold(), std::optional<bool>(true));
    QCOMPARE(box.SelColor(), std::optional<editing::ColorNumber>(kRed));
}

void TestEditCommands::cutMovesTheSelection() {
    RichTextBox box;
    EditCommands edit(box);
    formatted(box);
    select(box, 6, 5); // "BOLD "
    QSignalSpy changes(&box, &RichTextBox::Change);
    edit.Cut();
    QCOMPARE(changes.count(), 1);
    // Positions 6 to 10 go, which leaves "plain " and "plain"; the caret stays where the cut
    // began.
    QCOMPARE(box.Text(), QStringLiteral("plain plain"));
    QCOMPARE(box.SelStart(), 6);
    QCOMPARE(clipboard()->text(), QStringLiteral("BOLD "));
    box.setSelStart(0);
    edit.Paste();
    QCOMPARE(box.Text(), QStringLiteral("BOLD plain plain"));
    // The fifth pasted character is the space, which was never bold, so the check stops after
    // four.
    select(box, 0, 4);
    QCOMPARE(box.SelBold(), std::optional<bool>(true));
}

void TestEditCommands::pasteFromOtherPrograms_data() {
    // Null and empty text are different cases: a null one puts no text format on the clipboard, an
    // empty one puts a format with nothing in it.
    QTest::addColumn<QString>("text");   // the clipboard's text; null: none
    QTest::addColumn<QString>("html");   // its HTML, if any
    QTest::addColumn<QByteArray>("rtf"); // its RTF format, if any
    QTest::addColumn<QString>("result");
    QTest::addColumn<bool>("bold"); // the pasted text

    // Braces and a backslash word alone don't make RTF; they must arrive as typed.
    QTest::newRow("plain text") << "a {b} \\par c"
                                << "" << QByteArray() << "xa {b} \\par cz" << false;
    QTest::newRow("plain text, CR LF is one break") << "one\r\ntwo"
                                                    << "" << QByteArray() << "xone\ntwoz" << false;
    QTest::newRow("text that is an RTF document") << "{\\rtf1\\ansi {\\b hi}}"
                                                  << "" << QByteArray() << "xhiz" << true;
    QTest::newRow("RTF format preferred to the text")
        << "plain"
        << "" << QByteArray("{\\rtf1\\ansi {\\b rich}}") << "xrichz" << true;
    // The bold in the HTML must not come along, so the expected text is plain.
    QTest::newRow("a web page's HTML goes in as its text")
        << "Title"
        << "<h1><b>Title</b></h1>" << QByteArray() << "xTitlez" << false;
    QTest::newRow("empty text deletes the selection") << ""
                                                      << "" << QByteArray() << "xz" << false;
    QTest::newRow("no text at all deletes the selection")
        << QString() << "" << QByteArray() << "xz" << false;
    QTest::newRow("HTML only: the selection is deleted")
        << QString() << "<p>p</p>" << QByteArray() << "xz" << false;
}

void TestEditCommands::pasteFromOtherPrograms() {
    QFETCH(QString, text);
    QFETCH(QString, html);
    QFETCH(QByteArray, rtf);
    QFETCH(QString, result);
    QFETCH(bool, bold);
    auto *data = new QMimeData;
    if (!text.isNull())
        data->setText(text);
    if (!html.isEmpty())
        data->setHtml(html);
    if (!rtf.isEmpty())
        data->setData(QStringLiteral("text/rtf"), rtf);
    // The clipboard takes ownership of the data, so the test must not delete it.
    clipboard()->setMimeData(data);

    RichTextBox box;
    EditCommands edit(box);
    box.setText(QStringLiteral("xSELz"));
    select(box, 1, 3);
    edit.Paste();
    QCOMPARE(box.Text(), result);
    // The result still has the x and z around the pasted text: "xhiz" is 4 long, so 2 were pasted
    // and the caret belongs at 3.
    const int pasted = int(result.size()) - 2;
    QCOMPARE(box.SelStart(), 1 + pasted);
    QCOMPARE(box.SelLength(), 0);
    // With nothing pasted there is no character whose format could be asked for.
    if (pasted > 0) {
        select(box, 1, pasted);
        QCOMPARE(box.SelBold(), std::optional<bool>(bold));
    }
}

void TestEditCommands::deleteAndEmptySelections_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("result");
    QTest::addColumn<int>("changes");
    QTest::newRow("Cut, nothing selected") << "Cut" << 4 << 0 << "one\ntwo" << 0;
    QTest::newRow("Copy, nothing selected") << "Copy" << 4 << 0 << "one\ntwo" << 0;
    QTest::newRow("Delete, nothing selected") << "Delete" << 4 << 0 << "one\ntwo" << 0;
    // Positions 2 to 4 hold "e", the break and "t", so "on" and "wo" are joined.
    QTest::newRow("Delete across a line break") << "Delete" << 2 << 3 << "onwo" << 1;
}

// None of these touches the clipboard.
void TestEditCommands::deleteAndEmptySelections() {
    QFETCH(QString, command);
    QFETCH(int, start);
    QFETCH(int, length);
    QFETCH(QString, result);
    QFETCH(int, changes);
    // Known text goes on the clipboard first; a Cut or Copy of nothing that overwrote it with an
    // empty string would show at the end.
    clipboard()->setText(QStringLiteral("kept"));
    RichTextBox box;
    EditCommands edit(box);
    box.setText(QStringLiteral("one\r\ntwo"));
    select(box, start, length);
    QSignalSpy changed(&box, &RichTextBox::Change);
    if (command == "Cut")
        edit.Cut();
    else if (command == "Delete")
        edit.Delete();
    else
        edit.Copy();
    QCOMPARE(box.Text(), result);
    QCOMPARE(box.SelStart(), start);
    QCOMPARE(box.SelLength(), 0);
    QCOMPARE(changed.count(), changes);
    QCOMPARE(clipboard()->text(), QStringLiteral("kept"));
}

void TestEditCommands::selectAll_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("length");
    QTest::newRow("empty") << "" << 0;
    // Each CR LF becomes one position: 2 + 1 + 2 + 1 makes 6, not the 8 characters given.
    QTest::newRow("lines") << "ab\r\ncd\r\n" << 6;
    QTest::newRow("double-byte") << "日本語" << 3;
}

void TestEditCommands::selectAll() {
    QFETCH(QString, text);
    QFETCH(int, length);
    RichTextBox box;
    EditCommands edit(box);
    box.setText(text);
    // The caret starts at the end, so a start of 0 afterwards proves that the command moved it.
    box.setSelStart(int(box.Text().size()));
    QSignalSpy changes(&box, &RichTextBox::Change);
    edit.SelectAll();
    QCOMPARE(box.SelStart(), 0);
    QCOMPARE(box.SelLength(), length);
    QCOMPARE(changes.count(), 0);
}

void TestEditCommands::dateAndTime_data() {
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<int>("selectionLength");
    QTest::newRow("at the caret") << QDateTime(QDate(2024, 3, 5), QTime(13, 5, 7)) << 0;
    QTest::newRow("over a selection") << QDateTime(QDate(2024, 12, 31), QTime(9, 0)) << 3;
    QTest::newRow("midnight") << QDateTime(QDate(2025, 1, 1), QTime(0, 0)) << 3;
}

void TestEditCommands::dateAndTime() {
    QFETCH(QDateTime, now);
    QFETCH(int, selectionLength);
    RichTextBox box;
    // The clock is passed in and returns a fixed time, so the stamp can be computed again below
    // without the real time moving on between.
    EditCommands edit(box, [now] { return now; });
    box.setText(QStringLiteral("[SEL]"));
    select(box, 1, selectionLength);
    QSignalSpy changes(&box, &RichTextBox::Change);
    edit.DateTime();
    const QString stamp = editing::generalDateTimeText(now);
    QVERIFY(!stamp.isEmpty());
    // With no selection SEL stays behind the stamp; with 3 selected it is replaced and only the
    // bracket follows.
    QCOMPARE(box.Text(), QStringLiteral("[%1%2").arg(stamp, selectionLength ? "]" : "SEL]"));
    QCOMPARE(box.SelStart(), 1 + int(stamp.size()));
    QCOMPARE(box.SelLength(), 0);
    QCOMPARE(changes.count(), 1);
}

void TestEditCommands::generalDateFormat() {
    // A fixed locale makes the expected text independent of the machine's settings.
    const QLocale japanese(QLocale::Japanese, QLocale::Japan);
    const QString afternoon =
        editing::generalDateTimeText(QDateTime(QDate(2024, 3, 5), QTime(13, 5, 7)), japanese);
    QVERIFY2(afternoon.startsWith(QStringLiteral("2024/03/05 13")), qPrintable(afternoon));
    QVERIFY(afternoon.contains(QStringLiteral("07")));
    // A stamp typed into a page carries no time zone.
    QVERIFY2(afternoon.endsWith(QStringLiteral("07秒")), qPrintable(afternoon));
    // Exactly midnight shows the date alone; a second later does not.
    QCOMPARE(editing::generalDateTimeText(QDateTime(QDate(2024, 3, 5), QTime(0, 0)), japanese),
             QStringLiteral("2024/03/05"));
    // One digit of the hour is compared, so both "0:00" and "00:00" pass.
    QVERIFY(editing::generalDateTimeText(QDateTime(QDate(2024, 3, 5), QTime(0, 0, 1)), japanese)
                .startsWith(QStringLiteral("2024/03/05 0")));
}

QTEST_MAIN(TestEditCommands)
#include "tst_edit_commands.moc"
