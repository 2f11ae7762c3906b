/*
 * Runs the editor's find and replace commands, and the two dialogs behind them, against a real
 * text control while scripted users answer each dialog and message. A test puts the answers it
 * expects into a ScriptedDialogHost, calls the commands of a Window, then checks the selection,
 * the text and the stored search values. The answers have to be queued before the command that
 * opens the dialog. A few tests build the dialogs directly, without the commands, to check
 * buttons, keys and layout. The last pair checks a length bound against a real CP932 conversion.
 */
#include "editing/commands/find_commands.h"
#include "editing/commands/search_state.h"
#include "editing/dialogs/twips.h"
#include "editing/text/rich_text_box.h"
#include "support/editing_programs.h"
#include "support/scripted_dialog_host.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <iconv.h>

using editing::FindReplace;
using editing::MessageAnswer;
using editing::RichTextBox;
using editing::SearchDialogsLayout;
using editing::SearchState;

// Qt Test stores row values as QVariant, so these two column types have to be declared as
// metatypes, at global scope, before addColumn and QFETCH can use them.
Q_DECLARE_METATYPE(const SearchDialogsLayout *)
// How a row's user leaves a dialog without confirming it.
using LeaveDialog = std::function<void(QDialog &)>;
Q_DECLARE_METATYPE(LeaveDialog)

namespace {

// Compared with the message text in full, so the full-width exclamation mark counts too.
const QString kNotFound = QStringLiteral("これより下には見つかりませんでした！");

// A main window with its text control, as the commands see it.
struct Window {
    explicit Window(const QString &text, const SearchDialogsLayout &layout = fixture::kPageDialogs)
        : box(&owner), commands(box, state, &owner, layout) {
        box.setText(text);
        owner.resize(400, 300);
        box.resize(400, 300);
    }
    // The order of these members matters. The commands are built from the box, the state and the
    // owner, so they come last. The box is a child of the owner on the same object: being declared
    // later, it is destroyed first and detaches itself, so the owner never tries to delete it.
    QWidget owner;
    RichTextBox box;
    SearchState state;
    FindReplace commands;

    // Collapses the selection as well, because a selection left over would move the point where
    // FindNext starts.
    void caret(int at) {
        box.setSelStart(at);
        box.setSelLength(0);
    }
};

// The user types into the dialog and confirms it with its first button.
void confirm(ScriptedDialogHost &host, const char *form, const QString &text, bool matchCase,
             const QString &replacement = QString()) {
    // The lambda runs only when a command opens the dialog, so it captures the texts by value. The
    // form name is used during this call alone, which lets a caller pass a temporary such as
    // qPrintable gives.
    host.expectForm(QLatin1String(form), [=](QDialog &dialog) {
        dialog.findChild<QLineEdit *>(QStringLiteral("Text"))->setText(text);
        dialog.findChild<QCheckBox *>(QStringLiteral("M"))->setChecked(matchCase);
        // Text2 exists only in the replace dialog, so for the find dialog the replacement is
        // ignored.
        if (auto *text2 = dialog.findChild<QLineEdit *>(QStringLiteral("Text2")))
            text2->setText(replacement);
        dialog.findChild<QPushButton *>(QStringLiteral("Command1"))->click();
        return dialog.result();
    });
}

// A failing QCOMPARE in here records the failure and leaves just the lambda. The test that queued
// the message runs on to its own checks.
void expectNotFound(ScriptedDialogHost &host) {
    host.expectMessage(MessageAnswer::Ok, [](const editing::MessageRequest &r) {
        QCOMPARE(r.text, kNotFound);
        QCOMPARE(r.title, QStringLiteral("検索結果"));
        QCOMPARE(r.buttons, editing::MessageButtons::Ok);
        QCOMPARE(r.icon, editing::MessageIcon::None);
    });
}

// Encodes the text as CP932 to get its true byte count. The result is empty for empty input, and
// also when the converter can't be opened or a character has no CP932 form.
QByteArray cp932(const QString &text) {
    QByteArray in = text.toUtf8();
    // Twice the UTF-8 size is ample: a kanji takes three bytes in UTF-8 and two in CP932. The
    // extra byte keeps the buffer non-empty for empty input.
    QByteArray out(in.size() * 2 + 1, '\0');
    iconv_t cd = iconv_open("CP932", "UTF-8");
    if (cd == iconv_t(-1))
        return {};
    char *from = in.data();
    char *to = out.data();
    size_t fromLeft = size_t(in.size()), toLeft = size_t(out.size());
    const size_t done = iconv(cd, &from, &fromLeft, &to, &toLeft);
    iconv_close(cd);
    if (done == size_t(-1))
        return {};
    // iconv counts toLeft down as it writes, so the size less toLeft is the number of bytes
    // produced.
    out.truncate(out.size() - qsizetype(toLeft));
    return out;
}

} // namespace

// Qt Test calls the private slots one by one, and a slot ending in _data fills the rows for the
// slot of the same name. Each test builds its own objects, so none depends on what another left
// behind.
class TestFindReplace : public QObject {
    Q_OBJECT

private slots:
    void findThenNextVisitsEveryLaterHit_data();
    void findThenNextVisitsEveryLaterHit();
    void matchCase_data();
    void matchCase();
    void findNextStartsAtTheEndOfTheSelection();
    void findNowhereLeavesCaretAtTopAndEnablesNext();
    void cancelledDialogSearchesNothing_data();
    void cancelledDialogSearchesNothing();
    void nextCommandsAreEnabledByTheFirstConfirmedDialogOnly();
    void replaceAlwaysTakesTheFirstOccurrenceLeft_data();
    void replaceAlwaysTakesTheFirstOccurrenceLeft();
    void replaceRaisesOneChangePerReplacement();
    void commandsGiveTheTextTheFocus();
    void dialogsShowTheStoredValues();
    void command1IsEnabledExactlyWhenTextIsNotEmpty();
    void enterConfirmsAndEscapeCancels_data();
    void enterConfirmsAndEscapeCancels();
    void dialogWindows_data();
    void dialogWindows();
    void endPositionCoversTheAnsiBytes_data();
    void endPositionCoversTheAnsiBytes();
};

void TestFindReplace::findThenNextVisitsEveryLaterHit_data() {
    QTest::addColumn<const SearchDialogsLayout *>("layout");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("search");
    // Positions are in the control's text, where a CR LF pair counts as one character. In "abc xx
    // abc\r\nyy abc" the break is at 10, so the last hit is at 14 and not 15.
    QTest::addColumn<QList<int>>("hits");
    // The caret starts at the end: Find still finds the hits before it.
    QTest::newRow("page editor") << &fixture::kPageDialogs << "abc xx abc\r\nyy abc"
                                 << "abc" << QList<int>{0, 7, 14};
    QTest::newRow("script editor") << &fixture::kScriptDialogs << "abc xx abc\r\nyy abc"
                                   << "abc" << QList<int>{0, 7, 14};
    // The search goes on from the end of a hit, not from its second character, so position 1 is
    // passed over.
    QTest::newRow("overlapping hits") << &fixture::kPageDialogs << "aaaa"
                                      << "aa" << QList<int>{0, 2};
    // Positions count characters, not bytes. The last hit covers 12 and 13 of 14 characters, so
    // the next search starts exactly at the end of the text.
    QTest::newRow("double-byte text, hit at the very end")
        << &fixture::kScriptDialogs << "日本語の文章を検索する。検索"
        << "検索" << QList<int>{7, 12};
}

void TestFindReplace::findThenNextVisitsEveryLaterHit() {
    QFETCH(const SearchDialogsLayout *, layout);
    QFETCH(QString, text);
    QFETCH(QString, search);
    QFETCH(QList<int>, hits);
    Window w(text, *layout);
    w.caret(int(w.box.Text().size()));
    ScriptedDialogHost host;

    confirm(host, "frmFind", search, false);
    w.commands.Find();
    QCOMPARE(w.box.SelStart(), hits.first());
    QCOMPARE(w.box.SelLength(), int(search.size()));
    for (int i = 1; i < hits.size(); ++i) {
        w.commands.FindNext();
        QCOMPARE(w.box.SelStart(), hits[i]);
        QCOMPARE(w.box.SelLength(), int(search.size()));
    }
    // Checked before any message is queued, so the hits above must be reached with the one dialog
    // and no message.
    QVERIFY(host.verifyDone());

    // Past the last hit: the message, the caret at its end, again on each press.
    const int end = hits.last() + int(search.size());
    // The second press shows that the search doesn't wrap round: it starts from the caret the
    // first press left at the end, 17 for the first row, and misses again.
    for (int press = 0; press < 2; ++press) {
        expectNotFound(host);
        w.commands.FindNext();
        QVERIFY(host.verifyDone());
        QCOMPARE(w.box.SelStart(), end);
        QCOMPARE(w.box.SelLength(), 0);
    }
    // Searching must leave the text as it was. The copy is needed because replace() edits the
    // string in place, and the control holds line breaks as a single "\n".
    QCOMPARE(w.box.Text(), QString(text).replace("\r\n", "\n"));
}

void TestFindReplace::matchCase_data() {
    QTest::addColumn<QString>("search");
    QTest::addColumn<bool>("matchCase");
    // Position in "xyz ABC xyz abc", where "ABC" is at 4 and "abc" at 12; -1 means no hit.
    QTest::addColumn<int>("hit");
    QTest::newRow("case ignored finds other case") << "abc" << false << 4;
    QTest::newRow("case ignored finds first of either") << "ABC" << false << 4;
    QTest::newRow("match case skips other case") << "abc" << true << 12;
    QTest::newRow("match case finds same case") << "ABC" << true << 4;
    QTest::newRow("match case finds nothing") << "aBc" << true << -1;
}

void TestFindReplace::matchCase() {
    QFETCH(QString, search);
    QFETCH(bool, matchCase);
    QFETCH(int, hit);
    // Both dialogs run through the same rows, as the find and the replace command must treat case
    // alike.
    for (const char *form : {"frmFind", "frmRe"}) {
        Window w(QStringLiteral("xyz ABC xyz abc"));
        ScriptedDialogHost host;
        const bool find = QByteArray(form) == "frmFind";
        confirm(host, form, search, matchCase, QStringLiteral("#"));
        // Queued after the form, in the order the command asks for them.
        if (hit < 0)
            expectNotFound(host);
        find ? w.commands.Find() : w.commands.Replace();
        QVERIFY(host.verifyDone());
        if (hit < 0) {
            QCOMPARE(w.box.SelStart(), 0);
            QCOMPARE(w.box.Text(), QStringLiteral("xyz ABC xyz abc"));
        } else if (find) {
            QCOMPARE(w.box.SelStart(), hit);
        } else {
            // Builds the expected text from the hit: with 12, the last three characters go and
            // "xyz ABC xyz #" is left.
            QCOMPARE(w.box.Text(), QStringLiteral("xyz ABC xyz abc").replace(hit, 3, "#"));
        }
        // The choice is stored on confirming, whether or not anything was found.
        QCOMPARE(find ? w.state.FindCase : w.state.ReCase, matchCase);
    }
}

void TestFindReplace::findNextStartsAtTheEndOfTheSelection() {
    // A selection the user made counts like a hit; a bare caret stays put.
    Window w(QStringLiteral("ab ab ab ab"));
    ScriptedDialogHost host;
    confirm(host, "frmFind", "ab", false);
    w.commands.Find();
    // The selection covers 2 to 6, so the search starts at 7. The "ab" at 6 begins before that and
    // is skipped, which leaves the one at 9.
    w.box.setSelStart(2);
    w.box.setSelLength(5); // " ab a" ends inside the third "ab"
    w.commands.FindNext();
    QCOMPARE(w.box.SelStart(), 9);
    // With no selection the search starts at the caret itself, so a hit beginning right there is
    // found and not stepped over.
    w.caret(3);
    w.commands.FindNext();
    QCOMPARE(w.box.SelStart(), 3);
    QVERIFY(host.verifyDone());
}

void TestFindReplace::findNowhereLeavesCaretAtTopAndEnablesNext() {
    Window w(QStringLiteral("some text"));
    w.caret(5);
    ScriptedDialogHost host;
    // Confirming the dialog is what enables the next command, not finding something, so one signal
    // is due even though the search misses.
    QSignalSpy enabled(&w.commands, &FindReplace::findNextEnabledChanged);
    confirm(host, "frmFind", "zzz", false);
    expectNotFound(host);
    w.commands.Find();
    QVERIFY(host.verifyDone());
    // Find starts at the top, so a miss leaves the caret at 0 and not at the 5 it had before.
    QCOMPARE(w.box.SelStart(), 0);
    QCOMPARE(w.box.SelLength(), 0);
    QVERIFY(w.commands.findNextEnabled());
    QCOMPARE(enabled.count(), 1);
}

void TestFindReplace::cancelledDialogSearchesNothing_data() {
    QTest::addColumn<QString>("form");
    QTest::addColumn<LeaveDialog>("leave");
    const std::pair<const char *, LeaveDialog> ways[] = {
        {"Command2",
         [](QDialog &dialog) {
             dialog.findChild<QPushButton *>(QStringLiteral("Command2"))->click();
         }},
        {"close box", [](QDialog &dialog) { dialog.close(); }},
        {"Escape", [](QDialog &dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); }},
    };
    // Three ways to leave times two dialogs gives six rows. newRow copies its name, so the
    // temporary from qPrintable may go at once.
    for (const char *form : {"frmFind", "frmRe"}) {
        for (const auto &[how, leave] : ways)
            QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(form, how))) << form << leave;
    }
}

void TestFindReplace::cancelledDialogSearchesNothing() {
    QFETCH(QString, form);
    QFETCH(LeaveDialog, leave);
    const bool find = form == "frmFind";
    Window w(QStringLiteral("one two one two"));
    ScriptedDialogHost host;
    // A confirmed search comes first, so that there are stored values a cancel could spoil. Find
    // selects the "two" at 4; Replace turns the text into "one 2 one two".
    confirm(host, qPrintable(form), "two", true, QStringLiteral("2"));
    find ? w.commands.Find() : w.commands.Replace();
    // Taken after the first command, because Replace has already changed the text by now.
    const QString textBefore = w.box.Text();
    // A selection that no search here would produce, so any search after the cancel would show.
    w.box.setSelStart(1);
    w.box.setSelLength(2);

    // The user changes the texts, then leaves without confirming.
    host.expectForm(form, [leave](QDialog &dialog) {
        dialog.findChild<QLineEdit *>(QStringLiteral("Text"))->setText(QStringLiteral("one"));
        dialog.findChild<QCheckBox *>(QStringLiteral("M"))->setChecked(false);
        leave(dialog);
        return dialog.result();
    });
    find ? w.commands.Find() : w.commands.Replace();
    QVERIFY(host.verifyDone());
    QCOMPARE(w.box.SelStart(), 1);
    QCOMPARE(w.box.SelLength(), 2);
    QCOMPARE(w.box.Text(), textBefore);
    // The OK flag tells how the latest dialog ended, so the cancel clears it, while the text and
    // the case choice keep their confirmed values.
    QCOMPARE(find ? w.state.FindOK : w.state.ReOK, false);
    QCOMPARE(find ? w.state.FindStr : w.state.ReStr, QStringLiteral("two"));
    QCOMPARE(find ? w.state.FindCase : w.state.ReCase, true);

    // The next command still searches with the stored values.
    w.caret(0);
    // Searching for "two" from the top gives 4, whereas the abandoned "one" would give 0. For
    // replace, the second "two" becomes "2".
    find ? w.commands.FindNext() : w.commands.ReplaceNext();
    if (find)
        QCOMPARE(w.box.SelStart(), 4);
    else
        QCOMPARE(w.box.Text(), QStringLiteral("one 2 one 2"));
    QVERIFY(host.verifyDone());
}

void TestFindReplace::nextCommandsAreEnabledByTheFirstConfirmedDialogOnly() {
    Window w(QStringLiteral("find me"));
    ScriptedDialogHost host;
    QSignalSpy findNext(&w.commands, &FindReplace::findNextEnabledChanged);
    QSignalSpy replaceNext(&w.commands, &FindReplace::replaceNextEnabledChanged);
    QVERIFY(!w.commands.findNextEnabled());
    QVERIFY(!w.commands.replaceNextEnabled());

    // Disabled, they do nothing: no search, so no message either.
    w.caret(3);
    w.commands.FindNext();
    w.commands.ReplaceNext();
    QCOMPARE(w.box.SelStart(), 3);

    // Opening and cancelling each dialog must not enable anything, so this comes before the first
    // confirmation.
    for (const char *form : {"frmFind", "frmRe"}) {
        host.expectForm(QLatin1String(form), [](QDialog &dialog) {
            dialog.findChild<QPushButton *>(QStringLiteral("Command2"))->click();
            return dialog.result();
        });
    }
    w.commands.Find();
    w.commands.Replace();
    QVERIFY(host.verifyDone());
    QVERIFY(!w.commands.findNextEnabled());
    QVERIFY(!w.commands.replaceNextEnabled());

    // Each dialog enables its own next command only: after this find, the replace one is still
    // off.
    confirm(host, "frmFind", "me", false);
    w.commands.Find();
    QVERIFY(w.commands.findNextEnabled());
    QVERIFY(!w.commands.replaceNextEnabled());
    confirm(host, "frmRe", "zz", false);
    expectNotFound(host);
    w.commands.Replace();
    QVERIFY(w.commands.replaceNextEnabled());

    // A later cancel never disables them again.
    host.expectForm(QStringLiteral("frmFind"), [](QDialog &dialog) {
        dialog.close();
        return dialog.result();
    });
    w.commands.Find();
    QVERIFY(host.verifyDone());
    QVERIFY(w.commands.findNextEnabled());
    // One signal for each command over the whole test, so neither the cancels nor later uses may
    // report a change again.
    QCOMPARE(findNext.count(), 1);
    QCOMPARE(replaceNext.count(), 1);
}

void TestFindReplace::replaceAlwaysTakesTheFirstOccurrenceLeft_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("search");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<QStringList>("after"); // the text after each use; "" entry: not found
    // After a replacement the caret stands behind the inserted text; after a miss it is at 0.
    QTest::addColumn<int>("caret");         // after the last use

    // clang-format off
    QTest::newRow("next occurrences, whatever the caret")
        << "a1 a2 a3" << "a" << "b" << QStringList{"b1 a2 a3", "b1 b2 a3", "b1 b2 b3", ""} << 0;
    QTest::newRow("empty replacement deletes")
        << "xaxbx" << "x" << "" << QStringList{"axbx", "abx", "ab", ""} << 0;
    // Each use starts at the top again and finds the "a" it has just inserted, so the second "a"
    // is never reached. The caret ends at 0 plus the two characters of "ab".
    QTest::newRow("replacement containing the search text grows it")
        << "a-a" << "a" << "ab" << QStringList{"ab-a", "abb-a", "abbb-a"} << 2;
    // The second use replaces the character at 1, so the caret ends at 2.
    QTest::newRow("case ignored")
        << "Xx" << "x" << "y" << QStringList{"yx", "yy"} << 2;
    QTest::newRow("double-byte text")
        << "日本の日本" << "日本" << "にほん" << QStringList{"にほんの日本", "にほんのにほん", ""} << 0;
    QTest::newRow("nothing to replace")
        << "abc" << "z" << "y" << QStringList{"", ""} << 0;
    // clang-format on
}

void TestFindReplace::replaceAlwaysTakesTheFirstOccurrenceLeft() {
    QFETCH(QString, text);
    QFETCH(QString, search);
    QFETCH(QString, replacement);
    QFETCH(QStringList, after);
    QFETCH(int, caret);
    Window w(text);
    ScriptedDialogHost host;
    // Carried from one use to the next, so that a miss is compared with the text the last
    // replacement left.
    QString expected = w.box.Text();
    for (int use = 0; use < after.size(); ++use) {
        w.caret(int(w.box.Text().size())); // the caret never matters
        // Only the first use opens the dialog. The later ones go through ReplaceNext with the
        // stored values.
        if (use == 0)
            confirm(host, "frmRe", search, false, replacement);
        // Since an empty entry means a miss, a row can't describe a replacement that leaves the
        // text empty.
        if (after[use].isEmpty())
            expectNotFound(host);
        else
            expected = after[use];
        use == 0 ? w.commands.Replace() : w.commands.ReplaceNext();
        QVERIFY(host.verifyDone());
        QCOMPARE(w.box.Text(), expected);
        QCOMPARE(w.box.SelLength(), 0);
    }
    QCOMPARE(w.box.SelStart(), caret);
}

void TestFindReplace::replaceRaisesOneChangePerReplacement() {
    // In the page editor each change saves the file and refreshes the preview.
    Window w(QStringLiteral("aaa"));
    ScriptedDialogHost host;
    // Attached after Window has set its text, so that loading the text isn't counted.
    QSignalSpy changes(&w.box, &RichTextBox::Change);
    confirm(host, "frmFind", "a", false);
    w.commands.Find();
    w.commands.FindNext();
    // Finding only moves the selection and must raise no change.
    QCOMPARE(changes.count(), 0);
    confirm(host, "frmRe", "a", false, QStringLiteral("bc"));
    w.commands.Replace();
    w.commands.ReplaceNext();
    // Replacing "a" by the longer "bc" has to arrive as a single change each time, not as a
    // deletion followed by an insertion.
    QCOMPARE(changes.count(), 2);
    QVERIFY(host.verifyDone());
}

void TestFindReplace::commandsGiveTheTextTheFocus() {
    Window w(QStringLiteral("abc abc"));
    QLineEdit elsewhere(&w.owner);
    w.owner.show();
    // hasFocus() is true only in the active window, so without this wait the checks below could
    // fail for reasons unrelated to the commands.
    QVERIFY(QTest::qWaitForWindowActive(&w.owner));
    ScriptedDialogHost host;
    // Queued in the order the four commands use them: Find takes the first form, FindNext hits at
    // 4 and asks nothing, Replace takes the second form and a message, ReplaceNext the other
    // message.
    confirm(host, "frmFind", "abc", false);
    confirm(host, "frmRe", "zzz", false);
    expectNotFound(host); // also when nothing is found
    expectNotFound(host);
    const std::function<void()> commands[] = {
        [&] { w.commands.Find(); }, [&] { w.commands.FindNext(); }, [&] { w.commands.Replace(); },
        [&] { w.commands.ReplaceNext(); }};
    for (const auto &command : commands) {
        elsewhere.setFocus();
        command();
        QVERIFY(w.box.hasFocus());
    }
    QVERIFY(host.verifyDone());
}

void TestFindReplace::dialogsShowTheStoredValues() {
    Window w(QStringLiteral("text"));
    ScriptedDialogHost host;
    struct Shown {
        QString text, text2;
        bool m = false, command1 = false;
    };
    // Queues a look at the dialog that leaves it as a cancel. The lambda keeps a reference to
    // shown and fills it when the command runs, so the Shown object must live until then.
    auto look = [&host](const char *form, Shown &shown) {
        host.expectForm(QLatin1String(form), [&shown](QDialog &dialog) {
            shown.text = dialog.findChild<QLineEdit *>(QStringLiteral("Text"))->text();
            if (auto *text2 = dialog.findChild<QLineEdit *>(QStringLiteral("Text2")))
                shown.text2 = text2->text();
            shown.m = dialog.findChild<QCheckBox *>(QStringLiteral("M"))->isChecked();
            shown.command1 =
                dialog.findChild<QPushButton *>(QStringLiteral("Command1"))->isEnabled();
            return int(QDialog::Rejected);
        });
    };

    // Before anything is confirmed the text is empty, and so Command1 is disabled.
    Shown first;
    look("frmFind", first);
    w.commands.Find();
    QCOMPARE(first.text, QString());
    QVERIFY(!first.command1);

    confirm(host, "frmFind", "tex", true);
    w.commands.Find();
    confirm(host, "frmRe", "ext", false, QStringLiteral("EXT"));
    w.commands.Replace();

    Shown find, replace;
    look("frmFind", find);
    w.commands.Find();
    look("frmRe", replace);
    w.commands.Replace();
    QVERIFY(host.verifyDone());
    QCOMPARE(find.text, QStringLiteral("tex"));
    QVERIFY(find.m);
    QVERIFY(find.command1);
    // The replace dialog keeps its own values, never the find dialog's.
    QCOMPARE(replace.text, QStringLiteral("ext"));
    QCOMPARE(replace.text2, QStringLiteral("EXT"));
    QVERIFY(!replace.m);
    QVERIFY(replace.command1);
    // Only the confirmed replacement took effect, at position 1; looking at the dialogs afterwards
    // changed nothing.
    QCOMPARE(w.box.Text(), QStringLiteral("tEXT"));
}

void TestFindReplace::command1IsEnabledExactlyWhenTextIsNotEmpty() {
    SearchState state;
    QWidget owner;
    editing::frmRe dialog(&owner, state, fixture::kPageDialogs.replace);
    auto *text = dialog.findChild<QLineEdit *>(QStringLiteral("Text"));
    auto *text2 = dialog.findChild<QLineEdit *>(QStringLiteral("Text2"));
    auto *command1 = dialog.findChild<QPushButton *>(QStringLiteral("Command1"));
    QVERIFY(!command1->isEnabled());
    // Only the search text decides, so filling Text2 must not enable the button.
    text2->setText(QStringLiteral("replacement alone"));
    QVERIFY(!command1->isEnabled());
    QTest::keyClicks(text, QStringLiteral("a"));
    QVERIFY(command1->isEnabled());
    text2->clear(); // an empty replacement is allowed
    QVERIFY(command1->isEnabled());
    QTest::keyClick(text, Qt::Key_Backspace);
    QVERIFY(!command1->isEnabled());
    // The text isn't trimmed: a single space is something to search for.
    text->setText(QStringLiteral(" "));
    QVERIFY(command1->isEnabled());
}

void TestFindReplace::enterConfirmsAndEscapeCancels_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("open"); // still open after the key
    QTest::addColumn<bool>("findOK");
    QTest::newRow("Enter confirms") << "ab" << int(Qt::Key_Return) << false << true;
    QTest::newRow("Enter with an empty text does nothing")
        << "" << int(Qt::Key_Return) << true << false;
    QTest::newRow("Escape cancels") << "ab" << int(Qt::Key_Escape) << false << false;
}

void TestFindReplace::enterConfirmsAndEscapeCancels() {
    QFETCH(QString, typed);
    QFETCH(int, key);
    QFETCH(bool, open);
    QFETCH(bool, findOK);
    SearchState state;
    // Starts at the opposite of the expected value, so the check passes only if the dialog itself
    // writes the flag.
    state.FindOK = !findOK;
    QWidget owner;
    editing::frmFind dialog(&owner, state, fixture::kScriptDialogs.find);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto *text = dialog.findChild<QLineEdit *>(QStringLiteral("Text"));
    QTest::keyClicks(text, typed);
    QTest::keyClick(text, Qt::Key(key));
    QCOMPARE(dialog.isVisible(), open);
    // With an empty text Enter leaves the dialog open, and the flag is still the true set above.
    // Rejecting the dialog must turn it to false.
    if (open)
        dialog.reject();
    QCOMPARE(state.FindOK, findOK);
    // The text is stored on confirming only; "ab" followed by Escape leaves FindStr empty.
    QCOMPARE(state.FindStr, findOK ? typed : QString());
}

void TestFindReplace::dialogWindows_data() {
    QTest::addColumn<QString>("form");
    QTest::addColumn<const SearchDialogsLayout *>("layout");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QSize>("client"); // twips
    // True where the dialog should carry its owner's icon, false where it should have none.
    QTest::addColumn<bool>("icon");
    QTest::newRow("page editor frmFind")
        << "frmFind" << &fixture::kPageDialogs << "文字列の検索" << QSize(5355, 2460) << false;
    // frmRe grows by the height of its replace-all button.
    QTest::newRow("page editor frmRe") << "frmRe" << &fixture::kPageDialogs << "文字列の置き換え"
                                       << QSize(5625, 3405 + 375) << false;
    QTest::newRow("script editor frmFind")
        << "frmFind" << &fixture::kScriptDialogs << "文字列の検索" << QSize(5040, 2640) << true;
    QTest::newRow("script editor frmRe") << "frmRe" << &fixture::kScriptDialogs
                                         << "文字列の置き換え" << QSize(5040, 2640 + 375) << true;
}

void TestFindReplace::dialogWindows() {
    QFETCH(QString, form);
    QFETCH(const SearchDialogsLayout *, layout);
    QFETCH(QString, caption);
    QFETCH(QSize, client);
    QFETCH(bool, icon);
    QWidget owner;
    // A real picture is needed: two null icons have the same cache key, so with a plain owner a
    // dialog without an icon would pass as well.
    QPixmap picture(16, 16);
    picture.fill(Qt::red);
    owner.setWindowIcon(QIcon(picture));
    SearchState state;
    // Declared after the owner and the state, so the dialog is destroyed before both. Were the
    // owner to go first, it would delete its child and the pointer would delete it again.
    std::unique_ptr<QDialog> dialog;
    if (form == "frmFind")
        dialog = std::make_unique<editing::frmFind>(&owner, state, layout->find);
    else
        dialog = std::make_unique<editing::frmRe>(&owner, state, layout->replace);
    QCOMPARE(dialog->objectName(), form);
    QCOMPARE(dialog->windowTitle(), caption);
    QCOMPARE(dialog->parentWidget(), &owner);

    // A fixed border: one size, no minimize or maximize button.
    const QSize pixels(editing::twipsToPixels(client.width()),
                       editing::twipsToPixels(client.height()));
    QCOMPARE(dialog->minimumSize(), pixels);
    QCOMPARE(dialog->maximumSize(), pixels);
    const Qt::WindowFlags flags = dialog->windowFlags();
    QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    // The close button has to stay, as closing the window is one of the ways to cancel.
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    if (icon)
        QCOMPARE(dialog->windowIcon().cacheKey(), owner.windowIcon().cacheKey());
    else
        QVERIFY(dialog->windowIcon().isNull());

    // Every control lies inside the window, and no two boxes or buttons
    // overlap (a label may reach under the box it names).
    QList<QWidget *> controls;
    for (const char *name : {"Text", "M", "Text2", "Command1", "Command2", "Command3"}) {
        if (auto *control = dialog->findChild<QWidget *>(QLatin1String(name)))
            controls << control;
    }
    // The find dialog has neither Text2 nor Command3. Checking the count keeps a renamed control
    // from dropping out of the overlap test unnoticed.
    QCOMPARE(controls.size(), form == "frmFind" ? 4 : 6);
    // Geometry is relative to the parent, so only direct children can be compared with the
    // window's rectangle.
    for (QWidget *control : dialog->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        QVERIFY2(QRect(QPoint(), pixels).contains(control->geometry()),
                 qPrintable(control->objectName()));
    // No caption or text is cut off.
    for (const char *name : {"Label1", "M", "Label2"}) {
        if (auto *caption = dialog->findChild<QWidget *>(QLatin1String(name)))
            QVERIFY2(caption->width() >= caption->sizeHint().width(), name);
    }
    for (const char *name : {"Text", "M", "Text2"}) {
        if (auto *box = dialog->findChild<QWidget *>(QLatin1String(name)))
            QVERIFY2(box->height() >= box->sizeHint().height(), name);
    }
    for (QWidget *a : controls) {
        for (QWidget *b : controls) {
            if (a != b)
                QVERIFY2(!a->geometry().intersects(b->geometry()),
                         qPrintable(a->objectName() + " / " + b->objectName()));
        }
    }
    // The default button is the one Enter presses, which is how Enter confirms.
    QVERIFY(dialog->findChild<QPushButton *>(QStringLiteral("Command1"))->isDefault());
}

void TestFindReplace::endPositionCoversTheAnsiBytes_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << "";
    QTest::newRow("ASCII") << "abc\ndef";
    QTest::newRow("kanji and kana") << "日本語のテキスト";
    // These take one byte each in CP932, so here the bytes and the characters both number 7.
    QTest::newRow("half-width katakana") << "ｱｲｳｴｵ｡ﾟ";
    // Six characters and nine bytes: "a", "ｱ" and "b" take one each, the other three take two.
    QTest::newRow("mixed") << "a日ｱb　～";
}

void TestFindReplace::endPositionCoversTheAnsiBytes() {
    QFETCH(QString, text);
    // The function gives an upper bound, not the exact length, so it may be larger than the byte
    // count but never smaller. It must also reach the character count, which keeps it good for a
    // control that counts in characters.
    QVERIFY(editing::ansiByteLengthBound(text) >= int(cp932(text).size()));
    QVERIFY(editing::ansiByteLengthBound(text) >= int(text.size()));
}

// Creates the application object that widgets and pixmaps need before any test runs. The moc
// include after it is required because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestFindReplace)
#include "tst_find_replace.moc"
