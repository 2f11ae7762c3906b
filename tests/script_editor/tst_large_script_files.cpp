// Quillbeck and files too large to hold or large enough to wait for.
#include "editing/text/file_loading.h"
#include "quill_test_support.h"

#include <QDialog>
#include <QPushButton>
#include <QTest>

// Opens one file beyond the size limit and starts the program on a font file big enough to need a
// progress bar. Both tests queue their dialog answers in the fixture's host before the step that
// asks for them, then call verifyDone and look at what the window kept.
class TestLargeScriptFiles : public QObject {
    Q_OBJECT

private slots:
    void scriptTooLargeIsRefusedWithItsReason();
    void largeFontFileCanBeCancelledBeforeTheWindowShows();
};

void TestLargeScriptFiles::scriptTooLargeIsRefusedWithItsReason() {
    QuillFixture f;
    QVERIFY(f.docs.writeBytes("a.js", "alert(1);"));
    auto form = f.start();
    f.host.expectFile(f.docs.path("a.js"));
    trigger(*form, "FileOpen");
    {
        QFile huge(f.docs.path("huge.js"));
        // 300 << 20 is 314,572,800 bytes, the 300 MB of the message. resize sets the length
        // without writing that much data, and the block closes the file before it is opened.
        QVERIFY(huge.open(QIODevice::WriteOnly) && huge.resize(qint64(300) << 20));
    }
    f.host.expectFile(f.docs.path("huge.js"));
    f.host.expectMessage(editing::MessageAnswer::Ok, [](const editing::MessageRequest &r) {
        QCOMPARE(r.text, QStringLiteral("ファイルが大きすぎるため開けません（300 MB）。開けるのは "
                                        "256 MB までのファイルです。"));
    });
    trigger(*form, "FileOpen");
    QVERIFY(f.host.verifyDone());
    // A refused file leaves the earlier document and its path in place.
    QCOMPARE(form->Caption(), f.docs.path("a.js"));
    QCOMPARE(form->RichTextBox1->Text(), QStringLiteral("alert(1);"));
}

// A font file that large would keep the window from showing: it is read
// behind a progress bar whose Cancel leaves the designed font.
void TestLargeScriptFiles::largeFontFileCanBeCancelledBeforeTheWindowShows() {
    QuillFixture f;
    {
        QFile font(f.fontFile());
        QVERIFY(font.open(QIODevice::WriteOnly));
        font.write("{\\rtf1\\ansi{\\fonttbl{\\f0 Courier New;}}\\f0\\fs40 ");
        const QByteArray line = QByteArrayLiteral("var text = 1;\\par\r\n");
        // Stops once the lines alone exceed the threshold; the header is not counted, so the file
        // is certainly larger.
        for (qint64 written = 0; written <= editing::kProgressFileSize; written += line.size())
            font.write(line);
        font.write("}");
    }
    // Queued before start(), since the font file is read while the window is being constructed.
    f.host.expectForm(QStringLiteral("LoadProgress"), [](QDialog &progress) {
        auto *cancel = progress.findChild<QPushButton *>();
        if (!cancel)
            return int(QDialog::Accepted);
        QTest::mouseClick(cancel, Qt::LeftButton);
        return progress.result();
    });
    auto form = f.start();
    QVERIFY(f.host.verifyDone());
    QVERIFY(form->RichTextBox1->Text().size() < 1000);
    form->RichTextBox1->setSelStart(0);
    form->RichTextBox1->setSelLength(1);
    // RTF gives font sizes in half points, so \fs40 is 20 points. Any other size shows that the
    // cancelled file's font was not applied.
    QVERIFY(form->RichTextBox1->SelFontSize() != std::optional<double>(20));
}

QTEST_MAIN(TestLargeScriptFiles)
#include "tst_large_script_files.moc"
