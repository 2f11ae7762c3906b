// V and s over a real text control: the texts, the caret, and the Change
// events the preview refresh hangs on.
#include "editing/text/rich_text_box.h"
#include "markup_fixture.h"
#include "page_editor/markup/insertion.h"
#include "page_editor/markup/markup_target.h"

#include <QtTest>

using editing::RichTextBox;
using markup_fixture::load;
using markup_fixture::marked;

namespace {

// The text as each Change saw it.
class ChangeLog {
public:
    // Attach the log after the box has its starting text, or the loading would be recorded too.
    // The box is held by reference and read inside the signal, so each entry is the text at that
    // moment, not the final one.
    explicit ChangeLog(RichTextBox &box) {
        QObject::connect(&box, &RichTextBox::Change, &m_context,
                         [this, &box] { texts.append(box.Text()); });
    }
    QStringList texts;

private:
    // Context of the connection: when the log goes, so does the connection, and a box that
    // outlives it cannot call into a dead object. Being declared after texts, it is destroyed
    // before it.
    QObject m_context;
};

} // namespace

// Each data row gives a box's state in the caret notation; the test loads it, makes one call and
// compares both the Change events and the final state. A last test builds its selection by hand,
// since the notation cannot say which end the caret is on.
class TestInsertion : public QObject {
    Q_OBJECT

private slots:
    void wrap_data();
    void wrap();
    void replace_data();
    void replace();
    void rightToLeftSelection();
};

// The columns before and after carry caret or selection marks, while atFirstChange is plain text:
// it is what a Change handler reads when only the closing text is in.
void TestInsertion::wrap_data() {
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("opening");
    QTest::addColumn<QString>("closing");
    QTest::addColumn<QString>("atFirstChange");
    QTest::addColumn<QString>("after");

    // The selection starts at 3 and is 4 long. The closing text goes in at 7, which leaves offset
    // 3 valid for the opening text; the caret then ends at 3 + 3 = 6, before the word and with
    // nothing selected.
    QTest::newRow("word selected") << "ab [word] cd"
                                   << "<B>"
                                   << "</B>"
                                   << "ab word</B> cd"
                                   << "ab <B>|word</B> cd";
    QTest::newRow("caret inside a word") << "ab wo|rd cd"
                                         << "<B>"
                                         << "</B>"
                                         << "ab wo</B>rd cd"
                                         << "ab wo<B>|</B>rd cd";
    QTest::newRow("selection at the very start") << "[ab] cd"
                                                 << "<B>"
                                                 << "</B>"
                                                 << "ab</B> cd"
                                                 << "<B>|ab</B> cd";
    QTest::newRow("selection at the very end") << "ab [cd]"
                                               << "<B>"
                                               << "</B>"
                                               << "ab cd</B>"
                                               << "ab <B>|cd</B>";
    // Both texts go in at offset 0, so the opening one must land before the closing one already
    // there, with the caret between them at 3.
    QTest::newRow("caret at the very start") << "|ab"
                                             << "<I>"
                                             << "</I>"
                                             << "</I>ab"
                                             << "<I>|</I>ab";
    QTest::newRow("caret at the very end") << "ab|"
                                           << "<I>"
                                           << "</I>"
                                           << "ab</I>"
                                           << "ab<I>|</I>";
    QTest::newRow("whole text selected") << "[ab cd]"
                                         << "<U>"
                                         << "</U>"
                                         << "ab cd</U>"
                                         << "<U>|ab cd</U>";
    QTest::newRow("empty document") << "|"
                                    << "<B>"
                                    << "</B>"
                                    << "</B>"
                                    << "<B>|</B>";
    // The opening text has 10 characters but is held as 9, its CR LF being one '\n'. The caret
    // belongs at 3 + 9 = 12; counting the text as passed would put it one too far, inside the
    // word.
    QTest::newRow("CR LF in both texts") << "ab [word] cd"
                                         << "<OL>\r\n<LI>"
                                         << "</LI>\r\n</OL>"
                                         << "ab word</LI>\n</OL> cd"
                                         << "ab <OL>\n<LI>|word</LI>\n</OL> cd";
    QTest::newRow("opening ends in CR LF, bare caret") << "x|y"
                                                       << "<script>\r\n"
                                                       << "\r\n</script>"
                                                       << "x\n</script>y"
                                                       << "x<script>\n|\n</script>y";
    // Three pairs make the difference add up: 8 characters passed, 5 held, so the caret is at 5
    // and not at 8.
    QTest::newRow("several CR LF before the caret") << "[z]"
                                                    << "a\r\n\r\nb\r\n"
                                                    << "\r\nc"
                                                    << "z\nc"
                                                    << "a\n\nb\n|z\nc";
    QTest::newRow("selection over several lines") << "a\n[b\nc]\nd"
                                                  << "<q>"
                                                  << "</q>"
                                                  << "a\nb\nc</q>\nd"
                                                  << "a\n<q>|b\nc</q>\nd";
    // Offsets count UTF-16 units, and the emoji takes two. The selection is therefore 3 long from
    // offset 1, and the closing text goes in at 4; counting it as one would split the surrogate
    // pair.
    QTest::newRow("characters outside the BMP") << "日[本😀]語"
                                                << "<B>"
                                                << "</B>"
                                                << "日本😀</B>語"
                                                << "日<B>|本😀</B>語";
}

void TestInsertion::wrap() {
    QFETCH(QString, before);
    QFETCH(QString, opening);
    QFETCH(QString, closing);
    QFETCH(QString, atFirstChange);
    QFETCH(QString, after);

    RichTextBox box;
    load(box, before);
    ChangeLog changes(box);
    page_editor::wrapSelection(box, opening, closing);

    // The closing text goes in first, each write raising one Change; moving
    // the caret in between raises none.
    QCOMPARE(changes.texts, QStringList({atFirstChange, box.Text()}));
    // A selection left behind would show as brackets, so this also proves that a bare caret
    // remains.
    QCOMPARE(marked(box), after);
}

// There is no column for a text in between, because a replacement is expected to raise a single
// Change.
void TestInsertion::replace_data() {
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("after");

    // The caret ends behind the new text, at 3 + 4 = 7, unlike wrapping, which leaves it before
    // the wrapped words.
    QTest::newRow("word selected") << "ab [word] cd"
                                   << "<HR>"
                                   << "ab <HR>| cd";
    QTest::newRow("bare caret") << "ab |cd"
                                << "<HR>"
                                << "ab <HR>|cd";
    QTest::newRow("selection at the very start") << "[ab] cd"
                                                 << "<HR>"
                                                 << "<HR>| cd";
    QTest::newRow("selection at the very end") << "ab [cd]"
                                               << "<HR>"
                                               << "ab <HR>|";
    QTest::newRow("empty document, text with CR LF") << "|"
                                                     << "<HTML>\r\n\r\n</HTML>"
                                                     << "<HTML>\n\n</HTML>|";
    // The 7 characters passed are held as 5, so from a start of 2 the caret ends at 7, right
    // behind the z.
    QTest::newRow("lines replaced by lines") << "a\n[b\nc]\nd"
                                             << "x\r\ny\r\nz"
                                             << "a\nx\ny\nz|\nd";
    QTest::newRow("text ending in CR LF") << "a|b"
                                          << "x\r\n"
                                          << "ax\n|b";
}

void TestInsertion::replace() {
    QFETCH(QString, before);
    QFETCH(QString, text);
    QFETCH(QString, after);

    RichTextBox box;
    load(box, before);
    ChangeLog changes(box);
    page_editor::replaceSelection(box, text);

    // One entry, already equal to the final text: removing the selection and inserting as two
    // separate changes would log two and show the preview a half-done state.
    QCOMPARE(changes.texts, QStringList({box.Text()}));
    QCOMPARE(marked(box), after);
}

// With the caret at the front of the selection and the anchor at its end, both functions must
// still work from the lower offset, giving the same results as the forward "word selected" rows.
void TestInsertion::rightToLeftSelection() {
    // "word" selected by dragging from its end to its start.
    const auto selectBackwards = [](RichTextBox &box) {
        box.setText("ab word cd");
        // The first setPosition moves anchor and caret to 7; the second moves only the caret to 3,
        // leaving the selection backwards.
        QTextCursor cursor = box.textCursor();
        cursor.setPosition(7);
        cursor.setPosition(3, QTextCursor::KeepAnchor);
        box.setTextCursor(cursor);
    };

    RichTextBox box;
    selectBackwards(box);
    page_editor::wrapSelection(box, "<B>", "</B>");
    QCOMPARE(marked(box), QString("ab <B>|word</B> cd"));

    // Sets the text afresh as well, so the tags of the wrap above are gone before the replacement.
    selectBackwards(box);
    page_editor::replaceSelection(box, "<HR>");
    QCOMPARE(marked(box), QString("ab <HR>| cd"));
}

QTEST_MAIN(TestInsertion)
#include "tst_insertion.moc"
