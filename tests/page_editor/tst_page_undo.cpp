// One command, one undo step: the markup commands, their toolbar buttons, the
// templates and the replace commands each undo in one press, while the
// preview still sees every write the command makes.
#include "page_fixture.h"

#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Queues the replace dialog's script: it fills in both fields and clicks the button with the given
// object name. The name is captured by value, because the script runs only when a later command
// opens the dialog.
void confirmReplace(ScriptedDialogHost &host, const QString &button) {
    host.expectForm(QStringLiteral("frmRe"), [button](QDialog &dialog) {
        dialog.findChild<QLineEdit *>(QStringLiteral("Text"))->setText(QStringLiteral("word"));
        dialog.findChild<QLineEdit *>(QStringLiteral("Text2"))->setText(QStringLiteral("語"));
        dialog.findChild<QPushButton *>(button)->click();
        return dialog.result();
    });
}

} // namespace

class TestPageUndo : public QObject {
    Q_OBJECT
private slots:
    void oneCommandIsOneUndoStep_data();
    void oneCommandIsOneUndoStep();
    void startHasNothingToUndo();
};

void TestPageUndo::oneCommandIsOneUndoStep_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("after");
    // Pages shown: V writes twice within one command, and the preview shows
    // the newer of two changes queued together once.
    QTest::addColumn<int>("writes");
    // The word before the blank tells how the command is run and the rest names the item, button
    // or dialog button; the test cuts the text at that blank.
    QTest::newRow("V from its menu item") << "item fontB"
                                          << "a <B>word</B> b word" << 1;
    QTest::newRow("V from its toolbar button") << "button Bold"
                                               << "a <B>word</B> b word" << 1;
    // An empty text means that the result is not compared. For the template only the count of
    // pages shown and the way back matter.
    QTest::newRow("template") << "item fraLeftRight"
                              << "" << 1;
    QTest::newRow("replace") << "replace Command1"
                             << "a 語 b word" << 1;
    QTest::newRow("replace next") << "replace-next"
                                  << "a 語 b 語" << 1;
    QTest::newRow("replace all") << "replace Command3"
                                 << "a 語 b 語" << 1;
}

void TestPageUndo::oneCommandIsOneUndoStep() {
    QFETCH(QString, command);
    QFETCH(QString, after);
    QFETCH(int, writes);
    PageFixture f;
    f.start();
    f.openDocument(QStringLiteral("a.html"), "a word b word");
    const QByteArray before = f.docs.readBytes(QStringLiteral("a.html"));
    f.box().setSelStart(2);
    f.box().setSelLength(4);
    if (command == "replace-next") {
        // The first replace goes through the dialog; the one measured is F3's.
        confirmReplace(f.host, QStringLiteral("Command1"));
        f.trigger("mnuSearchReplace");
    }
    const int navigations = int(f.browser().navigations.size());
    // Taken after the preparing replace, so for "replace-next" it is "a 語 b word" and not the text
    // first opened. One undo must come back to this and no further.
    const QString fileText = f.box().Text();
    if (command.startsWith("item "))
        f.trigger(qPrintable(command.mid(5)));
    else if (command.startsWith("button "))
        f.form->Toolbar1_ButtonClick(command.mid(7));
    else if (command == "replace-next")
        f.trigger("mnuSearchReplaceNext");
    else if (command.startsWith("replace ")) {
        confirmReplace(f.host, command.mid(8));
        // Only Command3, which replaces all, ends with a message that has to be answered.
        if (command.endsWith("3"))
            f.host.expectMessage(editing::MessageAnswer::Ok);
        f.trigger("mnuSearchReplace");
    }
    QVERIFY(f.host.verifyDone());
    if (!after.isEmpty())
        QCOMPARE(f.box().Text(), after);
    QCOMPARE(f.browser().navigations.size(), navigations + writes);

    f.trigger("EditUndo");
    QCOMPARE(f.box().Text(), fileText);
    // The undo reaches the file on disk too. It holds the opened bytes again, except after
    // "replace-next", whose first replace had already been written.
    QCOMPARE(f.docs.readBytes(QStringLiteral("a.html")),
             command == "replace-next" ? fileText.toUtf8() : before);
    // The undo shows the page exactly once more, however many changes the command had made.
    QCOMPARE(f.browser().navigations.size(), navigations + writes + 1);
    f.trigger("EditRedo");
    if (!after.isEmpty())
        QCOMPARE(f.box().Text(), after);
}

void TestPageUndo::startHasNothingToUndo() {
    PageFixture f;
    QVERIFY(f.writeSettingsFile("FontBold.ini", "True\r\n"));
    // Loading bold formats the text in the box, but that must not count as a step the user could
    // undo.
    f.start();
    QVERIFY(!f.action("EditUndo")->isEnabled());
    QVERIFY(!f.action("EditRedo")->isEnabled());
    // The setting really was applied, so the empty undo history above is not just the result of
    // nothing having been loaded.
    QVERIFY(*f.box().SelBold());
}

QTEST_MAIN(TestPageUndo)
#include "tst_page_undo.moc"
