// Opening files too large to hold, and large ones read with a progress bar.
#include "editing/text/file_loading.h"
#include "page_fixture.h"

#include <QDialog>
#include <QProgressBar>
#include <QPushButton>

using editing::MessageAnswer;

// Drives the FileOpen command over files above two size limits and checks what the page holds
// afterwards. Each test opens a.html first, so that a refused or cancelled open has an earlier
// document whose path and text must still be there. The file choice, message and progress dialog
// are queued on the host before the command is triggered, because they are needed while it runs;
// verifyDone() is checked after it.
class TestLargeFiles : public QObject {
    Q_OBJECT

private slots:
    void fileTooLargeIsRefusedWithItsReason();
    void largeFileLoadsBehindProgress_data();
    void largeFileLoadsBehindProgress();
};

void TestLargeFiles::fileTooLargeIsRefusedWithItsReason() {
    PageFixture f;
    f.start();
    f.openDocument(QStringLiteral("a.html"), "a");
    const QString huge = f.docs.path(QStringLiteral("huge.html"));
    {
        QFile file(huge);
        // Resizing sets the length without writing any content, and the inner block closes the
        // file before it is opened as a document. One byte over 256 MB is expected to read as 257
        // MB, so the message rounds up.
        QVERIFY(file.open(QIODevice::WriteOnly) && file.resize(editing::kMaxDocumentSize + 1));
    }
    f.host.expectFile(huge);
    f.host.expectMessage(MessageAnswer::Ok, [](const editing::MessageRequest &r) {
        QCOMPARE(r.text, QStringLiteral("ファイルが大きすぎるため開けません（257 MB）。開けるのは "
                                        "256 MB までのファイルです。"));
    });
    f.trigger("FileOpen");
    QVERIFY(f.host.verifyDone());
    QCOMPARE(f.form->documentPath(), f.docs.path(QStringLiteral("a.html")));
    QCOMPARE(f.box().Text(), QStringLiteral("a"));
    QCOMPARE(f.browser().navigations.size(), 1);
}

void TestLargeFiles::largeFileLoadsBehindProgress_data() {
    QTest::addColumn<QString>("cancel"); // when Cancel is clicked, if at all
    QTest::newRow("waited for") << "";
    QTest::newRow("cancelled while reading") << "reading";
    QTest::newRow("cancelled while filling the document") << "filling";
}

// Over 50 MB the file is read beside the GUI thread while a progress bar
// shows; Cancel leaves the page open before, and says nothing.
void TestLargeFiles::largeFileLoadsBehindProgress() {
    QFETCH(QString, cancel);
    PageFixture f;
    f.start();
    f.openDocument(QStringLiteral("a.html"), "a");
    const QByteArray line =
        QByteArrayLiteral("<p>大きなページの一行です。A line of a large page.</p>\r\n");
    QByteArray page;
    page.reserve(editing::kProgressFileSize + line.size());
    // Stops at the first size above the limit, so the page overshoots it by at most one line,
    // which the reserve allows for.
    while (page.size() <= editing::kProgressFileSize)
        page += line;
    QVERIFY(f.docs.writeBytes(QStringLiteral("large.html"), page));
    f.host.expectFile(f.docs.path(QStringLiteral("large.html")));
    f.host.expectForm(QStringLiteral("LoadProgress"), [cancel](QDialog &progress) {
        const auto *button = progress.findChild<QPushButton *>();
        if (!button || button->text() != QStringLiteral("キャンセル"))
            return -1;
        const auto *bar = progress.findChild<QProgressBar *>();
        // For "filling" the click waits until the bar has a range and some progress; for "reading"
        // it comes at once.
        if (cancel == QLatin1String("filling") &&
            !QTest::qWaitFor([&] { return bar->maximum() > 0 && bar->value() > 0; }, 120000))
            return -1;
        if (!cancel.isEmpty()) {
            QTest::mouseClick(const_cast<QPushButton *>(button), Qt::LeftButton);
            return progress.result();
        }
        // It closes itself once the file is read.
        if (!QTest::qWaitFor([&] { return !progress.isVisible(); }, 120000))
            return -1;
        return progress.result();
    });
    f.trigger("FileOpen");
    QVERIFY(f.host.verifyDone());
    if (!cancel.isEmpty()) {
        QCOMPARE(f.form->documentPath(), f.docs.path(QStringLiteral("a.html")));
        QCOMPARE(f.box().Text(), QStringLiteral("a"));
    } else {
        QCOMPARE(f.form->documentPath(), f.docs.path(QStringLiteral("large.html")));
        // Each line is 44 UTF-16 units with its CR LF, and the box counts that pair as one, which
        // leaves 43 per line.
        QCOMPARE(f.box().Text().size(), page.count('\n') * (QString::fromUtf8(line).size() - 1));
        QCOMPARE(f.box().Text().left(6), QStringLiteral("<p>大きな"));
    }
}

QTEST_MAIN(TestLargeFiles)
#include "tst_large_files.moc"
