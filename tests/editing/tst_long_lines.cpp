// Long lines are shown in pieces, one block each; everything the control
// tells its callers is as if each line were one.
#include "editing/text/line_pieces.h"
#include "editing/text/rich_text_box.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>

using editing::kLongLine;
using editing::kPieceLength;
using editing::RichTextBox;

namespace {

// Numbered words with Japanese and a character outside the BMP: every stretch
// of the text is unique, and cuts meet surrogate pairs.
QString longLine(int length, int seed = 0) {
    // A word is 12 UTF-16 units long: "w", six padded digits, two Japanese characters, a surrogate
    // pair and a space. The seed is the first number, so longLine(n, 7) starts at "w000007".
    QString line;
    for (int i = seed; line.size() < length; ++i)
        line += QStringLiteral("w%1日本😀 ").arg(i, 6, 10, QLatin1Char('0'));
    // The cut can fall inside the emoji. A lone high surrogate would not survive conversion to
    // UTF-8, so it becomes an "x", which keeps the length exactly as asked.
    line.truncate(length);
    if (line.back().isHighSurrogate())
        line.back() = QLatin1Char('x');
    return line;
}

// The text as the document's blocks hold it, pieces joined.
QString heldText(const RichTextBox &box) {
    // Built from the blocks and not from Text(), so that a test can compare the two and notice a
    // piece whose continuation mark is wrong.
    QString text;
    for (QTextBlock b = box.document()->begin(); b.isValid(); b = b.next()) {
        if (b != box.document()->begin() && !box.isContinuationPiece(b))
            text += QLatin1Char('\n');
        text += b.text();
    }
    return text;
}

// Text positions where one piece ends and the next begins.
QList<int> pieceStarts(const RichTextBox &box) {
    // A block's position counts one separator for each block before it. Line breaks are characters
    // of the text too, but piece breaks are not, so those met so far, this one included, are
    // subtracted. With "ab" and "cd" as two pieces, the second block is at 3 and its text position
    // is 3 - 1 = 2.
    QList<int> starts;
    int lineBreaks = 0;
    int pieces = 0;
    for (QTextBlock b = box.document()->begin().next(); b.isValid(); b = b.next()) {
        if (box.isContinuationPiece(b)) {
            ++pieces;
            starts << b.position() - pieces;
        } else {
            ++lineBreaks;
        }
    }
    return starts;
}

// No block is longer than twice the piece length, a line not in pieces is no
// longer than a long line, and a piece beside another is at least half of one.
void verifyEven(const RichTextBox &box) {
    // A failed check returns from this helper only: the test is marked as failed, but its caller
    // runs on.
    for (QTextBlock b = box.document()->begin(); b.isValid(); b = b.next()) {
        // QTextBlock::length() includes the block's separator, which is no part of the line.
        const int length = b.length() - 1;
        // A line's first piece is no continuation itself, so it is recognised by the block after
        // it.
        const bool linked = box.isContinuationPiece(b) || box.isContinuationPiece(b.next());
        QVERIFY2(length <= (linked ? 2 * kPieceLength : kLongLine),
                 qPrintable(QString::number(length)));
        if (linked)
            QVERIFY2(length >= kPieceLength / 2, qPrintable(QString::number(length)));
    }
}

// Where two texts part, for the failure message.
QByteArray firstDifference(const QString &a, const QString &b) {
    // If one text begins with the other, the loop stops at the shorter one's size and its excerpt
    // is empty. The excerpts go into the message through one arg() call, so a "%5" inside the
    // first is not taken for a place marker.
    qsizetype i = 0;
    while (i < a.size() && i < b.size() && a.at(i) == b.at(i))
        ++i;
    return QStringLiteral("%1 / %2 parts at %3: %4 / %5")
        .arg(a.size())
        .arg(b.size())
        .arg(i)
        .arg(a.mid(i, 20), b.mid(i, 20))
        .toUtf8();
}

// A macro and not a function, so that a failure leaves the calling test and is reported at its
// line. Both arguments appear twice in the expansion, so they should give the same result when
// evaluated again.
#define COMPARE_TEXT(a, b) QVERIFY2((a) == (b), firstDifference((a), (b)).constData())

// A file that cannot be opened gives empty bytes, which differ from the non-empty bytes a test
// expects.
QByteArray fileBytes(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// Qt Test runs the private slots as tests, and a slot named with _data supplies the rows for the
// test of the same name. A new test has to be declared in this section to be run.
class TestLongLines : public QObject {
    Q_OBJECT

private slots:
    void cutsKeepPiecesWholeAndEven_data();
    void cutsKeepPiecesWholeAndEven();
    void positionsAndTextAreThoseOfOneLine();
    void findSelectsAcrossPieces();
    void selectionAcrossPiecesCarriesOverAsOneLine();
    void filesKeepTheirBytes();
    void typingAndDeletingKeepPiecesEven_data();
    void typingAndDeletingKeepPiecesEven();
    void keysBesidePieceBreaksActOnCharacters();
    void undoTakesBackTheEditAndItsCuts();
    void gutterNumbersLogicalLines();
    void caretIsShownAtTheEndOfATenMegabyteLine();
    void accessibleTextIsTheLine();
};

// Expected counts are the length divided by kPieceLength, rounded up, once a line is longer than
// kLongLine. For kLongLine + 1 that is kLongLine / kPieceLength + 1 in integer division, whether
// or not the one divides the other.
void TestLongLines::cutsKeepPiecesWholeAndEven_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("pieces");
    // Exactly kLongLine is still an ordinary line; one character more is cut.
    QTest::newRow("short") << QString(kLongLine, QLatin1Char('a')) << 1;
    QTest::newRow("just over") << QString(kLongLine + 1, QLatin1Char('a'))
                               << kLongLine / kPieceLength + 1;
    // Ten full pieces and a rest of 17 would leave the last piece under half a piece length
    // whenever kPieceLength is over 35. Eleven pieces of about (10 * kPieceLength + 17) / 11 units
    // share the length instead.
    QTest::newRow("words") << longLine(10 * kPieceLength + 17) << 11;
    // An emoji is two UTF-16 units, so 3 * kPieceLength of them make 6 * kPieceLength units, and
    // half of the places between units are forbidden to a cut.
    QTest::newRow("surrogates only") << QString::fromUtf8("😀").repeated(3 * kPieceLength) << 6;
    // The kana and its combining mark are two units shown as one character, so this line is 2 *
    // kLongLine units long and a cut before a mark would tear a character apart.
    QTest::newRow("combining marks")
        << QString::fromUtf8("か\u3099").repeated(kLongLine) << 2 * kLongLine / kPieceLength;
    QTest::newRow("no spaces") << QString(5 * kPieceLength, QLatin1Char('x')) << 5;
}

void TestLongLines::cutsKeepPiecesWholeAndEven() {
    QFETCH(QString, line);
    QFETCH(int, pieces);
    // A cut is the index of the first unit of a new piece, so there is one piece more than there
    // are cuts.
    const std::vector<int> cuts = editing::pieceCuts(line);
    QCOMPARE(int(cuts.size()) + 1, pieces);
    int previous = 0;
    for (int cut : cuts) {
        QVERIFY(cut - previous >= kPieceLength / 2);
        // The 64 units above the piece length leave a cut some room to be placed away from the
        // exact length.
        QVERIFY(cut - previous <= kPieceLength + 64);
        // The unit at a cut begins the next piece. A low surrogate there means that its high half
        // was left at the end of the piece before.
        QVERIFY(!line.at(cut).isLowSurrogate());
        QVERIFY(!line.at(cut).isMark());
        previous = cut;
    }
    // The loop measures up to the last cut, so the last piece is checked here. A line without cuts
    // may be as short as it likes.
    if (!cuts.empty())
        QVERIFY(line.size() - previous >= kPieceLength / 2);
}

void TestLongLines::positionsAndTextAreThoseOfOneLine() {
    const QString text = QStringLiteral("<html>\n") + longLine(12 * kPieceLength) +
                         QStringLiteral("\nshort\n") + longLine(5 * kPieceLength, 7) +
                         QStringLiteral("\n</html>");
    RichTextBox box;
    // The spy is connected before setText, so the count shows that filling many blocks is reported
    // as one change.
    QSignalSpy changes(&box, &RichTextBox::Change);
    box.setText(text);
    QCOMPARE(changes.count(), 1);
    COMPARE_TEXT(box.Text(), text);
    COMPARE_TEXT(heldText(box), text);
    const QList<int> starts = pieceStarts(box);
    // At one piece for each kPieceLength, the two lines make 12 and 5 pieces, which is 11 + 4 = 15
    // hidden breaks; one fewer is accepted.
    QVERIFY(starts.size() >= 14); // the long lines are in pieces
    verifyEven(box);
    for (int start : starts) {
        for (int at : {start - 1, start, start + 1}) {
            // Setting the start also drops the five characters selected in the round before, hence
            // the zero length expected next.
            box.setSelStart(at);
            QCOMPARE(box.SelStart(), at);
            QCOMPARE(box.SelLength(), 0);
            // From start - 1, five characters reach over the break. If the break counted as a
            // character, the selection would be one character short.
            box.setSelLength(5);
            QCOMPARE(box.SelStart(), at);
            QCOMPARE(box.SelLength(), 5);
            QCOMPARE(box.SelText(), text.mid(at, 5));
        }
    }
    box.setSelStart(starts.first() - 2);
    box.setSelLength(4);
    // Two characters on either side of a break are replaced. CR LF is stored as one line break, so
    // the new text is 2 + 1 + 2 = 5 characters long and the caret ends five after the start.
    box.setSelText(QStringLiteral("挿入\r\nした"));
    QString expected = text;
    expected.replace(starts.first() - 2, 4, QStringLiteral("挿入\nした"));
    COMPARE_TEXT(box.Text(), expected);
    COMPARE_TEXT(heldText(box), expected);
    QCOMPARE(box.SelStart(), starts.first() - 2 + 5);
    // A position past the end is brought back to the end of the text.
    box.setSelStart(int(expected.size()) + 10);
    QCOMPARE(box.SelStart(), int(expected.size()));
}

void TestLongLines::findSelectsAcrossPieces() {
    const QString text = longLine(8 * kPieceLength) + QStringLiteral("\nEND");
    RichTextBox box;
    box.setText(text);
    const QList<int> starts = pieceStarts(box);
    QVERIFY(!starts.isEmpty());
    for (int start : starts) {
        // Each stretch longer than a word holds a number found once.
        const QString across = text.mid(start - 7, 15);
        // The hit of the round before left a selection further on, so the caret goes back to put
        // the whole text ahead of the search.
        box.setSelStart(0);
        QCOMPARE(box.Find(across), start - 7);
        QCOMPARE(box.SelStart(), start - 7);
        QCOMPARE(box.SelLength(), 15);
        QCOMPARE(box.SelText(), across);
        // A hit that ends where a piece ends.
        box.setSelStart(0);
        QCOMPARE(box.Find(text.mid(start - 14, 14), 0, -1, RichTextBox::rtfMatchCase), start - 14);
        QCOMPARE(box.SelText(), text.mid(start - 14, 14));
    }
    box.setSelStart(starts.last());
    // Without rtfMatchCase the search ignores case, so "end" finds "END". The hit leaves the
    // selection at the very end, with the first word, which occurs only at 0, behind it for the
    // next search.
    QCOMPARE(box.Find(QStringLiteral("end")), int(text.size()) - 3);
    QCOMPARE(box.Find(text.left(12), -1, -1), -1); // only before the caret
}

void TestLongLines::selectionAcrossPiecesCarriesOverAsOneLine() {
    const QString text =
        QStringLiteral("head\n") + longLine(6 * kPieceLength) + QStringLiteral("\ntail");
    RichTextBox box;
    box.setText(text);
    const QList<int> starts = pieceStarts(box);
    QVERIFY(starts.size() >= 3);
    // Bold over a hidden break, and a selection over several pieces.
    box.setSelStart(starts.at(0) - 3);
    box.setSelLength(6);
    box.setSelBold(true);
    QCOMPARE(box.SelBold(), std::optional<bool>(true));
    const int from = 2;
    // The selection starts inside "head" and ends ten characters into the long line's fourth
    // piece, so it holds one real line break and three hidden ones.
    int length = starts.at(2) + 10 - from;
    // An end between the halves of a surrogate pair is moved on by one, so that RTF and the
    // clipboard carry whole characters.
    if (text.at(from + length - 1).isHighSurrogate())
        ++length;
    box.setSelStart(from);
    box.setSelLength(length);
    QCOMPARE(box.SelText(), text.mid(from, length));
    // Only six of the selected characters are bold, and a mixed selection has no single value.
    QCOMPARE(box.SelBold(), std::nullopt);

    RichTextBox other;
    other.setSelRTF(box.SelRTF());
    COMPARE_TEXT(other.Text(), text.mid(from, length));
    COMPARE_TEXT(heldText(other), other.Text());
    // The copied text began at from, so positions in the other box are smaller by that much.
    other.setSelStart(starts.at(0) - 3 - from);
    other.setSelLength(6);
    QCOMPARE(other.SelBold(), std::optional<bool>(true));
    verifyEven(other);

    box.copy();
    const QMimeData *data = QApplication::clipboard()->mimeData();
    QCOMPARE(data->text(), text.mid(from, length));
    // Pasting after "tail" lengthens that line with the rest of "head" and brings the long line in
    // as a new one, which this box has to divide by itself.
    box.setSelStart(int(text.size()));
    box.paste();
    COMPARE_TEXT(box.Text(), text + text.mid(from, length));
    COMPARE_TEXT(heldText(box), box.Text());
    verifyEven(box);
}

void TestLongLines::filesKeepTheirBytes() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("min.html"));
    // CR LF endings, a line break at the end of the file and characters of several bytes: a piece
    // break written out or an ending changed would show in the byte comparison.
    const QByteArray bytes = QByteArrayLiteral("<!DOCTYPE html>\r\n") +
                             longLine(20 * kPieceLength).toUtf8() + QByteArrayLiteral("\r\n") +
                             longLine(kLongLine + kPieceLength, 3).toUtf8() +
                             QByteArrayLiteral("\r\n");
    {
        // The inner block closes the file, so its bytes are on disk before LoadFile reads it.
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    RichTextBox box;
    QVERIFY(box.LoadFile(path));
    // Twenty pieces have 19 breaks between them, and the second line, longer than kLongLine, adds
    // at least one.
    QVERIFY(pieceStarts(box).size() >= 20);
    const QString copy = dir.filePath(QStringLiteral("copy.html"));
    QVERIFY(box.SaveFile(copy, RichTextBox::rtfText).ok);
    QCOMPARE(fileBytes(copy), bytes);

    // RTF written from pieces reads back as the same lines.
    const QString rtf = dir.filePath(QStringLiteral("min.rtf"));
    QVERIFY(box.SaveFile(rtf, RichTextBox::rtfRTF).ok);
    RichTextBox read;
    QVERIFY(read.LoadFile(rtf));
    COMPARE_TEXT(read.Text(), box.Text());
    COMPARE_TEXT(heldText(read), read.Text());
    verifyEven(read);
}

void TestLongLines::typingAndDeletingKeepPiecesEven_data() {
    // A member first brings a piece near a limit, then keys take it over.
    QTest::addColumn<int>("piece");       // of the long line's five
    QTest::addColumn<QString>("prepare"); // grow: near twice the length; shrink: near half of it
    QTest::addColumn<QString>("keys");    // t: type, b: Backspace, d: Delete, r: Return
    // The piece is first brought to 2 * kPieceLength - 10, within the limit; fifteen typed
    // characters then make it 2 * kPieceLength + 5.
    QTest::newRow("typing at the end cuts the last piece") << 4 << "grow-end"
                                                           << "ttttttttttttttt";
    QTest::newRow("typing in the middle cuts its piece") << 2 << "grow"
                                                         << "ttttttttttttttt";
    // Here about kPieceLength / 2 + 10 units are left at first, and fifteen deletions take the
    // piece below half a length.
    QTest::newRow("deleting back joins a short piece") << 3 << "shrink"
                                                       << "bbbbbbbbbbbbbbb";
    QTest::newRow("deleting forward joins a short piece") << 1 << "shrink"
                                                          << "ddddddddddddddd";
    QTest::newRow("a line break in a piece") << 2 << ""
                                             << "trt";
}

void TestLongLines::typingAndDeletingKeepPiecesEven() {
    QFETCH(int, piece);
    QFETCH(QString, prepare);
    QFETCH(QString, keys);
    QString text = longLine(5 * kPieceLength) + QStringLiteral("\nnext");
    RichTextBox box;
    box.show();
    box.setText(text);
    // With the line's beginning and end added, piece i runs from starts[i] to starts[i + 1]. This
    // holds because the long line is the first in the text, and it needs exactly five pieces.
    const QList<int> starts = QList<int>({0}) + pieceStarts(box) + QList<int>({5 * kPieceLength});
    QCOMPARE(starts.size(), 6);
    const int start = starts.at(piece);
    const int end = starts.at(piece + 1);
    int caret = start + (end - start) / 2;
    if (prepare.startsWith(QLatin1String("grow"))) {
        // Numbers from 50000 on keep the inserted words apart from the line's own, which count up
        // from 0.
        const QString more = longLine(2 * kPieceLength - (end - start) - 10, 50000);
        caret = prepare == QLatin1String("grow-end") ? end : caret;
        box.setSelStart(caret);
        box.setSelText(more);
        text.insert(caret, more);
        caret += int(more.size());
    } else if (prepare == QLatin1String("shrink")) {
        int drop = (end - start) - kPieceLength / 2 - 10;
        // The remaining text lies mostly on the side the keys delete from: five units stay beyond
        // the caret, so the fifteen deletions work inside this piece.
        caret = keys.startsWith(QLatin1Char('b')) ? end - 5 : start + 5;
        const int from = keys.startsWith(QLatin1Char('b')) ? caret - drop : caret;
        // The removed stretch must not end between the halves of a pair, so it gives up its last
        // unit.
        if (text.at(from + drop - 1).isHighSurrogate())
            --drop;
        box.setSelStart(from);
        box.setSelLength(drop);
        box.setSelText(QString());
        text.remove(from, drop);
        caret = from;
    }
    box.setSelStart(caret);
    // Shows that the preparation alone stays within the limits, so it is the keys that go past
    // one.
    verifyEven(box);
    // Made after the preparation, so that it counts the keys alone: one change a key, even when a
    // key also makes pieces be cut or joined.
    QSignalSpy changes(&box, &RichTextBox::Change);
    for (const QChar key : keys) {
        if (key == QLatin1Char('t')) {
            QTest::keyClick(&box, Qt::Key_Z);
            text.insert(caret++, QLatin1Char('z'));
        } else if (key == QLatin1Char('r')) {
            QTest::keyClick(&box, Qt::Key_Return);
            text.insert(caret++, QLatin1Char('\n'));
        } else if (key == QLatin1Char('b')) {
            QTest::keyClick(&box, Qt::Key_Backspace);
            // A key deletes a whole character, so the expected text loses both halves of a
            // surrogate pair. The caret has to move back by the same number.
            const int n = text.at(caret - 1).isLowSurrogate() ? 2 : 1;
            text.remove(caret -= n, n);
        } else {
            QTest::keyClick(&box, Qt::Key_Delete);
            text.remove(caret, text.at(caret).isHighSurrogate() ? 2 : 1);
        }
        QCOMPARE(box.SelStart(), caret);
    }
    QCOMPARE(changes.count(), int(keys.size()));
    COMPARE_TEXT(box.Text(), text);
    COMPARE_TEXT(heldText(box), text);
    verifyEven(box); // the keys took the piece over a limit: it was cut anew
}

void TestLongLines::keysBesidePieceBreaksActOnCharacters() {
    // Plain ASCII, so that one key press is one text position and the sums below need no care for
    // pairs.
    QString text;
    for (int i = 0; text.size() < kLongLine + 2 * kPieceLength; ++i)
        text += QStringLiteral("word%1 ").arg(i);
    RichTextBox box;
    box.show();
    box.setText(text);
    const int start = pieceStarts(box).at(1);

    // Right, Left and Shift+Right step one character at a time over the break.
    box.setSelStart(start - 2);
    // Four presses lead from start - 2 to start + 2. A stop on both sides of the break would cost
    // an extra press and put the later positions off by one.
    for (int i = 1; i <= 4; ++i) {
        QTest::keyClick(&box, Qt::Key_Right);
        QCOMPARE(box.SelStart(), start - 2 + i);
    }
    for (int i = 1; i <= 4; ++i) {
        QTest::keyClick(&box, Qt::Key_Left);
        QCOMPARE(box.SelStart(), start + 2 - i);
    }
    box.setSelStart(start - 1);
    QTest::keyClick(&box, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(&box, Qt::Key_Right, Qt::ShiftModifier);
    QCOMPARE(box.SelText(), text.mid(start - 1, 2));

    // Backspace at a piece's start and Delete at a piece's end.
    box.setSelStart(start);
    // Must delete the last character of the piece before, not merely join the two blocks. The
    // break then lies at start - 1.
    QTest::keyClick(&box, Qt::Key_Backspace);
    QString expected = text;
    expected.remove(start - 1, 1);
    COMPARE_TEXT(box.Text(), expected);
    QCOMPARE(box.SelStart(), start - 1);
    box.setSelStart(start - 3);
    QTest::keyClick(&box, Qt::Key_End); // the end of the piece, as on a wrapped line
    QCOMPARE(box.SelStart(), start - 1);
    // The piece now ends at start - 1, so Delete takes the first character of the next piece,
    // which has the same text position.
    QTest::keyClick(&box, Qt::Key_Delete);
    expected.remove(start - 1, 1);
    COMPARE_TEXT(box.Text(), expected);
    COMPARE_TEXT(heldText(box), expected);

    // A selection made with the keys over several pieces, typed over.
    box.setSelStart(start - 3);
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(&box, Qt::Key_Down, Qt::ShiftModifier);
    const int from = box.SelStart();
    const int length = box.SelLength();
    QCOMPARE(from, start - 3);
    // Makes sure that the selection really spans several pieces, since the distance Down covers
    // depends on the layout.
    QVERIFY(length > 2 * kPieceLength);
    QCOMPARE(box.SelText(), expected.mid(from, length));
    QTest::keyClick(&box, Qt::Key_Q);
    expected.replace(from, length, QStringLiteral("q"));
    COMPARE_TEXT(box.Text(), expected);
    COMPARE_TEXT(heldText(box), expected);
    QCOMPARE(box.SelStart(), from + 1);
    verifyEven(box);
}

void TestLongLines::undoTakesBackTheEditAndItsCuts() {
    const QString text = longLine(kLongLine + kPieceLength);
    RichTextBox box;
    box.show();
    box.setText(text);
    box.setSelStart(int(text.size()));
    // Enough to cut the last piece again.
    const QString typed = QStringLiteral("pq ").repeated(kPieceLength);
    box.setSelText(typed);
    QTest::keyClick(&box, Qt::Key_Z);
    COMPARE_TEXT(box.Text(), text + typed + QLatin1Char('z'));
    // The typed "z" and the insertion are separate steps. The second undo has to take back the
    // inserted text together with its cuts, with no further undo needed for the cuts.
    box.undo();
    COMPARE_TEXT(box.Text(), text + typed);
    COMPARE_TEXT(heldText(box), box.Text());
    box.undo();
    COMPARE_TEXT(box.Text(), text);
    COMPARE_TEXT(heldText(box), text);
    verifyEven(box);
    box.redo();
    box.redo();
    COMPARE_TEXT(box.Text(), text + typed + QLatin1Char('z'));
    COMPARE_TEXT(heldText(box), box.Text());
}

void TestLongLines::gutterNumbersLogicalLines() {
    RichTextBox box;
    box.setText(QStringLiteral("one\n") + longLine(kLongLine + 2 * kPieceLength) +
                QStringLiteral("\nthree"));
    QList<int> numbers;
    for (QTextBlock b = box.document()->begin(); b.isValid(); b = b.next()) {
        // A logical line is numbered at its first piece; the pieces after it report the same
        // number, here 2.
        if (!box.isContinuationPiece(b))
            numbers << box.lineNumberOfBlock(b);
        else
            QCOMPARE(box.lineNumberOfBlock(b), 2);
    }
    QCOMPARE(numbers, QList<int>({1, 2, 3}));
    // Without this the numbers would also be right if the long line had never been cut. More than
    // four blocks means at least three pieces between the two short lines.
    QVERIFY(box.document()->blockCount() > 4);
}

// The caret and the typed text are shown at the end of a 10 MB line, beyond
// where a text layout's positions would run out.
void TestLongLines::caretIsShownAtTheEndOfATenMegabyteLine() {
    RichTextBox box;
    box.resize(600, 400);
    box.show();
    // The caret's place is checked against the viewport below, so the window has to be on screen
    // with its real size first.
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    const QString text = longLine(10 * 1024 * 1024);
    box.setText(text);
    QTest::keyClick(&box, Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(box.SelStart(), int(text.size()));
    QTest::keyClicks(&box, QStringLiteral("<b>"));
    COMPARE_TEXT(box.Text(), text + QStringLiteral("<b>"));
    // Lets pending layout and scrolling finish before the caret's rectangle is read.
    QCoreApplication::processEvents();
    const QRect caret = box.cursorRect();
    QVERIFY2(box.viewport()->rect().contains(caret),
             qPrintable(QStringLiteral("%1,%2").arg(caret.x()).arg(caret.y())));
    // These are document positions, which count piece breaks, unlike SelStart. characterCount()
    // includes the final block's separator, so the last caret position is one less.
    QCOMPARE(box.cursorForPosition(caret.center()).position(),
             box.document()->characterCount() - 1);
    verifyEven(box);
}

// A screen reader reads the line as the file holds it: no break between
// pieces, and every offset it gives or gets is a position in the text.
void TestLongLines::accessibleTextIsTheLine() {
    RichTextBox box;
    box.resize(500, 200);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    const QString line = longLine(6 * kPieceLength + 123);
    const QString next = longLine(5 * kPieceLength, 7); // a line of pieces right after it
    const QString text = QStringLiteral("first\n") + line + u'\n' + next + QStringLiteral("\nlast");
    box.setText(text);
    const QList<int> starts = pieceStarts(box);
    QVERIFY(starts.size() >= 5);
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(&box);
    QVERIFY(iface);
    QAccessibleTextInterface *t = iface->textInterface();
    QVERIFY(t);
    QCOMPARE(t->characterCount(), int(text.size()));
    COMPARE_TEXT(t->text(0, t->characterCount()), text);
    COMPARE_TEXT(iface->text(QAccessible::Value), text);
    int s = -1;
    int e = -1;
    // "first\n" takes six characters, so the line starts at 6 and lineEnd is the offset of its
    // line break.
    const int lineEnd = 6 + int(line.size());
    // The offset of the line break still belongs to the line, and the returned range includes it,
    // hence an end of lineEnd + 1.
    for (int at : {6, starts[0] - 1, starts[0], starts[2] + 3, lineEnd}) {
        COMPARE_TEXT(t->textAtOffset(at, QAccessible::LineBoundary, &s, &e), line + u'\n');
        QCOMPARE(s, 6);
        QCOMPARE(e, lineEnd + 1);
    }
    QCOMPARE(t->textBeforeOffset(starts[1], QAccessible::LineBoundary, &s, &e),
             QStringLiteral("first\n"));
    COMPARE_TEXT(t->textAfterOffset(starts[1], QAccessible::LineBoundary, &s, &e), next + u'\n');
    QCOMPARE(s, lineEnd + 1);
    // "\nlast" is five characters, so ten from the end is inside the last piece of the second long
    // line.
    COMPARE_TEXT(t->textAtOffset(int(text.size()) - 10, QAccessible::LineBoundary, &s, &e),
                 next + u'\n');
    QCOMPARE(t->textAfterOffset(lineEnd + 1, QAccessible::LineBoundary, &s, &e),
             QStringLiteral("last"));
    for (const int p : starts) {
        const QByteArray where = QByteArray::number(p);
        box.setSelStart(p);
        QCOMPARE(t->cursorPosition(), p);
        t->setCursorPosition(p + 1);
        QCOMPARE(box.SelStart(), p + 1);
        for (const auto type : {QAccessible::CharBoundary, QAccessible::WordBoundary}) {
            const QString at = t->textAtOffset(p, type, &s, &e);
            // Ranges are half-open: the unit at p must lie in the range found at p, while a range
            // before p may end at p but not pass it.
            QVERIFY2(s <= p && p < e && !at.isEmpty(), where);
            QCOMPARE(at, text.mid(s, e - s));
            const QString before = t->textBeforeOffset(p, type, &s, &e);
            QVERIFY2(e <= p && !before.isEmpty(), where);
            QCOMPARE(before, text.mid(s, e - s));
        }
        t->setSelection(0, p - 3, p + 3);
        QCOMPARE(box.SelStart(), p - 3);
        QCOMPARE(box.SelLength(), 6);
        QCOMPARE(t->selectionCount(), 1);
        t->selection(0, &s, &e);
        QCOMPARE(s, p - 3);
        QCOMPARE(e, p + 3);
        QCOMPARE(t->text(s, e), text.mid(p - 3, 6));
        // Brings the character into view first, so that its rectangle can be turned back into the
        // same offset by offsetAtPoint.
        t->scrollToSubstring(p, p + 1);
        const QRect r = t->characterRect(p);
        QVERIFY2(!r.isEmpty(), where);
        QCOMPARE(t->offsetAtPoint(r.center()), p);
    }
    // Edits take text positions too.
    QAccessibleEditableTextInterface *edit = iface->editableTextInterface();
    QVERIFY(edit);
    // Comes last because the insertion moves the later text positions, and starts would no longer
    // match.
    edit->insertText(starts[1], QStringLiteral("Y"));
    COMPARE_TEXT(box.Text(), QString(text).insert(starts[1], u'Y'));
}

// Creates a full QApplication, which the widgets, the clipboard and the accessible interface need.
QTEST_MAIN(TestLongLines)
#include "tst_long_lines.moc"
