// The document writer beside the GUI thread: the file ends with the newest
// text, waiting snapshots coalesce, a reader never sees a torn file, failures
// and refusals come back as results on the GUI thread, and nothing handed
// over is lost when the writer ends.
#include "editing/files/background_writer.h"
#include "support/temp_folders.h"

#include <QSignalSpy>
#include <QThread>
#include <QtTest>

#include <atomic>
#include <thread>

using namespace editing;

namespace {

// The serial only matters to tests that follow which snapshot won; the others leave it at 0. The
// encoding keeps its default unless a test sets it on the returned value.
DocumentSnapshot snapshot(const QString &path, const QString &text, quint64 serial = 0) {
    DocumentSnapshot s;
    s.path = path;
    s.text = text;
    s.serial = serial;
    return s;
}

} // namespace

// The tests hand over snapshots with submit and usually call finish before looking at anything.
// When finish returns, the writes are done and their results have already been delivered through
// written, so files and results can be compared at once.
class TestBackgroundWriter : public QObject {
    Q_OBJECT
private slots:
    void writesInTheDocumentEncoding_data();
    void writesInTheDocumentEncoding();
    void waitingSnapshotsCoalesceToTheNewest();
    void resultsNotTakenCoalesceToTheNewest();
    void readerNeverSeesATornFile();
    void failuresComeBackAsResults();
    void guardRunsAroundEveryWrite();
    void resultsArriveOnTheOwnersThread();
    void endingWritesWhatWasHandedOver();
};

void TestBackgroundWriter::writesInTheDocumentEncoding_data() {
    QTest::addColumn<QByteArray>("encoding");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QByteArray>("bytes");
    // The text holds a bare line feed, but the expected bytes have CR LF, so the writer converts
    // line ends as well as characters.
    QTest::newRow("UTF-8, CR LF") << QByteArray("UTF-8") << QStringLiteral("日本\n語") << true
                                  << QByteArray("\xE6\x97\xA5\xE6\x9C\xAC\r\n\xE8\xAA\x9E");
    QTest::newRow("Shift_JIS") << QByteArray("CP932") << QStringLiteral("日本") << true
                               << QByteArray("\x93\xFA\x96\x7B");
    // A character the encoding cannot hold fails the write; the file stays.
    QTest::newRow("not in Shift_JIS")
        << QByteArray("CP932") << QStringLiteral("日😀") << false << QByteArray("old");
}

void TestBackgroundWriter::writesInTheDocumentEncoding() {
    QFETCH(QByteArray, encoding);
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(QByteArray, bytes);
    TempDocumentFolder docs;
    // The file starts out as "old", so a failed write can be told from one that emptied or cut the
    // file.
    QVERIFY(docs.writeBytes(QStringLiteral("a.html"), "old"));
    BackgroundWriter writer;
    QSignalSpy written(&writer, &BackgroundWriter::written);
    DocumentSnapshot s = snapshot(docs.path(QStringLiteral("a.html")), text);
    s.encoding.name = encoding;
    writer.submit(s);
    writer.finish();
    QCOMPARE(written.count(), 1);
    const auto result = written.first().first().value<SnapshotWritten>();
    QCOMPARE(result.result.ok, ok);
    // The error text must be empty exactly when the write succeeded. The result carries the
    // encoded bytes on success and nothing on failure.
    QCOMPARE(result.result.error.isEmpty(), ok);
    QCOMPARE(result.bytes, ok ? bytes : QByteArray());
    QCOMPARE(docs.readBytes(QStringLiteral("a.html")), bytes);
}

void TestBackgroundWriter::waitingSnapshotsCoalesceToTheNewest() {
    TempDocumentFolder docs;
    const QString path = docs.path(QStringLiteral("a.html"));
    // The first write is held up; everything handed over meanwhile waits.
    std::atomic<bool> release{false};
    // The guard receives the path and a function that does the write. It runs on the writer's
    // thread, so looping here holds that thread up, and the flag is atomic because the test's
    // thread sets it.
    BackgroundWriter writer([&](const QString &, const auto &write) {
        while (!release)
            QThread::msleep(1);
        return write();
    });
    QList<quint64> serials;
    connect(&writer, &BackgroundWriter::written, this,
            [&](const SnapshotWritten &w) { serials << w.snapshot.serial; });
    for (quint64 i = 1; i <= 50; ++i)
        writer.submit(snapshot(path, QString::number(i), i));
    QVERIFY(writer.busy());
    // The flag has to be set before finish, which waits for the held write and would otherwise
    // never return.
    release = true;
    writer.finish();
    QVERIFY(!writer.busy());
    // If the writer picked up an early snapshot, say 1, that is the first write and 50 is the
    // second, with everything between replaced. If it started only after the last submit, 50 is
    // the sole write. Both cases are allowed, so the limit is two.
    QVERIFY2(serials.size() <= 2, qPrintable(QString::number(serials.size())));
    QCOMPARE(serials.last(), quint64(50));
    QCOMPARE(docs.readBytes(QStringLiteral("a.html")), QByteArray("50"));
}

void TestBackgroundWriter::resultsNotTakenCoalesceToTheNewest() {
    // The owner is busy while the writer writes one snapshot after another:
    // the results wait for it as one, without the text they came from; a
    // question about a change made elsewhere is never folded into a later result.
    TempDocumentFolder docs;
    const QString path = docs.path(QStringLiteral("a.html"));
    std::atomic<int> writes{0};
    BackgroundWriter writer([&writes](const QString &, const auto &write) {
        // Only the second write is refused, as if the file had been changed by someone else. The
        // count is atomic because the guard runs on the writer's thread.
        if (++writes == 2) {
            WriteResult refused;
            refused.changedElsewhere = true;
            return refused;
        }
        return write();
    });
    QList<SnapshotWritten> results;
    connect(&writer, &BackgroundWriter::written, this,
            [&](const SnapshotWritten &w) { results << w; });
    for (quint64 i = 1; i <= 6; ++i) {
        writer.submit(snapshot(path, QString::number(i), i));
        // Sleeping does not run the event loop, so each write ends while its result still waits to
        // be delivered. Waiting for busy to clear also stops the snapshots themselves from
        // coalescing, which gives six separate writes.
        while (writer.busy())
            QThread::msleep(1);
    }
    writer.finish();
    // Six writes leave two results. Result 1 gives way to the refused 2, which is kept because it
    // asks a question, and 3 to 5 are folded into 6.
    QCOMPARE(results.size(), 2);
    QVERIFY(results.at(0).result.changedElsewhere);
    QCOMPARE(results.at(1).snapshot.serial, quint64(6));
    QCOMPARE(results.at(1).bytes, QByteArray("6"));
    QVERIFY(results.at(1).snapshot.text.isNull());
    QCOMPARE(docs.readBytes(QStringLiteral("a.html")), QByteArray("6"));
}

void TestBackgroundWriter::readerNeverSeesATornFile() {
    TempDocumentFolder docs;
    const QString path = docs.path(QStringLiteral("big.html"));
    const int size = 2 * 1024 * 1024;
    QVERIFY(docs.writeBytes(QStringLiteral("big.html"), QByteArray(size, 'a')));
    std::atomic<bool> stop{false};
    std::atomic<int> torn{0};
    std::atomic<int> reads{0};
    std::thread reader([&] {
        while (!stop) {
            QFile f(path);
            if (!f.open(QIODevice::ReadOnly))
                continue;
            const QByteArray bytes = f.readAll();
            ++reads;
            // A whole file has the full size and a single letter throughout; a mix of a and b
            // would mean old and new content were read together. The size is tested first, so
            // at(0) is not reached for an empty read.
            if (bytes.size() != size || bytes.count(bytes.at(0)) != size)
                ++torn;
        }
    });
    BackgroundWriter writer;
    for (int i = 0; i < 20; ++i) {
        // The file begins as all a, and even rounds write b while odd ones write a, so every round
        // replaces the entire content with the other letter.
        writer.submit(snapshot(path, QString(size, QLatin1Char(i % 2 ? 'a' : 'b'))));
        // Without finish in the loop, waiting snapshots would coalesce and the reader would meet
        // fewer than 20 replacements.
        writer.finish();
    }
    stop = true;
    reader.join();
    // With no successful read the count of torn files would be 0 without proving anything.
    QVERIFY(reads > 0);
    QCOMPARE(torn.load(), 0);
}

void TestBackgroundWriter::failuresComeBackAsResults() {
    TempDocumentFolder docs;
    BackgroundWriter writer;
    QSignalSpy written(&writer, &BackgroundWriter::written);
    writer.submit(snapshot(docs.path(QStringLiteral("missing/a.html")), QStringLiteral("x")));
    writer.finish();
    QCOMPARE(written.count(), 1);
    const auto result = written.first().first().value<SnapshotWritten>();
    QVERIFY(!result.result.ok);
    QVERIFY(!result.result.error.isEmpty());
    QVERIFY(result.bytes.isNull());
    // The writer must report the missing folder, not create it to make the write succeed.
    QVERIFY(!QFileInfo::exists(docs.path(QStringLiteral("missing"))));
}

void TestBackgroundWriter::guardRunsAroundEveryWrite() {
    TempDocumentFolder docs;
    QVERIFY(docs.writeBytes(QStringLiteral("a.html"), "old"));
    const QString path = docs.path(QStringLiteral("a.html"));
    QStringList checked;
    // The guard reads this flag and appends to the list on the writer's thread. The test touches
    // them only before a submit or after finish, when no write is running, so they need no lock.
    bool refuse = true;
    BackgroundWriter writer([&](const QString &p, const auto &write) {
        checked << p;
        if (!refuse)
            return write();
        WriteResult refused;
        refused.error = QStringLiteral("refused");
        return refused;
    });
    QSignalSpy written(&writer, &BackgroundWriter::written);
    writer.submit(snapshot(path, QStringLiteral("new")));
    writer.finish();
    QCOMPARE(docs.readBytes(QStringLiteral("a.html")), QByteArray("old"));
    QCOMPARE(written.last().first().value<SnapshotWritten>().result.error,
             QStringLiteral("refused"));
    refuse = false;
    writer.submit(snapshot(path, QStringLiteral("new")));
    writer.finish();
    QCOMPARE(docs.readBytes(QStringLiteral("a.html")), QByteArray("new"));
    // The path appears twice because the guard is asked for each write, including the one it
    // refused.
    QCOMPARE(checked, (QStringList{path, path}));
}

void TestBackgroundWriter::resultsArriveOnTheOwnersThread() {
    TempDocumentFolder docs;
    BackgroundWriter writer;
    QThread *seenOn = nullptr;
    connect(&writer, &BackgroundWriter::written, this,
            [&](const SnapshotWritten &) { seenOn = QThread::currentThread(); });
    QSignalSpy written(&writer, &BackgroundWriter::written);
    writer.submit(snapshot(docs.path(QStringLiteral("a.html")), QStringLiteral("x")));
    // Here the event loop run by wait delivers the result, for at most 5000 ms. The lambda was
    // connected before the spy, so seenOn is already set when the spy sees the signal.
    QVERIFY(written.wait(5000)); // by the event loop, without finish()
    QCOMPARE(seenOn, QThread::currentThread());
    QCOMPARE(written.count(), 1);
}

void TestBackgroundWriter::endingWritesWhatWasHandedOver() {
    TempDocumentFolder docs;
    {
        // The pause of 100 ms makes it likely that b is still waiting when the block ends and the
        // writer is destroyed. The two paths differ, so b cannot replace a, and the destructor has
        // to see both written.
        BackgroundWriter writer([](const QString &, const auto &write) {
            QThread::msleep(100);
            return write();
        });
        writer.submit(snapshot(docs.path(QStringLiteral("a.html")), QStringLiteral("a")));
        writer.submit(snapshot(docs.path(QStringLiteral("b.html")), QStringLiteral("b")));
    }
    QCOMPARE(docs.readBytes(QStringLiteral("a.html")), QByteArray("a"));
    QCOMPARE(docs.readBytes(QStringLiteral("b.html")), QByteArray("b"));
}

// No widgets are used, so a core application with its event loop is enough.
QTEST_GUILESS_MAIN(TestBackgroundWriter)
#include "tst_background_writer.moc"
