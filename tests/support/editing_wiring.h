#pragma once
// Checks of the shared editing services as a program wires them into its main
// window: the same behaviour through either program's own items and keys.
//
//     const WiredWindow w{*form, *form->RichTextBox1, host, script_editor::kEditingProgram};
//     w.show();
//     findVisitsEveryLaterHit(w);
#include "editing/commands/editing_menus.h"
#include "editing/dialogs/twips.h"
#include "editing/text/rich_text_box.h"
#include "support/pdf_text.h"
#include "support/scripted_dialog_host.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QTest>

namespace wiring {

// A program's main window with its text control, its dialog host and the
// names of its items for the services.
struct WiredWindow {
    QWidget &window;
    editing::RichTextBox &box;
    ScriptedDialogHost &host;
    const editing::EditingProgram &program;

    QAction *item(const editing::MenuText &text) const {
        return window.findChild<QAction *>(QString::fromLatin1(text.name));
    }
    // Runs the item, as a click on it does.
    void run(const editing::MenuText &text) const {
        QAction *action = item(text);
        QVERIFY2(action, text.name);
        action->trigger();
    }
    // Shown and active, so that the items' keys reach them.
    void show() const {
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        box.setFocus();
    }
    void select(int start, int length) const {
        box.setSelStart(start);
        box.setSelLength(length);
    }
};

// The columns of a table of the items of one program, a row per item
// named after it.
inline void itemColumns() {
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("menuCaption");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QKeySequence>("shortcut");
    QTest::addColumn<bool>("enabled"); // at start
}

inline void itemRow(const char *name, const char *menu, const char *menuCaption,
                    const char *caption, const char *shortcut = "", bool enabled = true) {
    QTest::newRow(name) << QString::fromLatin1(menu) << QString::fromUtf8(menuCaption)
                        << QString::fromUtf8(caption) << QKeySequence(QString::fromLatin1(shortcut))
                        << enabled;
}

// The item of the row is in its menu as designed.
inline void checkItemAsDesigned(QWidget &window) {
    QFETCH(QString, menu);
    QFETCH(QString, menuCaption);
    QFETCH(QString, caption);
    QFETCH(QKeySequence, shortcut);
    QFETCH(bool, enabled);
    QMenu *owner = window.findChild<QMenu *>(menu);
    QVERIFY(owner);
    QCOMPARE(owner->title(), menuCaption);
    QAction *item = window.findChild<QAction *>(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(item);
    QVERIFY(owner->actions().contains(item));
    QCOMPARE(item->text(), caption);
    QCOMPARE(item->shortcut(), shortcut);
    QCOMPARE(item->isEnabled(), enabled);
}

// The columns of a table of the program's search dialogs, a row per dialog
// named after the item that opens it.
inline void searchDialogColumns() {
    QTest::addColumn<QString>("form");
    QTest::addColumn<QSize>("client"); // twips
    QTest::addColumn<bool>("icon");    // the window's own
}

// The item of the row opens its dialog in the program's designed size, with
// or without the window's icon.
inline void searchDialogAsDesigned(const WiredWindow &w) {
    QFETCH(QString, form);
    QFETCH(QSize, client);
    QFETCH(bool, icon);
    QSize minimum, maximum;
    QIcon shownIcon;
    w.host.expectForm(form, [&](QDialog &dialog) {
        minimum = dialog.minimumSize();
        maximum = dialog.maximumSize();
        shownIcon = dialog.windowIcon();
        return int(QDialog::Rejected);
    });
    w.run({QTest::currentDataTag(), ""});
    QVERIFY(w.host.verifyDone());
    const QSize pixels(editing::twipsToPixels(client.width()),
                       editing::twipsToPixels(client.height()));
    QCOMPARE(minimum, pixels);
    QCOMPARE(maximum, pixels);
    if (icon)
        QCOMPARE(shownIcon.cacheKey(), w.window.windowIcon().cacheKey());
    else
        QVERIFY(shownIcon.isNull());
}

inline void fillSearchDialog(QDialog &dialog, const QString &text, bool matchCase) {
    dialog.findChild<QLineEdit *>(QStringLiteral("Text"))->setText(text);
    dialog.findChild<QCheckBox *>(QStringLiteral("M"))->setChecked(matchCase);
}

// The user confirms the find dialog with this search text.
inline void confirmFind(ScriptedDialogHost &host, const QString &text, bool matchCase = false,
                        const char *file = __builtin_FILE(), int line = __builtin_LINE()) {
    host.expectForm(
        QStringLiteral("frmFind"),
        [=](QDialog &dialog) {
            fillSearchDialog(dialog, text, matchCase);
            dialog.findChild<QPushButton *>(QStringLiteral("Command1"))->click();
            return dialog.result();
        },
        file, line);
}

inline void confirmReplace(ScriptedDialogHost &host, const QString &text,
                           const QString &replacement, const char *file = __builtin_FILE(),
                           int line = __builtin_LINE()) {
    host.expectForm(
        QStringLiteral("frmRe"),
        [=](QDialog &dialog) {
            fillSearchDialog(dialog, text, false);
            dialog.findChild<QLineEdit *>(QStringLiteral("Text2"))->setText(replacement);
            dialog.findChild<QPushButton *>(QStringLiteral("Command1"))->click();
            return dialog.result();
        },
        file, line);
}

// The message of a search that reached the end of the text.
inline void expectNotFound(ScriptedDialogHost &host, const char *file = __builtin_FILE(),
                           int line = __builtin_LINE()) {
    host.expectMessage(
        editing::MessageAnswer::Ok,
        [](const editing::MessageRequest &r) {
            QCOMPARE(r.text, QStringLiteral("これより下には見つかりませんでした！"));
            QCOMPARE(r.title, QStringLiteral("検索結果"));
            QCOMPARE(r.buttons, editing::MessageButtons::Ok);
            QCOMPARE(r.icon, editing::MessageIcon::None);
        },
        file, line);
}

// Find starts at the top whatever the caret; each F2 goes on to the next hit,
// and past the last one says so, again at every press.
inline void findVisitsEveryLaterHit(const WiredWindow &w) {
    w.show();
    w.box.setText(QStringLiteral("cat dog cat dog cat"));
    w.box.setSelStart(17);
    confirmFind(w.host, QStringLiteral("cat"));
    w.run(w.program.find);
    QCOMPARE(w.box.SelStart(), 0);
    QCOMPARE(w.box.SelLength(), 3);
    for (int hit : {8, 16}) {
        QTest::keyClick(&w.box, Qt::Key_F2);
        QCOMPARE(w.box.SelStart(), hit);
        QCOMPARE(w.box.SelLength(), 3);
    }
    for (int press = 0; press < 2; ++press) {
        expectNotFound(w.host);
        QTest::keyClick(&w.box, Qt::Key_F2);
        QVERIFY(w.host.verifyDone());
        QCOMPARE(w.box.SelStart(), 19);
        QCOMPARE(w.box.SelLength(), 0);
    }
    QCOMPARE(w.box.Text(), QStringLiteral("cat dog cat dog cat"));
}

inline void matchCaseRows() {
    QTest::addColumn<bool>("matchCase");
    QTest::newRow("case ignored") << false;
    QTest::newRow("case matched") << true;
}

// The dialog's match-case box decides whether abc finds ABC.
inline void matchCaseDecides(const WiredWindow &w) {
    QFETCH(bool, matchCase);
    w.box.setText(QStringLiteral("xx ABC"));
    confirmFind(w.host, QStringLiteral("abc"), matchCase);
    if (matchCase)
        expectNotFound(w.host);
    w.run(w.program.find);
    QVERIFY(w.host.verifyDone());
    QCOMPARE(w.box.SelStart(), matchCase ? 0 : 3);
    QCOMPARE(w.box.SelLength(), matchCase ? 0 : 3);
}

inline void replaceColumns() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("search");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<QStringList>("afterEach");
}

// Replace, then F3 again and again with the caret at the end: each one takes
// the first occurrence left in the whole text. afterEach: the text after
// Replace and after each F3; with none left, one more F3 says so and changes
// nothing.
inline void replaceNextTakesFirstLeft(const WiredWindow &w) {
    QFETCH(QString, text);
    QFETCH(QString, search);
    QFETCH(QString, replacement);
    QFETCH(QStringList, afterEach);
    w.show();
    w.box.setText(text);
    confirmReplace(w.host, search, replacement);
    w.run(w.program.replace);
    QCOMPARE(w.box.Text(), afterEach.first());
    for (const QString &after : afterEach.mid(1)) {
        w.box.setSelStart(int(w.box.Text().size()));
        QTest::keyClick(&w.box, Qt::Key_F3);
        QCOMPARE(w.box.Text(), after);
    }
    QVERIFY(w.host.verifyDone());
    if (afterEach.last().contains(search, Qt::CaseInsensitive))
        return;
    expectNotFound(w.host);
    QTest::keyClick(&w.box, Qt::Key_F3);
    QVERIFY(w.host.verifyDone());
    QCOMPARE(w.box.Text(), afterEach.last());
    QCOMPARE(w.box.SelStart(), 0);
}

// Copy and Paste inside the editor carry the text; other programs get the
// plain text, and plain text from them goes in as it is.
inline void copyAndPasteThroughTheClipboard(const WiredWindow &w) {
    QClipboard *clipboard = QApplication::clipboard();
    w.box.setText(QStringLiteral("one two"));
    w.select(4, 3);
    w.run(w.program.copy);
    QCOMPARE(clipboard->text(), QStringLiteral("two"));
    w.box.setSelStart(0);
    w.run(w.program.paste);
    QCOMPARE(w.box.Text(), QStringLiteral("twoone two"));

    clipboard->setText(QStringLiteral("{<b>other</b>}"));
    w.box.setSelStart(3);
    w.run(w.program.paste);
    QCOMPARE(w.box.Text(), QStringLiteral("two{<b>other</b>}one two"));

    w.select(0, 3);
    w.run(w.program.cut);
    QCOMPARE(w.box.Text(), QStringLiteral("{<b>other</b>}one two"));
    QCOMPARE(clipboard->text(), QStringLiteral("two"));
}

// Prints to a PDF file through print (the item or a button): the selection
// when there is one, else the whole text.
inline void printsWholeTextOrSelection(const WiredWindow &w, QAction *print, bool selected,
                                       const QString &pdfPath) {
    QVERIFY(print);
    w.box.setText(QStringLiteral("first line\nsecond line"));
    if (selected)
        w.select(11, 6);
    w.host.expectPrinter(true, pdfPath, [selected](const editing::PrinterRequest &r) {
        QCOMPARE(r.title, QStringLiteral("印刷"));
        QCOMPARE(r.selectionPreset, selected);
    });
    print->trigger();
    QVERIFY(w.host.verifyDone());
    const QString printed = textOfPdf(pdfPath);
    QVERIFY2(printed.contains(QStringLiteral("second")), qPrintable(printed));
    QCOMPARE(printed.contains(QStringLiteral("first")), !selected);
    QCOMPARE(printed.contains(QStringLiteral("line")), !selected);
}

} // namespace wiring
