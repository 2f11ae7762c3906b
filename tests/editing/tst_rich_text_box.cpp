#include "editing/text/rich_text_box.h"
#include "editing/text/typing_repaint.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QPaintEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

using editing::RichTextBox;

class TestRichTextBox : public QObject {
    Q_OBJECT

private slots:
    void changeIsRaisedOncePerTextChange_data();
    void changeIsRaisedOncePerTextChange();
    void lineBreaksAreOnePosition();
    void selectionIsClamped();
    void selTextReplacesAndPutsCaretAfter();
    void changeSeesTheNewText();
    void formattingOfMixedSelectionHasNoValue();
    void formatAtBareCaretAppliesToWhatIsTypedNext();
    void emptiedTextKeepsItsFormat();
    void find_data();
    void find();
    void selRtfCarriesFormattingAcross();
    void selRtfWithPlainTextInsertsItLiterally();
    void clipboardCarriesPlainTextAndRtf();
    void pasteTakesNoHtml();
    void loadFileReadsRtfFormattedAndOtherFilesPlain();
    void loadFileFailureKeepsText();
    void nonBreakingSpaceSurvives();
    void keystrokesRaiseChange();
    void editedLineIsLaidOutWhenShown();
    void queuedKeysArePaintedBeforeTheQueueEnds();
    void editRepaintsTheRowsItChanged_data();
    void editRepaintsTheRowsItChanged();
};

void TestRichTextBox::changeIsRaisedOncePerTextChange_data() {
    QTest::addColumn<QString>("operation");
    QTest::addColumn<int>("changes");
    QTest::newRow("Text") << "text" << 1;
    QTest::newRow("Text, the same again") << "text-same" << 0;
    QTest::newRow("SelText over a selection") << "seltext" << 1;
    QTest::newRow("SelText empty at a caret") << "seltext-empty-caret" << 0;
    QTest::newRow("SelRTF") << "selrtf" << 1;
    QTest::newRow("SelRTF empty deletes") << "selrtf-delete" << 1;
    QTest::newRow("caret move") << "caret" << 0;
    QTest::newRow("bold on a selection") << "bold" << 0;
    QTest::newRow("colour on everything") << "color" << 0;
    QTest::newRow("font size at the caret") << "size" << 0;
    QTest::newRow("back colour") << "back" << 0;
}

void TestRichTextBox::changeIsRaisedOncePerTextChange() {
    QFETCH(QString, operation);
    QFETCH(int, changes);
    RichTextBox box;
    box.setText(QStringLiteral("hello world\nsecond line"));
    box.setSelStart(6);
    box.setSelLength(5);
    QSignalSpy spy(&box, &RichTextBox::Change);
    if (operation == "text")
        box.setText(QStringLiteral("other"));
    else if (operation == "text-same")
        box.setText(QStringLiteral("hello world\r\nsecond line"));
    else if (operation == "seltext")
        box.setSelText(QStringLiteral("there\r\nand"));
    else if (operation == "seltext-empty-caret") {
        box.setSelLength(0);
        box.setSelText(QString());
    } else if (operation == "selrtf")
        box.setSelRTF(QStringLiteral("{\\rtf1\\ansi {\\b bold}}"));
    else if (operation == "selrtf-delete")
        box.setSelRTF(QString());
    else if (operation == "caret")
        box.setSelStart(2);
    else if (operation == "bold")
        box.setSelBold(true);
    else if (operation == "color") {
        box.setSelStart(0);
        box.setSelLength(box.Text().size());
        box.setSelColor(editing::rgbNumber(255, 0, 0));
    } else if (operation == "size") {
        box.setSelLength(0);
        box.setSelFontSize(20);
    } else if (operation == "back")
        box.setBackColor(editing::rgbNumber(0, 0, 255));
    QCOMPARE(spy.count(), changes);
}

void TestRichTextBox::lineBreaksAreOnePosition() {
    RichTextBox box;
    box.setText(QStringLiteral("ab\r\ncd\ref\ngh"));
    QCOMPARE(box.Text(), QStringLiteral("ab\ncd\nef\ngh"));
    box.setSelStart(3);
    box.setSelLength(2);
    QCOMPARE(box.SelText(), QStringLiteral("cd"));
    box.setSelText(QStringLiteral("X\r\nY"));
    QCOMPARE(box.Text(), QStringLiteral("ab\nX\nY\nef\ngh"));
    QCOMPARE(box.SelStart(), 6);
}

void TestRichTextBox::selectionIsClamped() {
    RichTextBox box;
    box.setText(QStringLiteral("abcdef"));
    box.setSelStart(100);
    QCOMPARE(box.SelStart(), 6);
    box.setSelStart(2);
    box.setSelLength(100);
    QCOMPARE(box.SelLength(), 4);
    box.setSelLength(-3);
    QCOMPARE(box.SelLength(), 0);
    QCOMPARE(box.SelStart(), 2);
}

void TestRichTextBox::selTextReplacesAndPutsCaretAfter() {
    RichTextBox box;
    box.setText(QStringLiteral("one two three"));
    box.setSelStart(4);
    box.setSelLength(3);
    box.setSelText(QStringLiteral("2"));
    QCOMPARE(box.Text(), QStringLiteral("one 2 three"));
    QCOMPARE(box.SelStart(), 5);
    QCOMPARE(box.SelLength(), 0);
}

void TestRichTextBox::changeSeesTheNewText() {
    RichTextBox box;
    box.setText(QStringLiteral("abc"));
    QStringList seen;
    connect(&box, &RichTextBox::Change, this, [&] { seen << box.Text(); });
    box.setSelStart(3);
    box.setSelText(QStringLiteral("</B>"));
    box.setSelStart(0);
    box.setSelText(QStringLiteral("<B>"));
    QCOMPARE(seen, QStringList({"abc</B>", "<B>abc</B>"}));
}

void TestRichTextBox::formattingOfMixedSelectionHasNoValue() {
    RichTextBox box;
    box.setText(QStringLiteral("plain bold"));
    box.setSelStart(0);
    box.setSelLength(10);
    box.setSelFontName(QStringLiteral("Noto Sans CJK JP"));
    box.setSelFontSize(9);
    box.setSelColor(editing::rgbNumber(1, 2, 3));
    box.setSelStart(6);
    box.setSelLength(4);
    box.setSelBold(true);
    box.setSelFontSize(12);
    box.setSelColor(editing::rgbNumber(200, 0, 0));
    QCOMPARE(box.SelBold(), std::optional<bool>(true));
    box.setSelStart(0);
    box.setSelLength(10);
    QCOMPARE(box.SelBold(), std::nullopt);
    QCOMPARE(box.SelFontSize(), std::nullopt);
    QCOMPARE(box.SelColor(), std::nullopt);
    QCOMPARE(box.SelItalic(), std::optional<bool>(false));
    QCOMPARE(box.SelFontName(), std::optional<QString>(QStringLiteral("Noto Sans CJK JP")));
}

void TestRichTextBox::formatAtBareCaretAppliesToWhatIsTypedNext() {
    RichTextBox box;
    box.setText(QStringLiteral(" "));
    box.setSelStart(0);
    box.setSelLength(1);
    box.setSelItalic(true);
    box.setSelColor(editing::rgbNumber(0, 128, 0));
    box.setSelLength(0);
    box.setSelText(QStringLiteral("typed"));
    box.setSelStart(0);
    box.setSelLength(box.Text().size());
    QCOMPARE(box.SelItalic(), std::optional<bool>(true));
    QCOMPARE(box.SelColor(), std::optional<editing::ColorNumber>(editing::rgbNumber(0, 128, 0)));
}

void TestRichTextBox::emptiedTextKeepsItsFormat() {
    RichTextBox box;
    box.setText(QStringLiteral("x"));
    box.setSelStart(0);
    box.setSelLength(1);
    box.setSelBold(true);
    box.setText(QString());
    box.setText(QStringLiteral("<html>"));
    box.setSelStart(0);
    box.setSelLength(6);
    QCOMPARE(box.SelBold(), std::optional<bool>(true));
}

void TestRichTextBox::find_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("caret");
    QTest::addColumn<QString>("what");
    QTest::addColumn<int>("end");
    QTest::addColumn<int>("options");
    QTest::addColumn<int>("expected");
    const QString t = QStringLiteral("abc ABC abc\n日本語");
    QTest::newRow("case ignored") << t << 1 << "ABC" << -1 << 0 << 4;
    QTest::newRow("match case") << t << 5 << "abc" << -1 << 4 << 8;
    QTest::newRow("match case misses") << t << 9 << "ABC" << -1 << 4 << -1;
    QTest::newRow("end past the text") << t << 0 << "日本語" << 1000 << 0 << 12;
    QTest::newRow("hit beyond end") << t << 5 << "abc" << 10 << 0 << -1;
    QTest::newRow("across a line break") << t << 0 << "c\n日" << -1 << 0 << 10;
    QTest::newRow("only before the caret") << t << 12 << "abc" << -1 << 0 << -1;
    QTest::newRow("empty search") << t << 0 << "" << -1 << 0 << -1;
}

void TestRichTextBox::find() {
    QFETCH(QString, text);
    QFETCH(int, caret);
    QFETCH(QString, what);
    QFETCH(int, end);
    QFETCH(int, options);
    QFETCH(int, expected);
    RichTextBox box;
    box.setText(text);
    box.setSelStart(caret);
    QCOMPARE(box.Find(what, -1, end, options), expected);
    if (expected >= 0) {
        QCOMPARE(box.SelStart(), expected);
        QCOMPARE(box.SelLength(), what.size());
    } else {
        QCOMPARE(box.SelStart(), caret);
        QCOMPARE(box.SelLength(), 0);
    }
}

void TestRichTextBox::selRtfCarriesFormattingAcross() {
    RichTextBox box;
    box.setText(QStringLiteral("普通 太字\nnext"));
    box.setSelStart(3);
    box.setSelLength(2);
    box.setSelBold(true);
    box.setSelColor(editing::rgbNumber(0, 0, 255));
    box.setSelStart(0);
    box.setSelLength(box.Text().size());
    const QString rtf = box.SelRTF();
    QVERIFY(rtf.startsWith(QLatin1String("{\\rtf")));

    RichTextBox other;
    other.setSelRTF(rtf);
    QCOMPARE(other.Text(), box.Text());
    other.setSelStart(3);
    other.setSelLength(2);
    QCOMPARE(other.SelBold(), std::optional<bool>(true));
    QCOMPARE(other.SelColor(), std::optional<editing::ColorNumber>(editing::rgbNumber(0, 0, 255)));
    other.setSelStart(0);
    other.setSelLength(2);
    QCOMPARE(other.SelBold(), std::optional<bool>(false));
}

void TestRichTextBox::selRtfWithPlainTextInsertsItLiterally() {
    RichTextBox box;
    box.setText(QStringLiteral("ab"));
    box.setSelStart(1);
    box.setSelRTF(QStringLiteral("{not rtf} \\b"));
    QCOMPARE(box.Text(), QStringLiteral("a{not rtf} \\bb"));
}

void TestRichTextBox::clipboardCarriesPlainTextAndRtf() {
    RichTextBox box;
    box.setText(QStringLiteral("copy 日本 me"));
    box.setSelStart(5);
    box.setSelLength(2);
    box.copy();
    const QMimeData *data = QApplication::clipboard()->mimeData();
    QCOMPARE(data->text(), QStringLiteral("日本"));
    QVERIFY(data->data(QStringLiteral("text/rtf")).startsWith("{\\rtf"));

    box.setSelStart(box.Text().size());
    box.paste();
    QCOMPARE(box.Text(), QStringLiteral("copy 日本 me日本"));
}

void TestRichTextBox::pasteTakesNoHtml() {
    auto *data = new QMimeData;
    data->setHtml(QStringLiteral("<b>web</b> page"));
    data->setText(QStringLiteral("web page"));
    QApplication::clipboard()->setMimeData(data);
    RichTextBox box;
    box.paste();
    QCOMPARE(box.Text(), QStringLiteral("web page"));
    box.setSelStart(0);
    box.setSelLength(3);
    QCOMPARE(box.SelBold(), std::optional<bool>(false));

    // A text that is itself an RTF document is read as RTF.
    QApplication::clipboard()->setText(QStringLiteral("{\\rtf1 {\\i slanted}}"));
    box.setText(QString());
    box.paste();
    QCOMPARE(box.Text(), QStringLiteral("slanted"));
}

void TestRichTextBox::loadFileReadsRtfFormattedAndOtherFilesPlain() {
    QTemporaryDir dir;
    const QString rtfPath = dir.filePath("a.rtf");
    const QString htmlPath = dir.filePath("a.html");
    QFile f(rtfPath);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs30 {\\b big} text}");
    f.close();
    QFile h(htmlPath);
    QVERIFY(h.open(QIODevice::WriteOnly));
    h.write("<p>{\\rtf1 not at the start}</p>\r\n");
    h.close();

    RichTextBox box;
    QSignalSpy spy(&box, &RichTextBox::Change);
    QVERIFY(box.LoadFile(rtfPath));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(box.Text(), QStringLiteral("big text"));
    box.setSelStart(0);
    box.setSelLength(3);
    QCOMPARE(box.SelBold(), std::optional<bool>(true));
    QCOMPARE(box.SelFontSize(), std::optional<double>(15));

    QVERIFY(box.LoadFile(htmlPath));
    QCOMPARE(box.Text(), QStringLiteral("<p>{\\rtf1 not at the start}</p>\n"));
    const QString copy = dir.filePath("copy.html");
    QVERIFY(box.SaveFile(copy, RichTextBox::rtfText).ok);
    QFile c(copy);
    QVERIFY(c.open(QIODevice::ReadOnly));
    QCOMPARE(c.readAll(), QByteArray("<p>{\\rtf1 not at the start}</p>\r\n"));
}

void TestRichTextBox::loadFileFailureKeepsText() {
    RichTextBox box;
    box.setText(QStringLiteral("keep"));
    QSignalSpy spy(&box, &RichTextBox::Change);
    QString error;
    QVERIFY(!box.LoadFile(QStringLiteral("/nonexistent/folder/file.html"), RichTextBox::rtfDefault,
                          &error));
    QVERIFY(!error.isEmpty());
    QCOMPARE(box.Text(), QStringLiteral("keep"));
    QCOMPARE(spy.count(), 0);
}

void TestRichTextBox::nonBreakingSpaceSurvives() {
    RichTextBox box;
    const QString text = QStringLiteral("a\u00a0b\u3000c");
    box.setText(text);
    QCOMPARE(box.Text(), text);
}

void TestRichTextBox::keystrokesRaiseChange() {
    RichTextBox box;
    box.show();
    box.setText(QStringLiteral("ab"));
    box.setSelStart(2);
    QSignalSpy spy(&box, &RichTextBox::Change);
    QTest::keyClicks(&box, QStringLiteral("xyz"));
    QCOMPARE(spy.count(), 3);
    QTest::keyClick(&box, Qt::Key_Left);
    QCOMPARE(spy.count(), 3);
    QTest::keyClick(&box, Qt::Key_Return, Qt::ShiftModifier);
    QCOMPARE(spy.count(), 4);
    QCOMPARE(box.Text(), QStringLiteral("abxy\nz"));
    box.setSelStart(0);
    box.setSelLength(2);
    QTest::keyClick(&box, Qt::Key_Q);
    QCOMPARE(spy.count(), 5);
    QCOMPARE(box.Text(), QStringLiteral("qxy\nz"));
}

// An edited line is laid out when it is next shown: its new width reaches the
// scroll bar and the caret stands after the new text.
void TestRichTextBox::editedLineIsLaidOutWhenShown() {
    RichTextBox box;
    box.resize(300, 200);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    box.setText(QStringLiteral("short\nsecond"));
    box.repaint();
    const int before = box.horizontalScrollBar()->maximum();
    box.setSelStart(5);
    box.setSelText(QStringLiteral(" and now a much longer first line ").repeated(10));
    box.repaint();
    QCoreApplication::processEvents();
    QVERIFY(box.horizontalScrollBar()->maximum() > before + 500);
    const QRect caret = box.cursorRect();
    QVERIFY(caret.x() > 300 || box.horizontalScrollBar()->value() > 0);
    QCOMPARE(box.cursorForPosition(caret.center()).position(), box.SelStart());
}

namespace {

// The text of the box at each paint of its viewport.
struct PaintLog : QObject {
    RichTextBox *box = nullptr;
    QStringList texts;
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() == QEvent::Paint)
            texts << box->Text();
        return false;
    }
};

void typeKey(RichTextBox &box, Qt::Key key, const QString &text) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(&box, &press);
    QCoreApplication::sendEvent(&box, &release);
}

} // namespace

// Keys handed over one after another with no turn of the event loop between
// them (a queue of keys taken at once) would wait for the queue's end to be
// shown: once the last paint is old, the next key paints the keys before it.
void TestRichTextBox::queuedKeysArePaintedBeforeTheQueueEnds() {
    RichTextBox box;
    box.resize(300, 200);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    box.setText(QStringLiteral("ab"));
    box.setSelStart(2);
    box.viewport()->repaint();
    QCoreApplication::processEvents();
    PaintLog log;
    log.box = &box;
    box.viewport()->installEventFilter(&log);
    typeKey(box, Qt::Key_X, QStringLiteral("x"));
    QThread::msleep(editing::TypingRepaint::kMaxAgeMs + 10);
    typeKey(box, Qt::Key_Y, QStringLiteral("y"));
    QCOMPARE(log.texts, QStringList{QStringLiteral("abx")});
    QCoreApplication::processEvents();
    QCOMPARE(log.texts.last(), QStringLiteral("abxy"));
}

namespace {

// The region of the viewport painted.
struct PaintedRegion : QObject {
    QRegion region;
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() == QEvent::Paint)
            region += static_cast<QPaintEvent *>(event)->region();
        return false;
    }
};

bool covers(const QRegion &region, const QRect &rect) {
    return (QRegion(rect) - region).isEmpty();
}

} // namespace

// An edit of one line repaints the row it changed; the rows below it too when
// the line grew taller (they moved down), and none of the shown ones when
// the line is below them.
void TestRichTextBox::editRepaintsTheRowsItChanged_data() {
    QTest::addColumn<int>("line");      // the character goes at its end
    QTest::addColumn<int>("pointSize"); // of the character; 0: that of the text
    QTest::addColumn<QString>("painted");

    QTest::newRow("shown line") << 3 << 0 << QStringLiteral("its row");
    QTest::newRow("shown line grown taller") << 3 << 40 << QStringLiteral("it and below");
    QTest::newRow("line below the shown ones") << 80 << 0 << QStringLiteral("nothing");
}

void TestRichTextBox::editRepaintsTheRowsItChanged() {
    QFETCH(int, line);
    QFETCH(int, pointSize);
    QFETCH(QString, painted);
    QApplication::setCursorFlashTime(0); // no caret blinks between the paints
    RichTextBox box;
    box.resize(300, 200);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QStringList lines;
    for (int i = 0; i < 100; ++i)
        lines << QStringLiteral("line %1 <p>some text</p>").arg(i);
    box.setText(lines.join(QLatin1Char('\n')));
    box.repaint();
    QCoreApplication::processEvents();
    const QTextBlock block = box.document()->findBlockByNumber(line);
    const QRect row = box.shownGeometry(block).toAlignedRect();
    const QRect view = box.viewport()->rect();
    PaintedRegion log;
    box.viewport()->installEventFilter(&log);

    QTextCursor at(block);
    at.movePosition(QTextCursor::EndOfBlock);
    QTextCharFormat format = at.charFormat();
    if (pointSize)
        format.setFontPointSize(pointSize);
    at.insertText(QStringLiteral("x"), format);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    const QRect bounds = log.region.boundingRect();
    const QByteArray shown =
        QStringLiteral("%1 high at %2").arg(bounds.height()).arg(bounds.y()).toUtf8();
    if (painted == QLatin1String("nothing")) {
        QVERIFY2(log.region.isEmpty(), shown.constData());
    } else if (painted == QLatin1String("its row")) {
        QVERIFY2(covers(log.region, row.intersected(view)), shown.constData());
        QVERIFY2(bounds.height() <= row.height() + 4, shown.constData());
    } else {
        const QRect below(view.left(), row.top(), view.width(), view.bottom() - row.top());
        QVERIFY2(covers(log.region, below), shown.constData());
    }
}

QTEST_MAIN(TestRichTextBox)
#include "tst_rich_text_box.moc"
