// What the preview's file handler serves: regular files only, never a
// folder, device, pipe or a file of the kernel's own file systems.
#include "page_editor/preview/preview_guard.h"
#include "support/temp_folders.h"

#include <QFile>
#include <QtTest>

#include <memory>
#include <sys/stat.h>
#include <unistd.h>

class TestPreviewGuard : public QObject {
    Q_OBJECT
private slots:
    void servesOnlyRegularFiles_data();
    void servesOnlyRegularFiles();
    void servesLargeFileWhole();
};

void TestPreviewGuard::servesOnlyRegularFiles_data() {
    QTest::addColumn<QString>("name"); // in the document folder, or an absolute path
    QTest::addColumn<bool>("served");
    QTest::newRow("page") << "page.html" << true;
    QTest::newRow("empty file") << "empty.txt" << true;
    QTest::newRow("link to the page") << "link.html" << true;
    QTest::newRow("missing file") << "missing.html" << false;
    QTest::newRow("folder") << "sub" << false;
    QTest::newRow("link to a folder") << "folder-link" << false;
    QTest::newRow("named pipe") << "pipe" << false;
    QTest::newRow("root folder") << "/" << false;
    QTest::newRow("device") << "/dev/null" << false;
    QTest::newRow("process environment") << "/proc/self/environ" << false;
    QTest::newRow("process memory map") << "/proc/self/maps" << false;
    QTest::newRow("kernel setting") << "/proc/sys/kernel/hostname" << false;
    QTest::newRow("system device file") << "/sys/kernel/uevent_seqnum" << false;
}

void TestPreviewGuard::servesOnlyRegularFiles() {
    QFETCH(QString, name);
    QFETCH(bool, served);
    TempDocumentFolder docs;
    QVERIFY(docs.writeBytes(QStringLiteral("page.html"), "<p>page</p>"));
    QVERIFY(docs.writeBytes(QStringLiteral("empty.txt"), ""));
    QVERIFY(docs.writeBytes(QStringLiteral("sub/inner.html"), "<p>inner</p>"));
    QVERIFY(QFile::link(docs.path(QStringLiteral("page.html")),
                        docs.path(QStringLiteral("link.html"))));
    QVERIFY(
        QFile::link(docs.path(QStringLiteral("sub")), docs.path(QStringLiteral("folder-link"))));
    QCOMPARE(::mkfifo(QFile::encodeName(docs.path(QStringLiteral("pipe"))).constData(), 0600), 0);
    const QString path = name.startsWith(u'/') ? name : docs.path(name);
    if (name.startsWith(u'/') && !QFile::exists(path))
        QSKIP("not on this system");

    QCOMPARE(page_editor::isServableFile(path), served);
    QObject owner;
    // A pipe without a writer must not hold the opening up.
    std::unique_ptr<QIODevice> file(page_editor::openServedFile(path, &owner));
    QCOMPARE(bool(file), served);
    if (file) {
        QCOMPARE(file->parent(), &owner);
        QCOMPARE(file->readAll(), docs.readBytes(name));
    }
}

void TestPreviewGuard::servesLargeFileWhole() {
    TempDocumentFolder docs;
    QByteArray bytes(8 * 1024 * 1024, 'x');
    bytes.replace(0, 6, "<html>");
    QVERIFY(docs.writeBytes(QStringLiteral("large.html"), bytes));
    QObject owner;
    std::unique_ptr<QIODevice> file(
        page_editor::openServedFile(docs.path(QStringLiteral("large.html")), &owner));
    QVERIFY(file);
    QVERIFY(!file->isSequential()); // the engine reads it in pieces, and may seek
    QCOMPARE(file->size(), qint64(bytes.size()));
    QCOMPARE(file->readAll(), bytes);
}

QTEST_GUILESS_MAIN(TestPreviewGuard)
#include "tst_preview_guard.moc"
