// New, Open, Save and Save As of Quillbeck, with the document path in the
// caption and the bytes on disk.
#include "quill_test_support.h"

#include <QAction>
#include <QDir>
#include <functional>

using editing::MessageAnswer;
using editing::MessageButtons;
using editing::MessageIcon;
using editing::MessageRequest;

// A row's own set-up: where a write is to fail (the path it sets), and the
// item that then writes.
using FailedWritePlace = std::function<void(QuillFixture &, script_editor::Form1 &, QString &)>;
using SaveItem = std::function<bool(script_editor::Form1 &)>;
// QtTest stores data columns as QVariant, so both function types have to be known to the meta-type
// system.
Q_DECLARE_METATYPE(FailedWritePlace)
Q_DECLARE_METATYPE(SaveItem)

namespace {

const QString kReadFailure = QStringLiteral(
    "ファイルの読み取りに失敗しました！そのような名前のファイルは存在しない可能性があります！");

// A Shift_JIS script with LF line ends.
const QByteArray kShiftJisScript =
    "// \x93\xfa\x96{\x8c\xea\x82\xcc\x83X\x83N\x83\x8a\x83v\x83g\x82\xc5\x82\xb7\x81"
    "B\nvar \x96\xbc\x91O = \"\x82\xb1\x82\xf1\x82\xc9\x82\xbf\x82\xcd\x81"
    "A\x90\xa2\x8a"
    "E\";\nalert(\x96\xbc\x91O);\n";

} // namespace

// Each test has its own QuillFixture, so no settings or documents pass from one to the next.
// Dialog answers are queued in the order in which the program will ask, before the action that
// asks, and verifyDone then confirms that the script was followed.
class TestScriptFiles : public QObject {
    Q_OBJECT

private slots:
    void openLoadsTheFileAndSetsTheCaption();
    void openCancelChangesNothing_data();
    void openCancelChangesNothing();
    void openOfAMissingFileShowsTheReadFailure_data();
    void openOfAMissingFileShowsTheReadFailure();
    void openRtfThenSaveWritesPlainText();
    void openAndSaveKeepTheEncodingAndLineEnds();
    void newDocumentIsSavedAsUtf8WithCrLf();
    void saveOfUntitledAsksForANameAndAddsJs();
    void saveWithAPathWritesAtOnce();
    void saveAsCancelChangesNothing();
    void saveAsMovesTheCaptionEvenWhenTheWriteFails();
    void saveReportsAFailedWrite_data();
    void saveReportsAFailedWrite();
    void saveOfAnUnencodableCharacterLeavesTheFile();
};

void TestScriptFiles::openLoadsTheFileAndSetsTheCaption() {
    QuillFixture f;
    QVERIFY(f.docs.writeBytes("b.js", "var a = 1;\r\nalert(a);\r\n"));
    auto form = f.start();
    f.host.expectFile(f.docs.path("b.js"), [](const editing::FileRequest &r) {
        QVERIFY(!r.save);
        QCOMPARE(r.title, QString()); // the system's own title
        QCOMPARE(r.initialName, QString());
    });
    trigger(*form, "FileOpen");
    QVERIFY(f.host.verifyDone());
    // The file's CR LF pairs arrive in the control as single '\n' characters.
    QCOMPARE(form->RichTextBox1->Text(), QStringLiteral("var a = 1;\nalert(a);\n"));
    QCOMPARE(form->Caption(), f.docs.path("b.js"));
    // The next dialog starts on the name last chosen.
    f.host.expectFile(std::nullopt, [&f](const editing::FileRequest &r) {
        QCOMPARE(r.initialName, f.docs.path("b.js"));
    });
    // Save As is opened just to inspect its request; the queued nullopt cancels it, so nothing is
    // written.
    trigger(*form, "FileSaveAs");
    QVERIFY(f.host.verifyDone());
}

void TestScriptFiles::openCancelChangesNothing_data() {
    QTest::addColumn<QString>("before");
    QTest::newRow("first use") << "";
    QTest::newRow("after an open") << "open";
    QTest::newRow("after a save as") << "saveas";
}

void TestScriptFiles::openCancelChangesNothing() {
    QFETCH(QString, before);
    QuillFixture f;
    QVERIFY(f.docs.writeBytes("c.js", "c();"));
    auto form = f.start();
    if (before == "open") {
        f.host.expectFile(f.docs.path("c.js"));
        form->FileOpen();
    } else if (before == "saveas") {
        // d.js does not exist yet; this Save As creates it and gives the window a path.
        f.host.expectFile(f.docs.path("d.js"));
        form->FileSaveAs();
    }
    // Typing makes the document modified, which is what brings up the question before Open.
    form->RichTextBox1->setSelText(QStringLiteral("typed"));
    const QString text = form->RichTextBox1->Text();
    const QString caption = form->Caption();
    // The order matters: No lets the typed text go, and only then does the file dialog appear and
    // get cancelled. The text must survive all the same, because no file was chosen.
    f.host.expectMessage(editing::MessageAnswer::No); // the typed text may go
    f.host.expectFile(std::nullopt);
    trigger(*form, "FileOpen");
    QVERIFY(f.host.verifyDone());
    QCOMPARE(form->RichTextBox1->Text(), text);
    QCOMPARE(form->Caption(), caption);
    QCOMPARE(f.host.messages().size(), 1); // nothing but that question
}

void TestScriptFiles::openOfAMissingFileShowsTheReadFailure_data() {
    QTest::addColumn<bool>("openedBefore");
    QTest::newRow("untitled") << false;
    QTest::newRow("after an open") << true;
}

void TestScriptFiles::openOfAMissingFileShowsTheReadFailure() {
    QFETCH(bool, openedBefore);
    QuillFixture f;
    QVERIFY(f.docs.writeBytes("e.js", "e();"));
    auto form = f.start();
    if (openedBefore) {
        f.host.expectFile(f.docs.path("e.js"));
        form->FileOpen();
    }
    // Taken after the optional first open, so the comparison holds for the untitled window as well
    // as for e.js.
    const QString text = form->RichTextBox1->Text();
    const QString caption = form->Caption();
    // No message is queued ahead of the file dialog, as nothing has been typed and Open has no
    // reason to ask about saving.
    f.host.expectFile(f.docs.path("not-there.js"));
    f.host.expectMessage(MessageAnswer::Ok, [](const MessageRequest &r) {
        QCOMPARE(r.text, kReadFailure);
        QCOMPARE(r.buttons, MessageButtons::Ok);
        QCOMPARE(r.icon, MessageIcon::None);
        QCOMPARE(r.title, QString());
    });
    form->FileOpen();
    QVERIFY(f.host.verifyDone());
    QCOMPARE(form->Caption(), caption);
    QCOMPARE(form->RichTextBox1->Text(), text);
}

void TestScriptFiles::openRtfThenSaveWritesPlainText() {
    QuillFixture f;
    // The space after a control word belongs to that word. Of the two spaces after \b0 the first
    // is swallowed and the second is text, which gives "bold text" with one space.
    QVERIFY(
        f.docs.writeBytes("f.rtf", "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\b bold\\b0  text}"));
    auto form = f.start();
    f.host.expectFile(f.docs.path("f.rtf"));
    form->FileOpen();
    QCOMPARE(form->RichTextBox1->Text(), QStringLiteral("bold text"));
    form->FileSave();
    QVERIFY(f.host.verifyDone());
    // The file keeps its .rtf name but now holds only the characters, without any RTF markup.
    QCOMPARE(f.docs.readBytes("f.rtf"), QByteArray("bold text"));
}

void TestScriptFiles::openAndSaveKeepTheEncodingAndLineEnds() {
    QuillFixture f;
    QVERIFY(f.docs.writeBytes("sjis.js", kShiftJisScript));
    auto form = f.start();
    f.host.expectFile(f.docs.path("sjis.js"));
    form->FileOpen();
    QVERIFY(form->RichTextBox1->Text().contains(QStringLiteral("こんにちは、世界")));
    QVERIFY(form->FileSave());
    QVERIFY(f.host.verifyDone());
    // Byte equality covers both properties at once: saving as UTF-8 or with CR LF would change the
    // bytes.
    QCOMPARE(f.docs.readBytes("sjis.js"), kShiftJisScript);
}

// New starts a new document: what the previous file was read in does not
// carry over.
void TestScriptFiles::newDocumentIsSavedAsUtf8WithCrLf() {
    QuillFixture f;
    QVERIFY(f.docs.writeBytes("sjis.js", kShiftJisScript));
    auto form = f.start();
    f.host.expectFile(f.docs.path("sjis.js"));
    form->FileOpen();
    // New asks nothing here, because the opened file has not been edited.
    form->FileNew();
    form->RichTextBox1->setSelText(QStringLiteral("// 日本語"));
    f.host.expectFile(f.docs.path("new.js"));
    QVERIFY(form->FileSaveAs());
    QVERIFY(f.host.verifyDone());
    // The typed text stands in front of the template. UTF-8 and the template's CR LF on disk show
    // that the Shift_JIS and LF of sjis.js were dropped.
    QCOMPARE(f.docs.readBytes("new.js"), QStringLiteral("// 日本語").toUtf8() + kBasic.toUtf8());
}

void TestScriptFiles::saveOfUntitledAsksForANameAndAddsJs() {
    QuillFixture f;
    auto form = f.start();
    // The chosen name has no suffix: "script" must come out as "script.js" in the caption and on
    // disk.
    f.host.expectFile(f.docs.path("script"), [](const editing::FileRequest &r) {
        QVERIFY(r.save);
        QCOMPARE(r.title, QString());
        QCOMPARE(r.defaultSuffix, QStringLiteral("js"));
    });
    trigger(*form, "FileSave");
    QVERIFY(f.host.verifyDone());
    QCOMPARE(form->Caption(), f.docs.path("script.js"));
    QCOMPARE(f.docs.readBytes("script.js"), kBasic.toUtf8());
}

void TestScriptFiles::saveWithAPathWritesAtOnce() {
    QuillFixture f;
    auto form = f.start();
    f.host.expectFile(f.docs.path("g.js"));
    QVERIFY(form->FileSaveAs());
    // The text is set with a bare '\n'; a document that was not read from a file is written with
    // CR LF, hence "one\r\ntwo" below.
    form->RichTextBox1->setText(QStringLiteral("one\ntwo"));
    trigger(*form, "FileSave");
    QVERIFY(f.host.verifyDone()); // no dialog, no question
    QCOMPARE(form->Caption(), f.docs.path("g.js"));
    QCOMPARE(f.docs.readBytes("g.js"), QByteArray("one\r\ntwo"));
}

void TestScriptFiles::saveAsCancelChangesNothing() {
    QuillFixture f;
    auto form = f.start();
    f.host.expectFile(std::nullopt);
    // False means that the document was not written, and a cancelled dialog counts as that.
    QVERIFY(!form->FileSaveAs());
    QVERIFY(f.host.verifyDone());
    QCOMPARE(form->Caption(), QStringLiteral("Quillbeck"));
    QVERIFY(QDir(f.docs.path()).isEmpty());
}

// Mend: the failed write is reported; the caption still moves.
void TestScriptFiles::saveAsMovesTheCaptionEvenWhenTheWriteFails() {
    QuillFixture f;
    auto form = f.start();
    // The folder is not created, so the write has to fail.
    const QString path = f.docs.path("no-such-folder/h.js");
    f.host.expectFile(path);
    f.host.expectMessage(MessageAnswer::Ok);
    // The result is false although the caption moves, so a new caption is no proof that the file
    // was written.
    QVERIFY(!form->FileSaveAs());
    QVERIFY(f.host.verifyDone());
    QCOMPARE(form->Caption(), path);
}

// Mend: Save and Save As say when the document was not written, naming the
// file and the reason.
void TestScriptFiles::saveReportsAFailedWrite_data() {
    // prepare: makes the place the write fails at and answers the dialogs on
    // the way there; save: the item that then fails.
    QTest::addColumn<FailedWritePlace>("prepare");
    QTest::addColumn<SaveItem>("save");
    const SaveItem saveAs = [](script_editor::Form1 &form) { return form.FileSaveAs(); };
    QTest::newRow("save as into a missing folder")
        << FailedWritePlace([](QuillFixture &f, script_editor::Form1 &, QString &path) {
               path = f.docs.path("missing/i.js");
               f.host.expectFile(path);
           })
        << saveAs;
    QTest::newRow("save as onto a folder")
        << FailedWritePlace([](QuillFixture &f, script_editor::Form1 &, QString &path) {
               path = f.docs.path("folder.js");
               // A folder with the chosen name makes the write fail even though its parent exists.
               QVERIFY(QDir().mkpath(path));
               f.host.expectFile(path);
           })
        << saveAs;
    QTest::newRow("save in place, folder gone")
        << FailedWritePlace([](QuillFixture &f, script_editor::Form1 &form, QString &path) {
               path = f.docs.path("sub/i.js");
               QVERIFY(QDir().mkpath(f.docs.path("sub")));
               f.host.expectFile(path);
               // A first Save As has to succeed so that the document has a path; only then is the
               // folder removed. The later Save goes straight to that path without a file dialog.
               QVERIFY(form.FileSaveAs());
               QVERIFY(QDir(f.docs.path("sub")).removeRecursively());
           })
        << SaveItem([](script_editor::Form1 &form) { return form.FileSave(); });
}

void TestScriptFiles::saveReportsAFailedWrite() {
    QFETCH(FailedWritePlace, prepare);
    QFETCH(SaveItem, save);
    QuillFixture f;
    auto form = f.start();
    QString path;
    prepare(f, *form, path);
    // A failed QVERIFY inside prepare returns from the lambda alone, so the failure has to be
    // looked for here before going on.
    if (QTest::currentTestFailed())
        return;
    // Queued after prepare, whose own dialogs come first. The lambda refers to path, which lives
    // until the end of this function.
    f.host.expectMessage(MessageAnswer::Ok, [&path](const MessageRequest &r) {
        const QStringList lines = r.text.split(QStringLiteral("\r\n"));
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[0], QStringLiteral("ファイルの書き込みに失敗しました！"));
        QVERIFY(lines[1].startsWith(QDir::toNativeSeparators(path)));
        // The two extra characters leave room for a separator, so a line with the path alone does
        // not pass. Changing to native separators keeps the length, so path.size() serves for both
        // forms.
        QVERIFY(lines[1].size() > path.size() + 2); // and the reason
        QCOMPARE(r.buttons, MessageButtons::Ok);
        QCOMPARE(r.icon, MessageIcon::None);
    });
    QVERIFY(!save(*form));
    QVERIFY(f.host.verifyDone());
    // Holds for all three rows: after Save As the caption has moved to the failed path, and after
    // Save it was there already.
    QCOMPARE(form->Caption(), path);
}

// A character Shift_JIS cannot hold is never dropped: the write fails and
// the file keeps its bytes.
void TestScriptFiles::saveOfAnUnencodableCharacterLeavesTheFile() {
    QuillFixture f;
    QVERIFY(f.docs.writeBytes("sjis.js", kShiftJisScript));
    auto form = f.start();
    f.host.expectFile(f.docs.path("sjis.js"));
    form->FileOpen();
    // The emoji is inserted into a document that was read as Shift_JIS, which has no code for it.
    form->RichTextBox1->setSelText(QStringLiteral("😀"));
    f.host.expectMessage(MessageAnswer::Ok, [](const MessageRequest &r) {
        // Only the start is compared, since the path and the reason follow it.
        QVERIFY(r.text.startsWith(QStringLiteral("ファイルの書き込みに失敗しました！")));
    });
    QVERIFY(!form->FileSave());
    QVERIFY(f.host.verifyDone());
    // Unchanged bytes also show that the file was not emptied before the text turned out to be
    // unencodable.
    QCOMPARE(f.docs.readBytes("sjis.js"), kShiftJisScript);
}

QTEST_MAIN(TestScriptFiles)
#include "tst_script_files.moc"
