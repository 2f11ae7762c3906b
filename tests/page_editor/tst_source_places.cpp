// Lines and columns of the source pane as the preview's script counts them,
// through the blocks of the document: long lines are held in pieces, which
// are no lines.
#include "editing/text/line_pieces.h"
#include "editing/text/rich_text_box.h"
#include "page_editor/preview/sync/source_places.h"
#include <QScrollBar>
#include <QtTest>

using editing::kPieceLength;
using editing::RichTextBox;
using page_editor::SourcePlace;

namespace {

QString longLine(int length) {
    QString line;
    for (int i = 0; line.size() < length; ++i)
        line += QStringLiteral("<b>word%1</b> ").arg(i);
    return line.left(length);
}

// Lines and columns by reading the text.
SourcePlace placeIn(const QString &text, int position) {
    const QStringView before = QStringView(text).left(position);
    return {int(before.count(u'\n')), position - int(before.lastIndexOf(u'\n')) - 1};
}

} // namespace

class TestSourcePlaces : public QObject {
    Q_OBJECT
private slots:
    void placesAreThoseOfTheLines();
    void topLineIsShownAndRead();
};

void TestSourcePlaces::placesAreThoseOfTheLines() {
    const QString text = QStringLiteral("<html>\n\n") + longLine(9 * kPieceLength) +
                         QStringLiteral("\nshort\n") + longLine(3 * kPieceLength) +
                         QStringLiteral("\n</html>");
    RichTextBox box;
    box.setText(text);
    QVERIFY(box.document()->blockCount() > 12); // the long lines are in pieces
    QCOMPARE(page_editor::lineCount(box), 6);
    for (int position = 0; position <= text.size(); position += 37) {
        box.setSelStart(position);
        const SourcePlace expected = placeIn(text, position);
        const SourcePlace place = page_editor::caretPlace(box);
        QCOMPARE(place.line, expected.line);
        QCOMPARE(place.column, expected.column);
        const int lineStart = position - expected.column;
        const qsizetype lineEnd = text.indexOf(u'\n', position);
        QCOMPARE(page_editor::caretLineLength(box),
                 int((lineEnd < 0 ? text.size() : lineEnd) - lineStart));
        QCOMPARE(page_editor::positionOf(box, place), position);
    }
    // The caret is the end of the selection that moves.
    box.setSelStart(10);
    box.setSelLength(3000);
    QCOMPARE(page_editor::caretPlace(box).column, placeIn(text, 3010).column);
    // A place past its line's end is at the end; past the last line, at the text's end.
    QCOMPARE(page_editor::positionOf(box, {4, 999999}), int(text.lastIndexOf(u'\n')));
    QCOMPARE(page_editor::positionOf(box, {40, 0}), int(text.size()));
}

void TestSourcePlaces::topLineIsShownAndRead() {
    QString text;
    for (int i = 0; i < 200; ++i)
        text += (i == 100 ? longLine(9 * kPieceLength) : QStringLiteral("line %1").arg(i)) +
                QLatin1Char('\n');
    RichTextBox box;
    box.resize(400, 200);
    box.setText(text);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    for (const SourcePlace place : {SourcePlace{30, 0}, SourcePlace{100, 0},
                                    SourcePlace{100, 3 * kPieceLength}, SourcePlace{150, 2}}) {
        page_editor::showAtTop(box, place);
        const SourcePlace top = page_editor::topShownPlace(box);
        QCOMPARE(top.line, place.line);
        // The piece that holds the column is at the top.
        QVERIFY2(top.column <= place.column && place.column - top.column < 2 * kPieceLength,
                 qPrintable(QString::number(top.column)));
    }
}

QTEST_MAIN(TestSourcePlaces)
#include "tst_source_places.moc"
