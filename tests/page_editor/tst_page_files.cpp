// New, Open, Save and Save As.
#include "page_fixture.h"
#include <QDir>

using editing::MessageAnswer;
using editing::MessageButtons;
using editing::MessageIcon;

namespace {

const QString kTemplateQuestion = QStringLiteral("基本ひな型を生成しますか？");
const QString kChooseWhereToSave = QStringLiteral("ファイルの保存先を指定してください！");
const QString kReadFailed =
    QStringLiteral("ファイルの読み取りに失敗しました！"
                   "そのような名前のファイルは存在しない可能性があります！");
// Only the first line of what the user sees. A failed save adds a second line with the path and
// the reason, so the tests split the text or look at its start.
const QString kWriteFailed = QStringLiteral("ファイルの書き込みに失敗しました！");

// Sets the answer and the checks for the question that New asks first. It has to be called before
// the trigger, because the dialog comes up while the command runs.
void expectTemplateQuestion(ScriptedDialogHost &host, MessageAnswer answer) {
    host.expectMessage(answer, [](const editing::MessageRequest &r) {
        QCOMPARE(r.text, kTemplateQuestion);
        QCOMPARE(r.buttons, MessageButtons::YesNoCancel);
        QCOMPARE(r.icon, MessageIcon::Question);
        QCOMPARE(r.title, QStringLiteral("質問"));
    });
}

// The notice that comes before the save dialog of New. It has one button, so the answer is fixed.
void expectSaveNotice(ScriptedDialogHost &host) {
    host.expectMessage(MessageAnswer::Ok, [](const editing::MessageRequest &r) {
        QCOMPARE(r.text, kChooseWhereToSave);
        QCOMPARE(r.buttons, MessageButtons::Ok);
        QCOMPARE(r.icon, MessageIcon::None);
        QVERIFY(r.title.isEmpty());
    });
}

// Runs New, answering the template question, taking the notice, and
// choosing a name in the save dialog (nothing: Cancel).
void runNew(PageFixture &f, MessageAnswer templateAnswer, std::optional<QString> saveAs) {
    // The expectations are set in the order in which New asks: template question, notice, save
    // dialog. A cancelled template question ends the command sooner, so the test for that case
    // does not use this function.
    expectTemplateQuestion(f.host, templateAnswer);
    expectSaveNotice(f.host);
    f.host.expectFile(saveAs, [](const editing::FileRequest &r) { QVERIFY(r.save); });
    f.trigger("FileNew");
    // A failed check here returns to the calling test, which then goes on with its own checks
    // although it has already failed.
    QVERIFY(f.host.verifyDone());
}

} // namespace

// Each test builds its own PageFixture on the stack, with its own form, documents folder and
// scripted dialogs. It is destroyed on an early return too, so no init() or cleanup() is needed.
class TestPageFiles : public QObject {
    Q_OBJECT
private slots:
    void newWhileFileOpenLeavesThatFile();
    void newCancelledStaysUntitled();
    void newWithTemplateThenSaveCancelled();
    void newWithoutTemplateThenNameChosen();
    void newWithTemplateThenNameChosen();
    void openLoadsAndShowsFile();
    void openCancelledChangesNothing();
    void openMissingFileReportsAndRestoresCaption();
    void saveUntitledAsksForName();
    void saveWritesWithoutNavigating();
    void saveAsAddsExtensionAndPresetsName();
    void saveAsFailedWriteReportedCaptionMoves();
    void saveFailedWriteReported();
    void openedFileSavedUnchangedKeepsBytes();
};

void TestPageFiles::newWhileFileOpenLeavesThatFile() {
    PageFixture f;
    f.start();
    f.openDocument(QStringLiteral("a.html"), "<p>old</p>");
    // New empties the text while a.html is open and edits are written to the open file at once.
    // The bytes checked next show that the emptying did not reach that file.
    runNew(f, MessageAnswer::No, std::nullopt);
    QCOMPARE(f.docs.readBytes(QStringLiteral("a.html")), QByteArray("<p>old</p>"));
    QCOMPARE(f.box().Text(), QString());
    QVERIFY(f.form->isUntitled());
    QCOMPARE(f.browser().navigations.last(), QString()); // the empty address
}

void TestPageFiles::newCancelledStaysUntitled() {
    PageFixture f;
    f.start();
    f.openDocument(QStringLiteral("a.html"), "<p>old</p>");
    // With Cancel neither the notice nor the save dialog follows, so only this one answer is set.
    expectTemplateQuestion(f.host, MessageAnswer::Cancel);
    f.trigger("FileNew");
    QVERIFY(f.host.verifyDone());
    // Cancel does not bring the old page back: the text is empty and the form untitled by the time
    // the question is answered. Only the preview still shows a.html, whose file is left alone.
    QCOMPARE(f.box().Text(), QString());
    QVERIFY(f.form->isUntitled());
    QCOMPARE(f.browser().navigations.size(), 1); // still the previous page
    QCOMPARE(f.docs.readBytes(QStringLiteral("a.html")), QByteArray("<p>old</p>"));
}

void TestPageFiles::newWithTemplateThenSaveCancelled() {
    PageFixture f;
    f.start();
    runNew(f, MessageAnswer::Yes, std::nullopt);
    QVERIFY(f.box().Text().startsWith(QStringLiteral("<HTML>\n<HEAD>\n")));
    QVERIFY(f.box().Text().contains(QStringLiteral("ここに本文を入力します！")));
    QVERIFY(f.form->isUntitled());
    // The guard must be off again even though the save dialog was cancelled, or later edits would
    // not refresh the page.
    QVERIFY(!f.loadGuard());
    // Without a chosen name the template lives in the text box only, and no file may appear in the
    // folder.
    QVERIFY(QDir(f.docs.path()).isEmpty());
    QCOMPARE(f.browser().navigations, QStringList{QString()});
}

void TestPageFiles::newWithoutTemplateThenNameChosen() {
    PageFixture f;
    f.start();
    // The name is given without an extension, and ".html" is added to it. The file is created even
    // though the page is empty.
    runNew(f, MessageAnswer::No, f.docs.path(QStringLiteral("b")));
    const QString path = f.docs.path(QStringLiteral("b.html"));
    QCOMPARE(f.form->documentPath(), path);
    QCOMPARE(f.docs.readBytes(QStringLiteral("b.html")), QByteArray(""));
    // The chosen file is shown twice and the empty address not at all, unlike in the tests where
    // the save dialog is cancelled.
    QCOMPARE(f.browser().navigations, (QStringList{path, path}));
}

void TestPageFiles::newWithTemplateThenNameChosen() {
    PageFixture f;
    f.start();
    runNew(f, MessageAnswer::Yes, f.docs.path(QStringLiteral("t.html")));
    const QByteArray written = f.docs.readBytes(QStringLiteral("t.html"));
    QVERIFY(written.startsWith("<HTML>\r\n<HEAD>\r\n")); // a new page ends its lines in CR LF
    // The file has CR LF and the box LF, so the line ends are made alike before the two texts are
    // compared.
    QCOMPARE(QString::fromUtf8(written).replace(QStringLiteral("\r\n"), QStringLiteral("\n")),
             f.box().Text());
    // Later edits, at the caret after the template, go to the new file.
    f.box().setSelText(QStringLiteral("x"));
    // The x follows "</HTML>" directly, which shows both that the caret was left at the end of the
    // template and that the edit was written without a save.
    QVERIFY(f.docs.readBytes(QStringLiteral("t.html")).endsWith("</HTML>x"));
}

void TestPageFiles::openLoadsAndShowsFile() {
    PageFixture f;
    f.start();
    QVERIFY(f.docs.writeBytes(QStringLiteral("a.html"), "<p>a</p>\n"));
    const QString path = f.docs.path(QStringLiteral("a.html"));
    f.host.expectFile(path, [](const editing::FileRequest &r) {
        QVERIFY(!r.save);
        QVERIFY(r.title.isEmpty());
        // The filter is written as pairs of label and pattern divided by bars. It goes through the
        // same conversion as the one in the form, so the test does not depend on the converted
        // spelling.
        QCOMPARE(r.filters,
                 editing::CommonDialog::qtFilters(QStringLiteral(
                     "HTMLファイル（*.html,*.htm）|*.html;*.htm|すべてのファイル（*.*）|*.*")));
        QVERIFY(r.initialName.isEmpty());
    });
    f.trigger("FileOpen");
    QVERIFY(f.host.verifyDone());
    QCOMPARE(f.form->documentPath(), path);
    QCOMPARE(f.box().Text(), QStringLiteral("<p>a</p>\n"));
    QCOMPARE(f.browser().navigations, QStringList{path});
    QVERIFY(!f.loadGuard());
}

void TestPageFiles::openCancelledChangesNothing() {
    PageFixture f;
    f.start();
    f.openDocument(QStringLiteral("a.html"), "a");
    // What the font, colour and print commands leave on the dialog component.
    f.form->CommonDialog1->CancelError = true;
    // The dialog component is shared by several commands. With these values left on it, a
    // cancelled Open must still end quietly and start from the open document's name.
    f.form->CommonDialog1->Flags = editing::cdl::PrintReturnDc | editing::cdl::PrintNoPageNums;
    f.form->CommonDialog1->FontName = QStringLiteral("Noto Sans");
    f.host.expectFile(std::nullopt, [&](const editing::FileRequest &r) {
        QCOMPARE(r.initialName, f.docs.path(QStringLiteral("a.html")));
    });
    f.trigger("FileOpen");
    QVERIFY(f.host.verifyDone());
    QCOMPARE(f.form->documentPath(), f.docs.path(QStringLiteral("a.html")));
    QCOMPARE(f.box().Text(), QStringLiteral("a"));
    QCOMPARE(f.browser().navigations.size(), 1);
    QVERIFY(!f.loadGuard());
    // The guard is off again: an edit refreshes.
    f.box().setSelText(QStringLiteral("b"));
    // Opening leaves the caret at the start, so the b goes in before the a. That it is in the file
    // at once proves that refreshing works after the cancelled dialog.
    QCOMPARE(f.docs.readBytes(QStringLiteral("a.html")), QByteArray("ba"));
}

void TestPageFiles::openMissingFileReportsAndRestoresCaption() {
    PageFixture f;
    f.start();
    f.openDocument(QStringLiteral("a.html"), "a");
    // The dialog returns a name that has no file behind it, so the command gets as far as reading
    // and fails there.
    f.host.expectFile(f.docs.path(QStringLiteral("missing.html")));
    f.host.expectMessage(MessageAnswer::Ok, [](const editing::MessageRequest &r) {
        QCOMPARE(r.text, kReadFailed);
        QCOMPARE(r.buttons, MessageButtons::Ok);
        QCOMPARE(r.icon, MessageIcon::None);
        QVERIFY(r.title.isEmpty());
    });
    f.trigger("FileOpen");
    QVERIFY(f.host.verifyDone());
    // The open document stays as it was in every respect: path, text and preview. Otherwise the
    // next edit would be written to the missing name.
    QCOMPARE(f.form->documentPath(), f.docs.path(QStringLiteral("a.html")));
    QCOMPARE(f.box().Text(), QStringLiteral("a"));
    QCOMPARE(f.browser().navigations.size(), 1);
    QVERIFY(!f.loadGuard());
    // A failed Open must not create the file it could not find.
    QVERIFY(!QFileInfo::exists(f.docs.path(QStringLiteral("missing.html"))));
}

void TestPageFiles::saveUntitledAsksForName() {
    PageFixture f;
    f.start();
    f.box().setText(QStringLiteral("<p>x</p>"));
    // An untitled page has no path to write to, so Save asks for one just as Save As does.
    f.host.expectFile(std::nullopt, [](const editing::FileRequest &r) { QVERIFY(r.save); });
    f.trigger("mnuSave");
    QVERIFY(f.host.verifyDone());
    QVERIFY(f.form->isUntitled());
    QVERIFY(QDir(f.docs.path()).isEmpty());
    // Cancelling leaves no trace: no name, no file and no page shown.
    QVERIFY(f.browser().navigations.isEmpty());
}

void TestPageFiles::saveWritesWithoutNavigating() {
    PageFixture f;
    f.start();
    f.openDocument(QStringLiteral("a.html"), "a");
    // Switched off first because an edit is otherwise written to the file at once, and the bytes
    // below would not show whether Save wrote them.
    f.trigger("mnuOFFAutoRefresh");
    f.box().setSelText(QStringLiteral("b"));
    f.trigger("mnuSave");
    QVERIFY(f.host.verifyDone());
    QCOMPARE(f.docs.readBytes(QStringLiteral("a.html")), QByteArray("ba"));
    // The one navigation is from opening the file. Save writes but does not load the page again.
    QCOMPARE(f.browser().navigations.size(), 1);
}

void TestPageFiles::saveAsAddsExtensionAndPresetsName() {
    PageFixture f;
    f.start();
    f.box().setText(QStringLiteral("<p>x</p>"));
    // "page" has no extension, so the document, the file and the address shown must all become
    // "page.html".
    f.host.expectFile(f.docs.path(QStringLiteral("page")));
    f.trigger("FileSaveAs");
    const QString path = f.docs.path(QStringLiteral("page.html"));
    QCOMPARE(f.form->documentPath(), path);
    QCOMPARE(f.docs.readBytes(QStringLiteral("page.html")), QByteArray("<p>x</p>"));
    QCOMPARE(f.browser().navigations, QStringList{path});
    // The next dialog starts on the name chosen last; cancelling it changes nothing.
    f.host.expectFile(std::nullopt,
                      [&](const editing::FileRequest &r) { QCOMPARE(r.initialName, path); });
    f.trigger("FileSaveAs");
    QVERIFY(f.host.verifyDone());
    QCOMPARE(f.form->documentPath(), path);
}

void TestPageFiles::saveAsFailedWriteReportedCaptionMoves() {
    PageFixture f;
    f.start();
    f.box().setText(QStringLiteral("<p>x</p>"));
    // The folder does not exist, so the write fails after a valid name has been chosen.
    const QString path = f.docs.path(QStringLiteral("no such folder/x.html"));
    f.host.expectFile(path);
    f.host.expectMessage(MessageAnswer::Ok, [&](const editing::MessageRequest &r) {
        const QStringList lines = r.text.split(u'\n');
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[0], kWriteFailed);
        // The second line is the path, a full-width colon and the reason. The size check below
        // asks for at least one character after the colon, as the wording of the reason can differ
        // between systems.
        QVERIFY2(lines[1].startsWith(path + QStringLiteral("：")), qPrintable(lines[1]));
        QVERIFY(lines[1].size() > path.size() + 1); // and the reason
        QCOMPARE(r.buttons, MessageButtons::Ok);
        QCOMPARE(r.icon, MessageIcon::None);
    });
    f.trigger("FileSaveAs");
    QVERIFY(f.host.verifyDone());
    // The form takes the new name even though nothing was written, and the preview is sent to it
    // as well.
    QCOMPARE(f.form->documentPath(), path);
    QCOMPARE(f.browser().navigations, QStringList{path});
}

void TestPageFiles::saveFailedWriteReported() {
    PageFixture f;
    f.start();
    f.openDocument(QStringLiteral("sub/a.html"), "a");
    // The folder is removed after the file was opened, so the document has a path that can no
    // longer be written.
    QVERIFY(QDir(f.docs.path(QStringLiteral("sub"))).removeRecursively());
    f.host.expectMessage(MessageAnswer::Ok, [&](const editing::MessageRequest &r) {
        QVERIFY(
            r.text.startsWith(kWriteFailed + u'\n' + f.docs.path(QStringLiteral("sub/a.html"))));
    });
    f.trigger("mnuSave");
    QVERIFY(f.host.verifyDone());
}

void TestPageFiles::openedFileSavedUnchangedKeepsBytes() {
    PageFixture f;
    f.start();
    // Shift_JIS with LF line ends: "<p>日本</p>" twice.
    const QByteArray bytes("<p>\x93\xFA\x96\x7B</p>\n<p>\x93\xFA\x96\x7B</p>\n");
    // Opening turns the bytes into text and Save turns them back, so both the encoding and the
    // line ends must be remembered. Written as UTF-8 the two characters would take six bytes
    // instead of four, and the CR LF of a new page would add a byte per line.
    f.openDocument(QStringLiteral("sjis.html"), bytes);
    f.trigger("mnuSave");
    QCOMPARE(f.docs.readBytes(QStringLiteral("sjis.html")), bytes);
}

QTEST_MAIN(TestPageFiles)
#include "tst_page_files.moc"
