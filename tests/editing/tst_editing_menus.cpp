/*
 * Builds menus from command rows, as the editing programs do, and checks that items and keys run
 * the right commands on a text control. A Window holds the main window, the text control, the
 * search state and the services that the menu actions call. Dialogs are answered by a scripted
 * host, so an expectation must be registered before the action that opens its dialog. The last two
 * tests leave the programs aside and check the menu builders with small rows that record what ran.
 */
#include "editing/commands/editing_menus.h"
#include "editing/commands/search_state.h"
#include "editing/dialogs/common_dialog.h"
#include "editing/text/rich_text_box.h"
#include "support/editing_programs.h"
#include "support/scripted_dialog_host.h"
#include "support/shared_menus.h"

#include <QAction>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

using editing::EditingProgram;
using editing::RichTextBox;

// QTest data columns store their values as QVariant, which needs this pointer type declared; the
// macro has to stand at global scope, before the first column uses it.
Q_DECLARE_METATYPE(const EditingProgram *)

namespace {

// A main window wired as the programs wire theirs.
struct Window {
    explicit Window(const EditingProgram &program)
        : box(new RichTextBox), dialog(new editing::CommonDialog(&window)),
          services(*box, *dialog, state, &window, program) {
        // The window becomes the parent of the box and deletes it, so the plain pointer needs no
        // delete.
        window.setCentralWidget(box);
        QMenu *file = editing::addCommandMenu(window.menuBar(), "mnuFile", "ファイル(&F)",
                                              {editing::printRow(program, services)});
        file->addAction("other item");
        addSharedMenus(window, program, services);
        window.resize(500, 400);
        // "one" stands at 0, 8 and 16 and "two" at 4 and 12; the expected positions in the tests
        // come from here.
        box->setText(QStringLiteral("one two one two one"));
    }
    // Members are constructed in this order, and the constructor relies on it: the dialog takes
    // the window, and the services take the box, the dialog and the state. Moving services up
    // would hand it pointers not yet set.
    QMainWindow window;
    RichTextBox *box;
    editing::CommonDialog *dialog;
    editing::SearchState state;
    editing::EditingServices services;

    QAction *action(const char *name) { return window.findChild<QAction *>(QLatin1String(name)); }
    void show() {
        window.show();
        // Shortcuts are delivered to an active window, so the tests that press keys wait for it
        // and then focus the box.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        box->setFocus();
    }
};

// Only registers the answer; the form is filled in when the command opens it. The text is captured
// by value because the lambda runs after this function has returned.
void confirmFind(ScriptedDialogHost &host, const QString &text) {
    host.expectForm(QStringLiteral("frmFind"), [text](QDialog &dialog) {
        dialog.findChild<QLineEdit *>(QStringLiteral("Text"))->setText(text);
        dialog.findChild<QPushButton *>(QStringLiteral("Command1"))->click();
        return dialog.result();
    });
}

} // namespace

class TestEditingMenus : public QObject {
    Q_OBJECT

private slots:
    void itemsRunTheirCommands_data();
    void itemsRunTheirCommands();
    void keysReachTheCommands_data();
    void keysReachTheCommands();
    void commandTableBuildsSeparatorsAndDisabledRows();
    void windowActionsAreMadeOnceAndFoundByName();
};

void TestEditingMenus::itemsRunTheirCommands_data() {
    QTest::addColumn<const EditingProgram *>("program");
    QTest::addColumn<QStringList>("menus");
    // The test reads the names by index, so each row must keep this order.
    QTest::addColumn<QStringList>("names"); // find, find next, replace next, select all, print
    QTest::newRow("page editor") << &fixture::kPageProgram
                                 << QStringList{"mnuEdit", "mnuSearch", "mnuEditSet"}
                                 << QStringList{"mnuSearchFind", "mnuSearchFindNext",
                                                "mnuSearchReplaceNext", "EditAll", "mnuPrint"};
    // Object names are matched letter for letter, so the spelling here has to equal the one in the
    // program's menu.
    QTest::newRow("script editor")
        << &fixture::kScriptProgram << QStringList{"Edit", "Search", "Set"}
        << QStringList{"SearchFind", "SearchFindNext", "SearchReplaceNext", "EditSelextAll",
                       "FilePrint"};
}

void TestEditingMenus::itemsRunTheirCommands() {
    QFETCH(const EditingProgram *, program);
    QFETCH(QStringList, menus);
    QFETCH(QStringList, names);
    Window w(*program);
    for (const QString &menu : menus)
        QVERIFY2(w.window.findChild<QMenu *>(menu), qPrintable(menu));
    QAction *find = w.action(qPrintable(names[0]));
    QAction *findNext = w.action(qPrintable(names[1]));
    QAction *replaceNext = w.action(qPrintable(names[2]));
    QAction *selectAll = w.action(qPrintable(names[3]));
    QAction *print = w.action(qPrintable(names[4]));
    // findChild gives null for a missing name, so this check comes before the first use of the
    // actions.
    QVERIFY(find && findNext && replaceNext && selectAll && print);

    // Nothing has been searched for yet, so there is nothing to repeat.
    QVERIFY(!findNext->isEnabled());
    QVERIFY(!replaceNext->isEnabled());
    ScriptedDialogHost host;
    confirmFind(host, QStringLiteral("two"));
    find->trigger();
    QCOMPARE(w.box->SelStart(), 4);
    QVERIFY(findNext->isEnabled());
    // A Find enables Find Next alone; Replace Next stays off.
    QVERIFY(!replaceNext->isEnabled());
    findNext->trigger();
    QCOMPARE(w.box->SelStart(), 12);

    selectAll->trigger();
    QCOMPARE(w.box->SelLength(), int(w.box->Text().size()));

    // The selection made just above is what leads to the preset, so the print step must follow
    // Select All.
    host.expectPrinter(false, {},
                       [](const editing::PrinterRequest &r) { QVERIFY(r.selectionPreset); });
    print->trigger();
    QVERIFY(host.verifyDone());
}

void TestEditingMenus::keysReachTheCommands_data() {
    QTest::addColumn<const EditingProgram *>("program");
    // The two programs differ here: Ctrl+F opens Find in one and is unbound in the other.
    QTest::addColumn<bool>("ctrlFFinds");
    QTest::newRow("page editor") << &fixture::kPageProgram << true;
    QTest::newRow("script editor") << &fixture::kScriptProgram << false;
}

void TestEditingMenus::keysReachTheCommands() {
    QFETCH(const EditingProgram *, program);
    QFETCH(bool, ctrlFFinds);
    Window w(*program);
    w.show();
    ScriptedDialogHost host;

    // F2 before any Find: disabled, nothing happens.
    w.box->setSelStart(0);
    QTest::keyClick(w.box, Qt::Key_F2);
    QCOMPARE(w.box->SelLength(), 0);

    if (ctrlFFinds) {
        confirmFind(host, QStringLiteral("one"));
        QTest::keyClick(w.box, Qt::Key_F, Qt::ControlModifier);
    } else {
        QTest::keyClick(w.box, Qt::Key_F, Qt::ControlModifier); // no shortcut: no dialog
        // Checked before the expectation below is added, so it speaks for the key press alone.
        QVERIFY(host.verifyDone());
        confirmFind(host, QStringLiteral("one"));
        // The command is called directly, which brings this row to the same state as the other
        // before the shared checks.
        w.services.findReplace.Find();
    }
    QVERIFY(host.verifyDone());
    // The search starts at the caret and accepts a match right there, so the first hit is at 0; F2
    // then moves on to 8 and 16.
    QCOMPARE(w.box->SelStart(), 0);
    QTest::keyClick(w.box, Qt::Key_F2);
    QCOMPARE(w.box->SelStart(), 8);
    QTest::keyClick(w.box, Qt::Key_F2);
    QCOMPARE(w.box->SelStart(), 16);
}

void TestEditingMenus::commandTableBuildsSeparatorsAndDisabledRows() {
    QMainWindow window;
    int runs = 0;
    // The last value switches the row off. Its action would add 1 and the enabled one adds 10, so
    // a total of 10 shows exactly which of them ran.
    editing::CommandRow disabled{"Off", "切(&X)", QKeySequence(), [&runs] { ++runs; }, false};
    QMenu *menu = editing::addCommandMenu(
        window.menuBar(), "mnuTest", "テスト(&T)",
        {{"On", "入(&O)", QKeySequence(Qt::Key_F9), [&runs] { runs += 10; }},
         editing::separatorRow("Bar0"),
         disabled});
    QCOMPARE(window.findChild<QMenu *>("mnuTest"), menu);
    QCOMPARE(menu->title(), QStringLiteral("テスト(&T)"));
    const QList<QAction *> actions = menu->actions();
    // The separator is an action too and counts as one of the three.
    QCOMPARE(actions.size(), 3);
    QCOMPARE(actions[0], window.findChild<QAction *>("On"));
    QCOMPARE(actions[0]->shortcut(), QKeySequence(Qt::Key_F9));
    QVERIFY(actions[1]->isSeparator());
    QCOMPARE(actions[1], window.findChild<QAction *>("Bar0"));
    QVERIFY(!actions[2]->isEnabled());
    actions[0]->trigger();
    actions[2]->trigger(); // disabled: does not run
    QCOMPARE(runs, 10);
}

// One action per item: the menus show the actions the window owns, and a
// name finds the same action wherever it is shown.
void TestEditingMenus::windowActionsAreMadeOnceAndFoundByName() {
    QMainWindow window;
    editing::CommandActions commands(&window);
    QStringList ran;
    // The lambdas keep the bare pointer to the name, which is fine for the string literals passed
    // here since they live as long as the program.
    const auto rowRunning = [&ran](const char *name) {
        return editing::CommandRow{name, name, QKeySequence(), [&ran, name] { ran << name; }};
    };
    QMenu *first = commands.addMenu(window.menuBar(), "mnuFirst", "一(&1)",
                                    {rowRunning("One"), editing::separatorRow("Bar0")});
    auto *second = new QMenu(&window);
    // "One" is added a second time on purpose, to see which action its name then finds.
    const QList<QAction *> added = commands.addRows(second, {rowRunning("Two"), rowRunning("One")});
    QAction *one = commands.find("One");
    QVERIFY(one);
    QCOMPARE(one->parent(), static_cast<QObject *>(&window));
    QCOMPARE(first->actions().first(), one);
    // The returned actions are in the order of the rows, so index 0 is "Two".
    QCOMPARE(commands.find("Two"), added[0]);
    // A name already known keeps its first action; separators are no commands.
    QVERIFY(added[1] != one);
    // The separator has an object name, but the command lookup knows commands only; unknown and
    // null names give null as well.
    QVERIFY(!commands.find("Bar0"));
    QVERIFY(!commands.find("Three"));
    QVERIFY(!commands.find(QString()));

    commands.find("Two")->trigger();
    one->trigger();
    // The order of the triggers, not of the rows, decides what is recorded.
    QCOMPARE(ran, QStringList({"Two", "One"}));
}

QTEST_MAIN(TestEditingMenus)
#include "tst_editing_menus.moc"
