/*
 * Runs the Font, FontColor and BackColor commands on a real RichTextBox, with a ScriptedDialogHost
 * answering the dialogs instead of a user. A test builds a Window, prepares text and selection,
 * queues the answers on the host, runs the command, and then compares format, caret, scroll
 * position or focus. The answers must be queued before the command runs, because the callback
 * passed with an answer inspects the request while the command is still waiting for the dialog.
 * The two font commands must format the whole text yet leave the user's place alone, while the
 * background command must not touch the selection at all.
 */
#include "editing/commands/appearance_commands.h"
#include "editing/commands/edit_commands.h"
#include "editing/dialogs/common_dialog.h"
#include "editing/text/rich_text_box.h"
#include "support/scripted_dialog_host.h"

#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

using editing::ColorNumber;
using editing::FontChoice;
using editing::RichTextBox;

namespace {

const ColorNumber kRed = editing::rgbNumber(255, 0, 0);
const ColorNumber kBlue = editing::rgbNumber(0, 0, 255);

// A main window with its text control and common dialog; the focus hook
// records what happened first.
struct Window {
    Window() : box(&owner), dialog(&owner), edit(box), appearance(box, dialog, edit) {
        owner.resize(400, 300);
        box.resize(400, 300);
        // The line edit is created without a parent and joins the window here, so that focus can
        // move between it and the box.
        other.setParent(&owner);
        box.setText(QStringLiteral("first line\r\nsecond line"));
        // The caret starts inside the second line, so a command that left it at the start or the
        // end of the text would be noticed.
        box.setSelStart(14);
    }
    // The order of these members matters. They are built from top to bottom, and each later one
    // takes references or pointers to earlier ones: box and dialog need owner, edit needs box, and
    // appearance needs box, dialog and edit. They are destroyed in reverse, so the child widgets
    // are gone before owner and it never tries to delete them itself.
    QWidget owner;
    RichTextBox box;
    QLineEdit other; // stands for the page editor's preview
    editing::CommonDialog dialog;
    editing::EditCommands edit;
    editing::AppearanceCommands appearance;

    // Focus can only be checked in an active window, so tests that look at hasFocus call this
    // first. It leaves the focus in the box.
    void show() {
        owner.show();
        QVERIFY(QTest::qWaitForWindowExposed(&owner));
        owner.activateWindow();
        box.setFocus();
    }
    // The start has to be set before the length: setting SelStart alone leaves an empty selection,
    // as the tests below rely on, so a length set earlier would be lost.
    void select(int start, int length) {
        box.setSelStart(start);
        box.setSelLength(length);
    }
    void selectAll() { select(0, int(box.Text().size())); }
};

FontChoice font(const QString &name, double size, bool bold, bool italic) {
    FontChoice f;
    f.name = name;
    f.size = size;
    f.bold = bold;
    f.italic = italic;
    return f;
}

} // namespace

// A slot ending in _data supplies the rows for the slot of the same name, which Qt Test runs once
// per row. The Window is local to the test body, so no text, format or dialog value carries over
// from one run to the next.
class TestAppearance : public QObject {
    Q_OBJECT

private slots:
    void fontAppliesToTheWholeTextAndKeepsTheCaret();
    void cancelledFontOrColourChangesNothing_data();
    void cancelledFontOrColourChangesNothing();
    void fontColourColoursTheWholeText();
    void placeKeptWhileAndAfterTheDialog_data();
    void placeKeptWhileAndAfterTheDialog();
    void fontColourOnEmptyTextAppliesToWhatIsTypedNext();
    void mixedSelectionKeepsTheDialogsPreviousValue();
    void backgroundColourTouchesNoSelection_data();
    void backgroundColourTouchesNoSelection();
    void hookRunsFirstForCharacterFormatOnly();
    void focusStaysWhereItWasWithoutHook();
};

void TestAppearance::fontAppliesToTheWholeTextAndKeepsTheCaret() {
    Window w;
    w.selectAll();
    w.box.setSelFontName(QStringLiteral("Noto Sans"));
    w.box.setSelFontSize(11);
    w.box.setSelItalic(true);
    // This drops the full selection and leaves only a caret at 14. The command therefore starts
    // with nothing selected and still has to format everything.
    w.box.setSelStart(14);
    ScriptedDialogHost host;
    // The spy is attached after the setup calls, so it counts only what the command causes. The
    // expected count of 0 means a change of format is not reported as a change of the text.
    QSignalSpy changes(&w.box, &RichTextBox::Change);
    host.expectFont(font(QStringLiteral("Noto Serif"), 16, true, false),
                    [](const editing::FontRequest &r) {
                        // Started on the text's own font.
                        QCOMPARE(r.initial.name, QStringLiteral("Noto Sans"));
                        QCOMPARE(r.initial.size, 11.0);
                        QCOMPARE(r.initial.bold, false);
                        QCOMPARE(r.initial.italic, true);
                    });
    w.appearance.Font();
    QVERIFY(host.verifyDone());
    // The command leaves its settings on the shared dialog object, so they can still be read after
    // the dialog has been answered.
    QCOMPARE(w.dialog.Flags, editing::cdl::FontsPrinter);
    QVERIFY(w.dialog.CancelError);
    QCOMPARE(w.box.SelStart(), 14);
    QCOMPARE(w.box.SelLength(), 0);
    QCOMPARE(changes.count(), 0);
    // The getters below report on the selection, which is only a caret at this point, so the whole
    // text is selected before they are read.
    w.selectAll();
    QCOMPARE(w.box.SelFontName(), std::optional<QString>(QStringLiteral("Noto Serif")));
    QCOMPARE(w.box.SelFontSize(), std::optional<double>(16));
    QCOMPARE(w.box.SelBold(), std::optional<bool>(true));
    QCOMPARE(w.box.SelItalic(), std::optional<bool>(false));
}

void TestAppearance::cancelledFontOrColourChangesNothing_data() {
    QTest::addColumn<bool>("colour");
    QTest::newRow("font") << false;
    QTest::newRow("font colour") << true;
}

void TestAppearance::cancelledFontOrColourChangesNothing() {
    QFETCH(bool, colour);
    Window w;
    // Four characters in blue bold make the text mixed. If a cancelled command wrote one format
    // over everything, the RTF taken below would no longer match.
    w.select(3, 4);
    w.box.setSelColor(kBlue);
    w.box.setSelBold(true);
    w.selectAll();
    const QString rtfBefore = w.box.SelRTF();
    // The selection now differs from both the formatted stretch and the full text, so finding 12
    // and 3 afterwards shows that the user's own selection came back.
    w.select(12, 3);
    ScriptedDialogHost host;
    // An empty answer stands for a dialog closed with Cancel.
    if (colour)
        host.expectColor(std::nullopt);
    else
        host.expectFont(std::nullopt);
    colour ? w.appearance.FontColor() : w.appearance.Font();
    QVERIFY(host.verifyDone());
    QCOMPARE(w.box.SelStart(), 12);
    QCOMPARE(w.box.SelLength(), 3);
    w.selectAll();
    QCOMPARE(w.box.SelRTF(), rtfBefore);
}

void TestAppearance::fontColourColoursTheWholeText() {
    Window w;
    w.selectAll();
    w.box.setSelColor(kBlue);
    w.box.setSelStart(5);
    ScriptedDialogHost host;
    // The dialog must open on the colour the text already has, blue, and without custom colours,
    // which goes with the ColorPreventFullOpen flag checked below.
    host.expectColor(QColor(Qt::red), [](const editing::ColorRequest &r) {
        QCOMPARE(r.initial, QColor(Qt::blue));
        QVERIFY(!r.customColors);
    });
    w.appearance.FontColor();
    QVERIFY(host.verifyDone());
    QCOMPARE(w.dialog.Flags, editing::cdl::ColorPreventFullOpen | editing::cdl::ColorRgbInit);
    QCOMPARE(w.box.SelStart(), 5);
    QCOMPARE(w.box.SelLength(), 0);
    w.selectAll();
    QCOMPARE(w.box.SelColor(), std::optional<ColorNumber>(kRed));
}

// The whole text takes the font, but the user stays where he was: the view
// while the dialog is open, and afterwards the selection made backwards too.
void TestAppearance::placeKeptWhileAndAfterTheDialog_data() {
    QTest::addColumn<bool>("colour");
    QTest::addColumn<bool>("ok");
    QTest::newRow("font, OK") << false << true;
    QTest::newRow("font, cancelled") << false << false;
    QTest::newRow("font colour, OK") << true << true;
    QTest::newRow("font colour, cancelled") << true << false;
}

void TestAppearance::placeKeptWhileAndAfterTheDialog() {
    QFETCH(bool, colour);
    QFETCH(bool, ok);
    Window w;
    QString text;
    for (int i = 0; i < 500; ++i)
        text += QStringLiteral("line %1 of a long page\n").arg(i);
    w.box.setText(text);
    w.show();
    const int lineStart = int(w.box.Text().indexOf(QStringLiteral("line 250 ")));
    // SelStart and SelLength cannot express a direction, so a text cursor is used. The anchor is
    // at offset 9 of the line and the moving end at 2, which selects seven characters with the
    // caret at their front.
    QTextCursor backwards = w.box.textCursor();
    backwards.setPosition(lineStart + 9);
    backwards.setPosition(lineStart + 2, QTextCursor::KeepAnchor);
    w.box.setTextCursor(backwards);
    // Scrolling comes after setting the cursor, because setTextCursor may scroll the view to show
    // the caret. The check two lines down makes sure that the test really starts with block 240 on
    // top.
    w.box.verticalScrollBar()->setValue(240);
    const auto firstShown = [&w] { return w.box.firstShownBlock().blockNumber(); };
    QCOMPARE(firstShown(), 240);

    ScriptedDialogHost host;
    // If the callback never runs, the value stays -1 and the comparison with 240 fails.
    int shownDuringDialog = -1;
    if (colour) {
        host.expectColor(ok ? std::optional<QColor>(Qt::red) : std::nullopt,
                         [&](const editing::ColorRequest &) { shownDuringDialog = firstShown(); });
        w.appearance.FontColor();
    } else {
        host.expectFont(ok ? std::optional(font(QStringLiteral("Noto Serif"), 14, false, false))
                           : std::nullopt,
                        [&](const editing::FontRequest &) { shownDuringDialog = firstShown(); });
        w.appearance.Font();
    }
    QVERIFY(host.verifyDone());
    QCOMPARE(shownDuringDialog, 240);
    QCOMPARE(firstShown(), 240);
    QCOMPARE(w.box.textCursor().anchor(), lineStart + 9);
    QCOMPARE(w.box.textCursor().position(), lineStart + 2);
    if (ok) { // and still the whole text took it
        w.selectAll();
        if (colour)
            QCOMPARE(w.box.SelColor(), std::optional<ColorNumber>(kRed));
        else
            QCOMPARE(w.box.SelFontName(), std::optional<QString>(QStringLiteral("Noto Serif")));
    }
}

// With no characters to colour, the format has to stay with the caret until the first key arrives.
// Selecting the typed word and reading red from it shows that it did.
void TestAppearance::fontColourOnEmptyTextAppliesToWhatIsTypedNext() {
    Window w;
    w.show();
    w.box.setText(QString());
    ScriptedDialogHost host;
    host.expectColor(QColor(Qt::red));
    w.appearance.FontColor();
    QVERIFY(host.verifyDone());
    QTest::keyClicks(&w.box, QStringLiteral("typed"));
    QCOMPARE(w.box.Text(), QStringLiteral("typed"));
    w.selectAll();
    QCOMPARE(w.box.SelColor(), std::optional<ColorNumber>(kRed));
}

void TestAppearance::mixedSelectionKeepsTheDialogsPreviousValue() {
    Window w;
    w.selectAll();
    w.box.setSelFontName(QStringLiteral("Noto Sans"));
    w.box.setSelFontSize(10);
    // The first three characters become bold, blue Noto Serif while the rest stays Noto Sans. Font
    // name, weight and colour now differ within the text, but size 10 still holds throughout.
    w.select(0, 3);
    w.box.setSelFontName(QStringLiteral("Noto Serif"));
    w.box.setSelColor(kBlue);
    w.box.setSelBold(true);
    // These values stand for what an earlier dialog left behind. The requests must show them
    // wherever the text has no single value, so the name stays Previous and the colour 1, 2, 3,
    // while the common size of 10 is taken from the text.
    w.dialog.FontName = QStringLiteral("Previous");
    w.dialog.FontBold = false;
    w.dialog.Color = editing::rgbNumber(1, 2, 3);
    ScriptedDialogHost host;
    host.expectFont(std::nullopt, [](const editing::FontRequest &r) {
        QCOMPARE(r.initial.name, QStringLiteral("Previous")); // two fonts
        QCOMPARE(r.initial.bold, false);                      // bold and not
        QCOMPARE(r.initial.size, 10.0);                       // one size
    });
    // Both answers are queued up front and used in the order of the commands, font first and then
    // colour. Both are cancellations, so the mixed format is still there when the second command
    // reads it.
    host.expectColor(std::nullopt, [](const editing::ColorRequest &r) {
        QCOMPARE(r.initial, QColor(1, 2, 3)); // two colours
    });
    w.appearance.Font();
    w.appearance.FontColor();
    QVERIFY(host.verifyDone());
}

void TestAppearance::backgroundColourTouchesNoSelection_data() {
    QTest::addColumn<bool>("ok");
    QTest::newRow("OK") << true;
    QTest::newRow("cancelled") << false;
}

void TestAppearance::backgroundColourTouchesNoSelection() {
    QFETCH(bool, ok);
    Window w;
    w.show();
    // The starting blue serves twice: it is the colour the dialog must open on, and the one that
    // must remain after Cancel.
    w.box.setBackColor(kBlue);
    w.select(4, 6);
    const QString rtfBefore = w.box.SelRTF();
    bool hookRan = false;
    w.appearance.setBeforeCharacterFormat([&hookRan] { hookRan = true; });
    ScriptedDialogHost host;
    host.expectColor(ok ? std::optional<QColor>(QColor(Qt::red)) : std::nullopt,
                     [](const editing::ColorRequest &r) {
                         QCOMPARE(r.initial, QColor(Qt::blue));
                         QVERIFY(!r.customColors);
                     });
    w.appearance.BackColor();
    QVERIFY(host.verifyDone());
    QCOMPARE(w.box.BackColor(), ok ? kRed : kBlue);
    QCOMPARE(w.box.SelStart(), 4);
    QCOMPARE(w.box.SelLength(), 6);
    QCOMPARE(w.box.SelRTF(), rtfBefore);
    // The hook belongs to character formatting only, so the background command has to leave it
    // uncalled with either answer.
    QVERIFY(!hookRan);
    QVERIFY(w.box.hasFocus());
}

void TestAppearance::hookRunsFirstForCharacterFormatOnly() {
    Window w;
    w.show();
    QStringList order;
    w.appearance.setBeforeCharacterFormat([&] {
        // The selection length is recorded to show when the hook runs. A 0 means the user's bare
        // caret was still in place; had the command already selected the whole text, the full
        // length would appear instead.
        order << QStringLiteral("hook, selection %1").arg(w.box.SelLength());
        w.other.setFocus();
    });
    ScriptedDialogHost host;
    host.expectFont(std::nullopt, [&](const editing::FontRequest &) { order << "font"; });
    host.expectColor(std::nullopt, [&](const editing::ColorRequest &) { order << "colour"; });
    w.appearance.Font();
    // The first run of the hook moved the focus to the other widget, so it is put back by hand
    // before the second command.
    w.box.setFocus();
    w.appearance.FontColor();
    QVERIFY(host.verifyDone());
    QCOMPARE(order, QStringList({"hook, selection 0", "font", "hook, selection 0", "colour"}));
    // Nothing gives the focus back to the text.
    QVERIFY(w.other.hasFocus());
}

void TestAppearance::focusStaysWhereItWasWithoutHook() {
    Window w;
    w.show();
    w.other.setFocus();
    ScriptedDialogHost host;
    // No hook is set here. The command selects the whole text of the box while the focus is
    // elsewhere, and it must do so without pulling the focus over.
    host.expectFont(std::nullopt, [&w](const editing::FontRequest &) {
        QCOMPARE(w.box.SelLength(), int(w.box.Text().size())); // selected all before
    });
    w.appearance.Font();
    QVERIFY(host.verifyDone());
    QVERIFY(w.other.hasFocus());
}

// QTEST_MAIN creates the QApplication that the widgets in Window need.
QTEST_MAIN(TestAppearance)
#include "tst_appearance.moc"
