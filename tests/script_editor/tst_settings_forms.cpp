// The About and settings dialog with its two resets, and the settings file
// editor frmEdit.
#include "editing/disk/settings_folder.h"
#include "quill_test_support.h"
#include "script_editor/settings/path_field.h"
#include "script_editor/settings/settings_dialog.h"
#include "script_editor/settings/settings_editor.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>

using editing::MessageAnswer;
using editing::MessageButtons;
using editing::MessageIcon;
using editing::MessageRequest;

namespace {

// Shared by the two resets and the editor's OK, which show the same notice before they go on to
// the close prompt.
const QString kMustEnd = QStringLiteral(
    "処理を続行するにはプログラムを一度終了する必要があります！[ OK ]を押すと続けます...");
// The font name is peculiar to these tests, so finding it in a window proves that it came from
// this file. The size is 14 points, as \fs28 counts half points, and the text is a single space.
const QByteArray kFont = "{\\rtf1\\ansi{\\fonttbl{\\f0 Quillbeck Test Sans;}}\\f0\\fs28  }";

// A missing label gives a text such as "<no Label1>", so the comparison fails with the name in its
// output instead of crashing on a null pointer. The two helpers below do the same.
QString labelText(QDialog &form, const char *name) {
    const QLabel *label = form.findChild<QLabel *>(QString::fromLatin1(name));
    return label ? label->text() : QStringLiteral("<no %1>").arg(QLatin1String(name));
}

// Reads path() and not text(), because the visible text may be shortened to fit the frame.
QString pathShown(QDialog &form, const char *name) {
    const auto *field = form.findChild<script_editor::PathField *>(QString::fromLatin1(name));
    return field ? field->path() : QStringLiteral("<no %1>").arg(QLatin1String(name));
}

QString buttonText(QDialog &form, const char *name) {
    const QPushButton *button = form.findChild<QPushButton *>(QString::fromLatin1(name));
    return button ? button->text() : QStringLiteral("<no %1>").arg(QLatin1String(name));
}

void click(QDialog &form, const char *name) {
    QPushButton *button = form.findChild<QPushButton *>(QString::fromLatin1(name));
    // On failure this returns from the helper alone, and the dialog script that called it carries
    // on. The name is the failure text.
    QVERIFY2(button, name);
    // click() runs the handler before it returns, so messages and close prompts that the button
    // causes are over by the next line of the script.
    button->click();
}

// The text is captured by value, since the check runs later, when the program shows the message,
// and the argument may be gone by then.
void expectMessage(ScriptedDialogHost &host, MessageAnswer answer, const QString &text) {
    host.expectMessage(answer, [text](const MessageRequest &r) { QCOMPARE(r.text, text); });
}

QString fontNameOf(editing::RichTextBox &box) {
    // Looks at the start of the text alone, which is enough to tell the test font from the
    // designed one.
    box.setSelStart(0);
    return box.SelFontName().value_or(QString());
}

} // namespace

// Each test queues a script for the dialog with expectForm and then the messages its buttons lead
// to, and opens the dialog from the window last. The script works on the live dialog and hands
// back its result. As in the window tests, a second f.start() on the same fixture plays the next
// run of the program.
class TestSettingsForms : public QObject {
    Q_OBJECT

private slots:
    void aboutDialogShowsTheRealPaths();
    void aLongPathIsCutInTheMiddleAndSelectableWhole();
    void resetDeletesTheFileAfterTheClose_data();
    void resetDeletesTheFileAfterTheClose();
    void resetCancelledAtTheClosePromptStillDeletes();
    void resetAnsweredNoDoesNothing();
    void editorShowsBothFilesAsText();
    void editorWithMissingFilesShowsEmptyPanes();
    void editorOkRewritesTheFilesAndEnds_data();
    void editorOkRewritesTheFilesAndEnds();
    void editorOkAsksAboutTheDocumentFirst_data();
    void editorOkAsksAboutTheDocumentFirst();
    void editorOkReportsAFileItCannotWrite();
    void editorCancelWritesNothing();
};

void TestSettingsForms::aboutDialogShowsTheRealPaths() {
    QuillFixture f;
    auto form = f.start();
    f.host.expectForm("Dialog", [&f](QDialog &d) {
        // The checks sit in an inner lambda without a result because a failing QCOMPARE or QVERIFY
        // runs a bare return, which would not compile in a script that returns a value. It also
        // means that OK is still clicked after a failed check. The other dialog scripts use the
        // same form.
        [&] {
            QCOMPARE(d.windowTitle(), QStringLiteral("Quillbeck のバージョン情報"));
            QCOMPARE(labelText(d, "Label1"), QStringLiteral("Quillbeck"));
            QCOMPARE(labelText(d, "Label2"), QStringLiteral("Release　2"));
            QVERIFY(!labelText(d, "Label3").isEmpty());
            QVERIFY(d.findChild<QLabel *>("Picture1")->pixmap().width() > 0);
            QCOMPARE(d.findChild<QGroupBox *>("Frame1")->title(),
                     QStringLiteral("設定ファイルの保存先"));
            QCOMPARE(d.findChild<QGroupBox *>("Frame2")->title(),
                     QStringLiteral("フォント・フォント色 設定"));
            QCOMPARE(d.findChild<QGroupBox *>("Frame3")->title(), QStringLiteral("背景色 設定"));
            QCOMPARE(labelText(d, "Label4"), QStringLiteral("保存先："));
            QCOMPARE(pathShown(d, "Label5"), QDir::toNativeSeparators(f.fontFile()));
            QCOMPARE(labelText(d, "Label7"), QStringLiteral("保存先："));
            QCOMPARE(pathShown(d, "Label6"), QDir::toNativeSeparators(f.backFile()));
            QCOMPARE(buttonText(d, "Command1"), QStringLiteral("初回起動時の設定に戻す"));
            QCOMPARE(buttonText(d, "Command2"), QStringLiteral("初回起動時の設定に戻す"));
            QCOMPARE(buttonText(d, "OKButton"), QStringLiteral("OK"));
            // Being the default button, OK answers the Enter key.
            QVERIFY(d.findChild<QPushButton *>("OKButton")->isDefault());
        }();
        click(d, "OKButton");
        return d.result();
    });
    form->findChild<QAction *>("HelpAbout")->trigger();
    QVERIFY(f.host.verifyDone());
    QVERIFY(f.host.messages().isEmpty());
}

// A settings folder under a long home path: the path stays inside its frame,
// cut in the middle, and a click selects all of it to copy.
void TestSettingsForms::aLongPathIsCutInTheMiddleAndSelectableWhole() {
    QuillFixture f;
    const QString folder = f.settings.filePath(
        QStringLiteral("a-rather-long-home-folder-name/with-more-folders/.config/quillbeck"));
    // The folder must exist and be set before start(), so that the window and the dialog work with
    // the long path and not with the fixture's usual one.
    QVERIFY(QDir().mkpath(folder));
    editing::setSettingsFolder(folder);
    auto form = f.start();
    const QString full = QDir::toNativeSeparators(folder + QStringLiteral("/js.font"));
    f.host.expectForm("Dialog", [&](QDialog &d) {
        [&] {
            // Shown by hand so that the layout gives the field and its frame their real sizes
            // before they are measured.
            d.show();
            auto *field = d.findChild<script_editor::PathField *>(QStringLiteral("Label5"));
            QVERIFY(field);
            const QWidget *frame = field->parentWidget();
            // The field's geometry is in its parent's coordinates, so the frame's width is the
            // limit. right() is the last pixel inside, hence less than and not equal.
            QVERIFY(field->geometry().right() < frame->width()); // inside the frame
            QVERIFY(field->fontMetrics().horizontalAdvance(field->text()) <= field->width());
            // U+2026 is the ellipsis put where the path was cut. The next two lines check both
            // sides of it: what stands before must open the full path, and the file name must
            // survive at the end.
            QVERIFY(field->text().contains(QChar(0x2026)));
            QVERIFY(full.startsWith(field->text().section(QChar(0x2026), 0, 0)));
            QVERIFY(field->text().endsWith(QStringLiteral("js.font")));
            QTest::mouseClick(field, Qt::LeftButton);
            // The selection must be the full path although the visible text was cut a moment ago.
            // QTRY_COMPARE allows it to appear shortly after the click.
            QTRY_COMPARE(field->selectedText(), full);
            field->copy();
            QCOMPARE(QGuiApplication::clipboard()->text(), full);
        }();
        click(d, "OKButton");
        return d.result();
    });
    form->findChild<QAction *>("HelpAbout")->trigger();
    QVERIFY(f.host.verifyDone());
}

void TestSettingsForms::resetDeletesTheFileAfterTheClose_data() {
    QTest::addColumn<QString>("button");
    QTest::newRow("font: Command1") << "Command1";
    QTest::newRow("back colour: Command2") << "Command2";
}

// The close prompt answered No: the settings save writes both files, then
// the button's file is deleted and the program ends.
void TestSettingsForms::resetDeletesTheFileAfterTheClose() {
    QFETCH(QString, button);
    // One flag steers all the expectations: with Command1 the font file goes and the colour file
    // stays, with Command2 it is the other way round.
    const bool font = button == "Command1";
    QuillFixture f;
    QString designedFont;
    {
        // Must run before the two files are written, as it uses the same fixture: with no font
        // file present it shows the designed font.
        auto fresh = f.start();
        designedFont = fontNameOf(*fresh->RichTextBox1);
    }
    QVERIFY(writeBytes(f.fontFile(), kFont));
    QVERIFY(writeBytes(f.backFile(), " 255 \r\n"));
    auto form = f.start();
    form->show();
    // The window's colour is now 65280 while the file says 255, so the file's content later tells
    // whether the close saved it.
    form->RichTextBox1->setBackColor(editing::rgbNumber(0, 255, 0));
    f.host.expectForm("Dialog", [&](QDialog &d) {
        click(d, qPrintable(button));
        // The dialog has to be gone once the click returns, as the window behind it has been
        // closed by then.
        [&] { QVERIFY(!d.isVisible()); }();
        return d.result();
    });
    // The messages are queued in the order the reset asks them: the warning that it cannot be
    // undone, the notice that the program must end, then the close prompt.
    f.host.expectMessage(MessageAnswer::Yes, [](const MessageRequest &r) {
        QCOMPARE(r.text, QStringLiteral("この処理を続行すると元には戻せません！続けますか？"));
        QCOMPARE(r.buttons, MessageButtons::YesNo);
        QCOMPARE(r.icon, MessageIcon::Question);
    });
    f.host.expectMessage(MessageAnswer::Ok, [](const MessageRequest &r) {
        QCOMPARE(r.text, kMustEnd);
        QCOMPARE(r.buttons, MessageButtons::Ok);
        QCOMPARE(r.icon, MessageIcon::None);
    });
    expectMessage(f.host, MessageAnswer::No, kClosePrompt);
    form->HelpAbout();
    QVERIFY(f.host.verifyDone());
    QVERIFY(!form->isVisible());
    QCOMPARE(QFile::exists(f.fontFile()), !font);
    QCOMPARE(QFile::exists(f.backFile()), font);
    // 65280 shows that the settings save took place before the deletion. Had the file merely been
    // left alone, it would still read 255.
    if (font)
        QCOMPARE(bytesOf(f.backFile()), QByteArray(" 65280 \r\n"));

    auto next = f.start();
    if (font) {
        QCOMPARE(fontNameOf(*next->RichTextBox1), designedFont);
        QCOMPARE(next->RichTextBox1->BackColor(), editing::rgbNumber(0, 255, 0));
    } else {
        // The font survives the rewrite by the close, while the deleted colour file makes the pane
        // fall back to the system's window background.
        QCOMPARE(fontNameOf(*next->RichTextBox1), QStringLiteral("Quillbeck Test Sans"));
        QCOMPARE(next->RichTextBox1->BackColor(), editing::kSystemWindowBackground);
    }
}

void TestSettingsForms::resetCancelledAtTheClosePromptStillDeletes() {
    QuillFixture f;
    QVERIFY(writeBytes(f.fontFile(), kFont));
    QVERIFY(writeBytes(f.backFile(), " 255 \r\n"));
    auto form = f.start();
    form->show();
    f.host.expectForm("Dialog", [](QDialog &d) {
        click(d, "Command2");
        return d.result();
    });
    f.host.expectMessage(MessageAnswer::Yes);
    f.host.expectMessage(MessageAnswer::Ok);
    // Cancel keeps the window open and skips the settings save, but the deletion was confirmed
    // earlier and goes on all the same.
    expectMessage(f.host, MessageAnswer::Cancel, kClosePrompt);
    form->HelpAbout();
    QVERIFY(f.host.verifyDone());
    QVERIFY(form->isVisible());
    QVERIFY(!QFile::exists(f.backFile()));
    // Byte for byte the same, because no save ran. After a close answered No the font file would
    // have been written anew.
    QCOMPARE(bytesOf(f.fontFile()), kFont);
    // The next normal close writes it again.
    QVERIFY(f.closeWithNo(*form));
    // The open window still holds the 255 it read at the start, so deleting the file does not
    // change the running program.
    QCOMPARE(bytesOf(f.backFile()), QByteArray(" 255 \r\n"));
}

void TestSettingsForms::resetAnsweredNoDoesNothing() {
    QuillFixture f;
    QVERIFY(writeBytes(f.fontFile(), kFont));
    auto form = f.start();
    form->show();
    f.host.expectForm("Dialog", [](QDialog &d) {
        click(d, "Command1");
        // Answering No to the warning returns to the dialog, so the script has to leave it with
        // OK.
        [&] { QVERIFY(d.isVisible()); }();
        click(d, "OKButton");
        return d.result();
    });
    // No further answers are queued: after No, neither the notice nor the close prompt may come.
    f.host.expectMessage(MessageAnswer::No);
    form->HelpAbout();
    QVERIFY(f.host.verifyDone());
    QVERIFY(form->isVisible());
    QCOMPARE(bytesOf(f.fontFile()), kFont);
}

void TestSettingsForms::editorShowsBothFilesAsText() {
    QuillFixture f;
    QVERIFY(writeBytes(f.fontFile(), kFont));
    QVERIFY(writeBytes(f.backFile(), " 255 \r\n"));
    auto form = f.start();
    f.host.expectForm("frmEdit", [&f](QDialog &d) {
        [&] {
            QCOMPARE(d.windowTitle(), QStringLiteral("設定ファイルの編集"));
            const QString font = QDir::toNativeSeparators(f.fontFile());
            const QString back = QDir::toNativeSeparators(f.backFile());
            QCOMPARE(labelText(d, "Label1"),
                     QStringLiteral("【警告】\r\nこの機能は初心者は使用すべきではありません！\r\n"
                                    "失敗すると Quillbeck が起動しなくなる恐れがあります！\r\n"
                                    "もし起動しない場合は、%1 と %2 の2つのファイルを消去することで"
                                    "修復できるでしょう！\r\nしかし作者は責任を持ちません！")
                         .arg(font, back));
            QCOMPARE(labelText(d, "Label2"), font);
            QCOMPARE(labelText(d, "Label3"), back);
            // The pane shows the RTF source as plain characters and does not render it; a rendered
            // document would read as one space.
            QCOMPARE(d.findChild<editing::RichTextBox *>("RichTextBox1")->Text(),
                     QString::fromLatin1(kFont));
            // The CR LF of the file counts as one line feed in the pane. Writing has to turn it
            // back, which the tests of the OK button check.
            QCOMPARE(d.findChild<editing::RichTextBox *>("RichTextBox2")->Text(),
                     QStringLiteral(" 255 \n"));
            QCOMPARE(buttonText(d, "CancelButton"), QStringLiteral("変更を保存せずに終了"));
            QCOMPARE(buttonText(d, "OKButton"), QStringLiteral("変更を保存して終了"));
        }();
        click(d, "CancelButton");
        return d.result();
    });
    form->findChild<QAction *>("HelpEditSettingFile")->trigger();
    QVERIFY(f.host.verifyDone());
}

// Mend: a missing or unreadable file shows an empty pane, with no message.
void TestSettingsForms::editorWithMissingFilesShowsEmptyPanes() {
    QuillFixture f;
    // Two cases in one test: the colour path is a folder and cannot be read, and the font file
    // does not exist at all.
    QVERIFY(QDir().mkpath(f.backFile())); // cannot be read as a file
    auto form = f.start();
    f.host.expectForm("frmEdit", [](QDialog &d) {
        // Each pane has its own lambda, so a failure in the first does not skip the check of the
        // second.
        [&] { QCOMPARE(d.findChild<editing::RichTextBox *>("RichTextBox1")->Text(), QString()); }();
        [&] { QCOMPARE(d.findChild<editing::RichTextBox *>("RichTextBox2")->Text(), QString()); }();
        click(d, "CancelButton");
        return d.result();
    });
    form->HelpEditSettingFile();
    QVERIFY(f.host.verifyDone());
    QVERIFY(f.host.messages().isEmpty());
}

void TestSettingsForms::editorOkRewritesTheFilesAndEnds_data() {
    QTest::addColumn<QString>("backPane"); // empty: unchanged
    QTest::addColumn<QByteArray>("backFile");
    // Unchanged panes must give back the same bytes, so the passage through the pane's line ends
    // loses nothing.
    QTest::newRow("panes unchanged") << "" << QByteArray(" 255 \r\n");
    QTest::newRow("colour edited") << " 65280 \n" << QByteArray(" 65280 \r\n");
}

// OK writes the panes as they are and ends the program at once: no settings
// save overwrites them, and the next start shows them.
void TestSettingsForms::editorOkRewritesTheFilesAndEnds() {
    QFETCH(QString, backPane);
    QFETCH(QByteArray, backFile);
    QuillFixture f;
    QVERIFY(writeBytes(f.fontFile(), kFont));
    QVERIFY(writeBytes(f.backFile(), " 255 \r\n"));
    auto form = f.start();
    form->show();
    // Blue is 16711680, a number that neither row expects. If the normal close wrote its settings
    // after the editor had written the panes, it would turn up in the file.
    form->RichTextBox1->setBackColor(editing::rgbNumber(0, 0, 255));
    f.host.expectForm("frmEdit", [&](QDialog &d) {
        if (!backPane.isEmpty())
            d.findChild<editing::RichTextBox *>("RichTextBox2")->setText(backPane);
        click(d, "OKButton");
        return d.result();
    });
    f.host.expectMessage(MessageAnswer::Ok, [](const MessageRequest &r) {
        QCOMPARE(r.text, kMustEnd);
        QCOMPARE(r.buttons, MessageButtons::Ok);
    });
    // The document question comes after the notice. With No the typed text is given up and the
    // panes are written.
    expectMessage(f.host, MessageAnswer::No, kClosePrompt);
    form->HelpEditSettingFile();
    QVERIFY(f.host.verifyDone());
    // Counted by the fixture rather than carried out, so the test can go on and start the program
    // again on the rewritten files.
    QCOMPARE(f.terminations.count(), 1);
    QCOMPARE(bytesOf(f.fontFile()), kFont);
    QCOMPARE(bytesOf(f.backFile()), backFile);

    auto next = f.start();
    QCOMPARE(fontNameOf(*next->RichTextBox1), QStringLiteral("Quillbeck Test Sans"));
    QCOMPARE(next->RichTextBox1->BackColor(), backPane.isEmpty() ? 255 : 65280);
}

// Mend: OK no longer throws the document away. It asks the close prompt;
// when the user cancels or the save does not happen, nothing is written
// and the editor stays open.
void TestSettingsForms::editorOkAsksAboutTheDocumentFirst_data() {
    QTest::addColumn<MessageAnswer>("answer");
    QTest::addColumn<QString>("saveAs"); // the name chosen, or empty: cancelled
    QTest::addColumn<bool>("ends");
    QTest::newRow("Cancel") << MessageAnswer::Cancel << "" << false;
    QTest::newRow("Yes, save dialog cancelled") << MessageAnswer::Yes << "" << false;
    QTest::newRow("Yes, saved") << MessageAnswer::Yes << "work.js" << true;
}

void TestSettingsForms::editorOkAsksAboutTheDocumentFirst() {
    QFETCH(MessageAnswer, answer);
    QFETCH(QString, saveAs);
    QFETCH(bool, ends);
    QuillFixture f;
    QVERIFY(writeBytes(f.fontFile(), kFont));
    QVERIFY(writeBytes(f.backFile(), " 255 \r\n"));
    auto form = f.start();
    form->RichTextBox1->setText(QStringLiteral("work();"));
    f.host.expectForm("frmEdit", [&](QDialog &d) {
        // Gives the pane a value other than the file's 255, so the file shows afterwards whether
        // the editor wrote it.
        d.findChild<editing::RichTextBox *>("RichTextBox2")->setText(QStringLiteral(" 65280 \n"));
        click(d, "OKButton");
        // The program has ended by then; otherwise the editor is still open.
        if (!ends) {
            [&] { QVERIFY(d.isVisible()); }();
            // The editor is still open in the rows that do not end the program, and the script
            // must close it before it can return a result.
            click(d, "CancelButton");
        }
        return d.result();
    });
    f.host.expectMessage(MessageAnswer::Ok);
    expectMessage(f.host, answer, kClosePrompt);
    // A file dialog is expected after Yes alone, since the document has no path. With Cancel, an
    // answer queued for it would be left over.
    if (answer == MessageAnswer::Yes) {
        if (saveAs.isEmpty())
            f.host.expectFile(std::nullopt);
        else
            f.host.expectFile(f.docs.path(saveAs));
    }
    form->HelpEditSettingFile();
    QVERIFY(f.host.verifyDone());
    QCOMPARE(f.terminations.count(), ends ? 1 : 0);
    // The panes are written only if the program is going to end; otherwise the old 255 stays on
    // disk.
    QCOMPARE(bytesOf(f.backFile()), ends ? QByteArray(" 65280 \r\n") : QByteArray(" 255 \r\n"));
    if (!saveAs.isEmpty())
        QCOMPARE(f.docs.readBytes(saveAs), QByteArray("work();"));
}

// A file that cannot be written is reported, and the program goes on
// instead of ending as if the edits were kept.
void TestSettingsForms::editorOkReportsAFileItCannotWrite() {
    QuillFixture f;
    // A folder with the file's name makes writing the colour pane fail, while nothing stands in
    // the way of the font file.
    QVERIFY(QDir().mkpath(f.backFile()));
    auto form = f.start();
    f.host.expectForm("frmEdit", [](QDialog &d) {
        d.findChild<editing::RichTextBox *>("RichTextBox2")->setText(QStringLiteral(" 255 \n"));
        click(d, "OKButton");
        [&] { QVERIFY(d.isVisible()); }();
        click(d, "CancelButton");
        return d.result();
    });
    f.host.expectMessage(MessageAnswer::Ok);
    f.host.expectMessage(MessageAnswer::No);
    f.host.expectMessage(MessageAnswer::Ok, [&f](const MessageRequest &r) {
        QVERIFY(r.text.startsWith(QStringLiteral("設定ファイルの書き込みに失敗しました！\r\n")));
        QVERIFY(r.text.contains(QDir::toNativeSeparators(f.backFile())));
        // The font file did not fail, so its path followed directly by the full-width bracket must
        // not appear. Looking for the path with the bracket, and not for the path alone, ties the
        // check to that one form of mention.
        QVERIFY(!r.text.contains(QDir::toNativeSeparators(f.fontFile()) + u'（'));
    });
    form->HelpEditSettingFile();
    QVERIFY(f.host.verifyDone());
    // Ending here would lose the edits, so a failed write must leave the editor open, as the
    // script has checked, and the program running.
    QCOMPARE(f.terminations.count(), 0);
}

void TestSettingsForms::editorCancelWritesNothing() {
    QuillFixture f;
    QVERIFY(writeBytes(f.fontFile(), kFont));
    QVERIFY(writeBytes(f.backFile(), " 255 \r\n"));
    auto form = f.start();
    form->show();
    f.host.expectForm("frmEdit", [](QDialog &d) {
        // Changes a pane first, so that Cancel has something to throw away. Without the edit, a
        // rewrite with the same content would go unnoticed.
        d.findChild<editing::RichTextBox *>("RichTextBox1")->setText(QStringLiteral("broken"));
        click(d, "CancelButton");
        [&] { QVERIFY(!d.isVisible()); }();
        return d.result();
    });
    form->HelpEditSettingFile();
    QVERIFY(f.host.verifyDone());
    // Cancel asks nothing and ends nothing: no message is queued, and the window must still be
    // there.
    QCOMPARE(f.terminations.count(), 0);
    QVERIFY(form->isVisible());
    QCOMPARE(bytesOf(f.fontFile()), kFont);
    QCOMPARE(bytesOf(f.backFile()), QByteArray(" 255 \r\n"));
}

QTEST_MAIN(TestSettingsForms)
#include "tst_settings_forms.moc"
