// The file layer keeps the user's files whole: each line keeps its end, a
// file changed elsewhere is told apart from our own writes, a write killed at
// any instant leaves a complete file (or the backup of one), our left-behind
// temporary files go, and recovery files belong to one running copy only.
#include "editing/disk/disk_state.h"
#include "editing/disk/stale_temporaries.h"
#include "editing/disk/state_folder.h"
#include "editing/disk/write_backups.h"
#include "editing/files/text_codec.h"
#include "editing/session/recovery_offer.h"
#include "editing/text/rich_text_box.h"
#include "support/scripted_dialog_host.h"
#include "support/short_recovery_delay.h"
#include "support/temp_folders.h"
#include "support/temp_settings.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QtTest>

#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace editing;

namespace {

// A file that can't be opened gives empty bytes, so the caller has to check for that.
QByteArray fixtureBytes(const QString &name) {
    QFile f(QFINDTESTDATA("data/text/" + name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Lists plain files as well as hidden ones, without folders, sorted by name; the expected lists in
// the tests are written in that order.
QStringList hiddenEntries(const QString &folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

void setAge(const QString &path, int seconds) {
    // Access and modification time are both set, with the fraction of a second at zero. An age of
    // 0 means the current second.
    const timespec times[2] = {{::time(nullptr) - seconds, 0}, {::time(nullptr) - seconds, 0}};
    ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0);
}

// A text control with a page of these bytes loaded; saved() writes it and
// reads back what it wrote.
struct LoadedPage {
    TempDocumentFolder docs;
    RichTextBox box;
    bool load(const QByteArray &bytes) {
        // Loading counts as done only if the file was written and the control read it.
        return docs.writeBytes("page.html", bytes) && box.LoadFile(docs.path("page.html"));
    }
    QByteArray saved() {
        // A failed save gives text that no case expects. Empty bytes would not do, because one
        // case expects an empty file.
        return box.SaveFile(docs.path("page.html")) ? docs.readBytes("page.html")
                                                    : QByteArray("(not written)");
    }
};

// For tests in which recovered text is restored and no file may be opened. qFail is called
// directly because the QFAIL macro returns no value, which a lambda returning bool can't do.
RecoveryActions restoring(std::function<void(const RecoveredDocument &)> restore) {
    return {std::move(restore), [](const QString &) {
                QTest::qFail("a file opened", __FILE__, __LINE__);
                return false;
            }};
}

} // namespace

// Several tests fork a child that writes, locks or is killed, since a limit, a lock or a dead
// owner belongs to a process and can't be played out in the test's own.
class FileSafetyTest : public QObject {
    Q_OBJECT
private slots:
    void lineEndsRoundTrip_data();
    void lineEndsRoundTrip();
    void editedLinesKeepTheirEnds_data();
    void editedLinesKeepTheirEnds();
    void undoGivesBackLineEnds_data();
    void undoGivesBackLineEnds();
    void binaryFileKeepsItsBytesThroughTheTextControl();
    void tellsChangesOnDisk_data();
    void tellsChangesOnDisk();
    void killedWritesLeaveACompleteFile_data();
    void killedWritesLeaveACompleteFile();
    void failedInPlaceWriteRestoresOldBytes();
    void removesOnlyStaleTemporaries();
    void recoveryFileRoundTrip();
    void recoveryKeeperWritesAfterAChange();
    void runningCopiesKeepTheirRecoveryFiles();
    void interruptedWriteOfferedAtStart_data();
    void interruptedWriteOfferedAtStart();
};

// ---- line ends ------------------------------------------------------------------

void FileSafetyTest::lineEndsRoundTrip_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    // In the decoded text each line end is a single \n; which end it was is kept in the encoding,
    // and the test needs both to get the bytes back.
    QTest::newRow("CR LF with one LF")
        << QByteArray("mixed\r\nline\nends\r\n") << "mixed\nline\nends\n";
    QTest::newRow("CR, CR LF and LF") << QByteArray("one\rtwo\r\nthree\n") << "one\ntwo\nthree\n";
    QTest::newRow("no end on the last line") << QByteArray("a\nb\r\nc") << "a\nb\nc";
    // LF followed by CR is two breaks, not one, so "a\n\rb" has an empty line in the middle.
    QTest::newRow("lone CRs among LF") << QByteArray("a\n\rb\n\r\n\rc") << "a\n\nb\n\n\nc";
    // The first CR stands alone and the second belongs to the LF, which makes two breaks.
    QTest::newRow("CR before CR LF") << QByteArray("a\r\r\nb") << "a\n\nb";
    QTest::newRow("Unicode line and paragraph separators") << QByteArray("a\xE2\x80\xA8"
                                                                         "b\r\nc\xE2\x80\xA9")
                                                           << "a\nb\nc\n";
    QTest::newRow("only separators") << QByteArray("x\xE2\x80\xA8y") << "x\ny";
    // The length of 10 is given because the literal contains zero bytes, at which a plain string
    // would end. The literal is split after the escape so that the letter "a" isn't read as
    // another hex digit.
    QTest::newRow("UTF-16 with mixed ends") << QByteArray("\xFF\xFE"
                                                          "a\0\r\0b\0\n\0",
                                                          10)
                                            << "a\nb\n";
}

void FileSafetyTest::lineEndsRoundTrip() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    const DecodedText decoded = decodeText(bytes);
    QCOMPARE(decoded.text, text);
    // The encoding from the decoding is handed back unchanged, as it carries the ends of the
    // single lines.
    const EncodeResult back = encodeText(decoded.text, decoded.encoding);
    QVERIFY2(back.ok, qPrintable(back.error));
    QCOMPARE(back.bytes, bytes);
}

void FileSafetyTest::editedLinesKeepTheirEnds_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("removed");
    QTest::addColumn<QString>("inserted");
    QTest::addColumn<QByteArray>("saved");
    // As text this is a, break, b, break, c, break at positions 0 to 5. The break at 3 is the LF,
    // and the positions in the rows refer to this.
    const QByteArray mixed("a\r\nb\nc\r\n"); // main style CR LF
    QTest::newRow("character in the first line")
        << mixed << 0 << 0 << "X" << QByteArray("Xa\r\nb\nc\r\n");
    QTest::newRow("new line before the LF line takes CR LF") << mixed << 1 << 0 << "\n"
                                                             << QByteArray("a\r\n\r\nb\nc\r\n");
    // The break is typed between b and its LF: b gets the main style, and the LF stays at the end
    // of the now empty rest of the line.
    QTest::newRow("new line inside the LF line") << mixed << 3 << 0 << "\n"
                                                 << QByteArray("a\r\nb\r\n\nc\r\n");
    // The joined line ends where c ended, so it takes the CR LF and the LF is gone.
    QTest::newRow("joining the LF line with the next")
        << mixed << 3 << 1 << "" << QByteArray("a\r\nbc\r\n");
    // Here the break before b goes, so the joined line keeps the end that b had.
    QTest::newRow("removing the first break keeps the LF")
        << mixed << 1 << 1 << "" << QByteArray("ab\nc\r\n");
    // The LF was deleted together with b, and the break typed instead is a new one in the main
    // style.
    QTest::newRow("replacing the LF line") << mixed << 2 << 2 << "B\n"
                                           << QByteArray("a\r\nB\r\nc\r\n");
    // A file whose main style is LF can hold a CR of its own; typing elsewhere must not turn it
    // into an LF.
    QTest::newRow("lone CR in an LF file stays")
        << QByteArray("x\ry\nz\n") << 5 << 0 << "!" << QByteArray("x\ry\nz!\n");
    // A long line is held in pieces; the lines after it keep their own ends.
    const QByteArray longLine(10000, 'w');
    // The long line takes positions 0 to 9999 and its break 10000, so b is at 10001 and its LF at
    // 10002.
    const QByteArray withLong = longLine + "\r\nb\nc\r\n";
    QTest::newRow("new line after a long line") << withLong << 10002 << 0 << "\n"
                                                << QByteArray(longLine + "\r\nb\r\n\nc\r\n");
    QTest::newRow("joining the LF line after a long line")
        << withLong << 10002 << 1 << "" << QByteArray(longLine + "\r\nbc\r\n");
}

// Each case goes the whole way: bytes to a file, into the control, one edit, back to the file.
void FileSafetyTest::editedLinesKeepTheirEnds() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, position);
    QFETCH(int, removed);
    QFETCH(QString, inserted);
    QFETCH(QByteArray, saved);
    LoadedPage page;
    QVERIFY(page.load(bytes));
    page.box.setSelStart(position);
    page.box.setSelLength(removed);
    page.box.setSelText(inserted);
    QCOMPARE(page.saved(), saved);
}

// Undo and redo give each line back the end it had: after a whole-text
// replacement (with or without the encoding the new text was read in) and
// after edits that take line breaks away.
void FileSafetyTest::undoGivesBackLineEnds_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QByteArray>("edited");
    // Main style CR LF, then LF, CR, a line and a paragraph separator.
    const QByteArray mixed("a\r\nb\nc\rd\xE2\x80\xA8"
                           "e\xE2\x80\xA9"
                           "f\r\ng");
    // These bytes have an LF, a CR LF, a CR and another LF, so the new text brings exceptions of
    // its own as well.
    const QByteArray theirs("x\ny\r\nz\rw\n"); // main style LF
    const QByteArray longLine(6000, 'w');      // held in pieces
    QTest::newRow("whole text read with its encoding") << mixed << "reload" << theirs;
    QTest::newRow("whole text read, long lines")
        << QByteArray(longLine + "\r\n" + mixed + longLine) << "reload" << theirs;
    // The text is x, y, z and w on both sides and only the ends differ, so comparing texts would
    // find nothing to undo.
    QTest::newRow("whole text read, same text other ends")
        << QByteArray("x\r\ny\nz\r\nw\r\n") << "reload" << theirs;
    // Without an encoding for the new text its break takes the main style of the page, CR LF.
    QTest::newRow("whole text") << mixed << "whole" << QByteArray("x\r\ny");
    QTest::newRow("SelText over the LF and CR lines") << mixed << "seltext"
                                                      << QByteArray("a\r\nBd\xE2\x80\xA8"
                                                                    "e\xE2\x80\xA9"
                                                                    "f\r\ng");
    QTest::newRow("typed over everything") << mixed << "type" << QByteArray("q");
    QTest::newRow("Delete over everything") << mixed << "delete" << QByteArray();
    QTest::newRow("Backspace joining the CR line") << mixed << "backspace"
                                                   << QByteArray("a\r\nb\ncd\xE2\x80\xA8"
                                                                 "e\xE2\x80\xA9"
                                                                 "f\r\ng");
}

void FileSafetyTest::undoGivesBackLineEnds() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, edit);
    QFETCH(QByteArray, edited);
    LoadedPage page;
    QVERIFY(page.load(bytes));
    RichTextBox &box = page.box;
    const QString text = box.Text();
    if (edit == QLatin1String("reload")) {
        // Text and encoding come from the same bytes, so the ends of the new text go in together
        // with it.
        const DecodedText read = decodeText(edited); // the file as another program left it
        box.replaceAllText(read.text, read.encoding);
    } else if (edit == QLatin1String("whole")) {
        box.replaceAllText(QStringLiteral("x\ny"));
    } else if (edit == QLatin1String("seltext")) {
        // Positions 2 to 5 are b, its LF, c and its CR; "B" takes their place and d follows
        // directly.
        box.setSelStart(2);
        box.setSelLength(4);
        box.setSelText(QStringLiteral("B"));
    } else if (edit == QLatin1String("backspace")) {
        // The caret is in front of d at 6, so Backspace takes away the CR at 5.
        box.setSelStart(6);
        QTest::keyClick(&box, Qt::Key_Backspace);
    } else {
        box.selectAll();
        // Shared by "type" and "delete": with the whole text selected, Q replaces it by "q" and
        // Delete leaves nothing.
        QTest::keyClick(&box, edit == QLatin1String("type") ? Qt::Key_Q : Qt::Key_Delete);
    }
    QCOMPARE(page.saved(), edited);
    // A single undo has to bring back both text and ends, so the edit must be one step. The second
    // round shows that undoing and redoing don't wear the ends away.
    for (int round = 0; round < 2; ++round) {
        box.undo();
        QCOMPARE(box.Text(), text);
        QCOMPARE(page.saved(), bytes);
        box.redo();
        QCOMPARE(page.saved(), edited);
    }
}

// Binary files are kept, not refused: read as ISO-8859-1 every byte is one
// character, and the text control gives each back as it was.
void FileSafetyTest::binaryFileKeepsItsBytesThroughTheTextControl() {
    QByteArray bytes = fixtureBytes("binary.bin");
    QVERIFY(!bytes.isEmpty());
    for (int i = 0; i < 256; ++i) // every byte value, lone CRs among them
        bytes += char(i);
    // The length is given because of the zero byte inside. These runs of CR and LF would not
    // survive if the ends were evened out.
    bytes += QByteArray("\r\r\n\n\r\0\r", 7);
    TempDocumentFolder docs;
    QVERIFY(docs.writeBytes("data.bin", bytes));
    RichTextBox box;
    QVERIFY(box.LoadFile(docs.path("data.bin"), RichTextBox::rtfText));
    QVERIFY(box.SaveFile(docs.path("data.bin")));
    QCOMPARE(docs.readBytes("data.bin"), bytes);
}

// ---- changes on disk -------------------------------------------------------------

void FileSafetyTest::tellsChangesOnDisk_data() {
    QTest::addColumn<QString>("change");
    // Same and Changed are decided by the bytes; a new time or a new file with equal content is no
    // change.
    QTest::addColumn<DiskChange>("expected");
    QTest::newRow("nothing") << "none" << DiskChange::Same;
    QTest::newRow("touched only") << "touch" << DiskChange::Same;
    QTest::newRow("same bytes written anew") << "rename-same" << DiskChange::Same;
    // Neither the size nor the mere existence of the file gives this one away.
    QTest::newRow("other bytes of the same size") << "same-size" << DiskChange::Changed;
    QTest::newRow("a line appended") << "append" << DiskChange::Changed;
    QTest::newRow("deleted") << "delete" << DiskChange::Missing;
}

void FileSafetyTest::tellsChangesOnDisk() {
    QFETCH(QString, change);
    QFETCH(DiskChange, expected);
    TempDocumentFolder docs;
    const QString path = docs.path("page.html");
    const WriteResult w = writeFileBytes(path, "<p>one</p>\n");
    QVERIFY(w.ok && w.disk.known);
    // Reading the file must give the same state as the write reported, or the program would take
    // its own write for someone else's.
    QCOMPARE(readFileBytes(path).disk, w.disk);
    if (change == "touch") {
        // Moves the time 100 seconds back, so it differs from the remembered one while the bytes
        // are equal.
        setAge(path, 100);
    } else if (change == "rename-same") {
        QVERIFY(docs.writeBytes("other", "<p>one</p>\n"));
        // The path now names another file on disk with the same content.
        QVERIFY(QFile::remove(path) && QFile::rename(docs.path("other"), path));
    } else if (change == "same-size") {
        // Both versions are 11 bytes long. Setting the time as well keeps two writes in quick
        // succession from ending up with the same time.
        QVERIFY(docs.writeBytes("page.html", "<p>two</p>\n"));
        setAge(path, 0);
    } else if (change == "append") {
        QFile f(path);
        QVERIFY(f.open(QIODevice::Append) && f.write("<p>x</p>\n") > 0);
    } else if (change == "delete") {
        QVERIFY(QFile::remove(path));
    }
    DiskState current;
    QCOMPARE(compareWithDisk(path, w.disk, &current), expected);
    // A missing file is not a changed one: changedOnDisk says true for Changed alone.
    QCOMPARE(changedOnDisk(path, w.disk), expected == DiskChange::Changed);
    if (change == "touch") // the new time is remembered, so the next look is cheap
        QVERIFY(current.known && current.mtimeNs != w.disk.mtimeNs);
}

// ---- torn writes -------------------------------------------------------------------

void FileSafetyTest::killedWritesLeaveACompleteFile_data() {
    QTest::addColumn<bool>("hardLinked");
    // The second link decides the way of writing. Replacing by rename would leave the other name
    // on the old content, so a file with two names is written in place.
    QTest::newRow("replaced by rename") << false;
    QTest::newRow("written in place") << true;
}

// A child writes two versions in turn and is killed at random instants; the
// file is then one of the two, or (in place) the backup of the interrupted
// write holds the complete version it replaced.
void FileSafetyTest::killedWritesLeaveACompleteFile() {
    QFETCH(bool, hardLinked);
    // Backups go into the state folder; this sets up a temporary one for the test.
    TempSettingsFolder state;
    TempDocumentFolder docs;
    // The versions differ in length and in every letter, so a mixture or a cut-off file equals
    // neither. They are megabytes long to give the kill a fair chance of hitting a write.
    const QByteArray a(3 * 1024 * 1024, 'a');
    QByteArray b(2 * 1024 * 1024 + 17, 'b');
    b[0] = 'B';
    const QString path = docs.path("page.html");
    QVERIFY(writeFileBytes(path, a));
    if (hardLinked)
        QCOMPARE(::link(QFile::encodeName(path).constData(),
                        QFile::encodeName(docs.path("link.html")).constData()),
                 0);
    // Just reported at the end and not checked, since where the random kills fall is a matter of
    // chance.
    int interrupted = 0;
    for (int round = 0; round < 25; ++round) {
        const pid_t child = ::fork();
        if (child == 0) {
            // The loop has no end; only the kill stops the child, so it never runs on into the
            // test code. Even turns write b and odd ones a, starting from a file that holds a.
            for (int i = 0;; ++i)
                writeFileBytes(path, i % 2 ? a : b, Durability::Cached);
        }
        QVERIFY(child > 0);
        ::usleep(useconds_t(QRandomGenerator::global()->bounded(1000, 30000)));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        // A backup left by a kill just before or after the overwrite is
        // harmless; one left by a kill during it holds the replaced version.
        QList<InterruptedWrite> writes;
        // The child is dead and waited for, so its backups are found under the owners that no
        // longer run.
        for (const QString &owner : deadOwners())
            writes += interruptedWrites(owner);
        // The child does one write at a time, and each round clears what it finds, so there can't
        // be two.
        QVERIFY(writes.size() <= 1);
        const QByteArray now = docs.readBytes("page.html");
        if (now != a && now != b) {
            // A rename swaps the whole file at once, so a torn file is accepted only where the
            // write goes in place.
            QVERIFY2(hardLinked, "a file replaced by rename was torn");
            QCOMPARE(writes.size(), 1);
            QCOMPARE(writes.first().target, path);
            QVERIFY(writes.first().oldBytes == a || writes.first().oldBytes == b);
            // The page is made complete again, so the next round starts from one of the two
            // versions.
            QVERIFY(writeFileBytes(path, writes.first().oldBytes));
            ++interrupted;
        }
        // Left in place, this backup would be counted in the next round too.
        for (const InterruptedWrite &w : writes)
            QVERIFY(QFile::remove(w.backupFile));
    }
    // Both names must still show the same content, which fails if a write had put a new file under
    // one of them.
    if (hardLinked)
        QCOMPARE(docs.readBytes("link.html"), docs.readBytes("page.html"));
    qInfo("%d of 25 kills fell inside an in-place write", interrupted);
    // What the kills left beside the page goes at the next write there.
    QTest::qWait(2100);
    // The wait above lets the youngest leftovers grow old enough, as fresh temporaries are left
    // alone.
    removeStaleTemporariesNow(QFile::encodeName(docs.path()));
    QCOMPARE(hiddenEntries(docs.path()),
             hardLinked ? QStringList({"link.html", "page.html"}) : QStringList{"page.html"});
}

void FileSafetyTest::failedInPlaceWriteRestoresOldBytes() {
    TempSettingsFolder state;
    TempDocumentFolder docs;
    QVERIFY(docs.writeBytes("page.html", "old content\n"));
    // The second name makes the write go in place, the one way in which the old bytes are at risk.
    QCOMPARE(::link(QFile::encodeName(docs.path("page.html")).constData(),
                    QFile::encodeName(docs.path("link.html")).constData()),
             0);
    // A file size limit makes the write fail half-way.
    const pid_t child = ::fork();
    // The limit would hit the whole test process, so a child takes it on. It also ignores the
    // signal for going over the limit, which makes the write fail with an error instead of ending
    // the process.
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        // The old content is 12 bytes, so its backup fits under 1000; the new 2000 bytes stop
        // half-way.
        const rlimit limit{1000, RLIM_INFINITY}; // room for the backup, not for the new bytes
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const WriteResult r = writeFileBytes(docs.path("page.html"), QByteArray(2000, 'n'));
        ::_exit(!r.ok && r.error == QStringLiteral("ファイルが大きすぎます") ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // The child reports through its exit code: 0 says that the write failed and gave the expected
    // message.
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 0);
    QCOMPARE(docs.readBytes("page.html"), QByteArray("old content\n"));
    // Once the old bytes are back in the file, their backup has done its work and goes.
    QVERIFY(hiddenEntries(stateFolder(QStringLiteral("backups"))).isEmpty());
}

void FileSafetyTest::removesOnlyStaleTemporaries() {
    TempDocumentFolder docs;
    // Two of the six files below must go: the old one of this page and the old one of notes.txt,
    // as leftovers are cleared for the folder and not just for the page being written. The others
    // stay because one is held, one is fresh, one has capitals in its random part and one lacks
    // the leading dot.
    QVERIFY(docs.writeBytes("page.html", "x"));
    for (const char *name :
         {".page.html.abcd1234.tmp", ".page.html.held0000.tmp", ".page.html.fresh000.tmp",
          ".page.html.ABCD1234.tmp", "page.html.tmp", ".notes.txt.zzzz9999.tmp"})
        QVERIFY(docs.writeBytes(name, "left"));
    // The fresh one is missing from this list on purpose, so it keeps its current time.
    for (const char *name : {".page.html.abcd1234.tmp", ".page.html.held0000.tmp",
                             ".page.html.ABCD1234.tmp", "page.html.tmp", ".notes.txt.zzzz9999.tmp"})
        setAge(docs.path(name), 60);
    // Another running write holds this one.
    int ready[2];
    // The pipe tells the test when the hold is in place; without it the write below could come
    // first and remove the file.
    QCOMPARE(::pipe(ready), 0);
    const pid_t holder = ::fork();
    if (holder == 0) {
        // The descriptor stays open until the child is killed, and the hold lasts as long as that.
        const int fd =
            ::open(QFile::encodeName(docs.path(".page.html.held0000.tmp")).constData(), O_RDONLY);
        holdTemporary(fd);
        [[maybe_unused]] const ssize_t n = ::write(ready[1], "x", 1);
        ::pause();
        ::_exit(0);
    }
    char c;
    // Blocks until the child has written its byte.
    QCOMPARE(::read(ready[0], &c, 1), ssize_t(1));
    // An ordinary write in the folder is what clears the old temporaries.
    QVERIFY(writeFileBytes(docs.path("page.html"), "new"));
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    QCOMPARE(hiddenEntries(docs.path()),
             (QStringList{".page.html.ABCD1234.tmp", ".page.html.fresh000.tmp",
                          ".page.html.held0000.tmp", "page.html", "page.html.tmp"}));
}

// ---- recovery ------------------------------------------------------------------------

void FileSafetyTest::recoveryFileRoundTrip() {
    RecoveredDocument d;
    // The path contains a line break and Japanese letters. The break would end a "path=" line too
    // early if it were written as it is.
    d.path = QStringLiteral("/tmp/ページ\n.html");
    d.text = QStringLiteral("一行目\n\n三行目");
    d.encoding.name = "CP932";
    d.encoding.bom = false;
    d.encoding.lineEnd = LineEnd::Lf;
    d.encoding.lineEnds.append(1, LineEndKind::CrLf);
    const auto back = documentFromRecovery(recoveryBytes(d));
    QVERIFY(back.has_value());
    QCOMPARE(back->text, d.text);
    QCOMPARE(back->encoding, d.encoding);
    // Read as outside input.
    QVERIFY(!documentFromRecovery("garbage").has_value());
    // The beginning is right but the rest is missing; a half-written recovery file must be
    // refused, not restored in part.
    QVERIFY(!documentFromRecovery("recovery 1\npath=x").has_value());
}

void FileSafetyTest::recoveryKeeperWritesAfterAChange() {
    const ShortRecoveryDelay delay;
    TempSettingsFolder state;
    // The keeper asks for this through the lambda when it writes, so changing the variable later
    // changes what the keeper sees.
    std::optional<RecoveredDocument> snapshot = RecoveredDocument{QString(), "text", {}, {}};
    RecoveryKeeper keeper([&] { return snapshot; });
    keeper.changed();
    QVERIFY(keeper.file().isEmpty()); // not at once
    // The write comes after a delay, so the event loop has to run; one second is added for slow
    // machines.
    QTRY_VERIFY_WITH_TIMEOUT(!keeper.file().isEmpty(), RecoveryKeeper::kDelayMs + 1000);
    const ReadResult read = readFileBytes(keeper.file());
    QVERIFY(read.ok);
    QCOMPARE(documentFromRecovery(read.bytes)->text, QStringLiteral("text"));
    // Once on disk, the file goes.
    snapshot.reset();
    // The name is noted first, since the keeper may no longer give it after the file is gone.
    const QString file = keeper.file();
    // The snapshot is now empty, meaning nothing is unsaved, and writing then removes the file.
    keeper.writeNow();
    QVERIFY(!QFile::exists(file));
}

// A recovery file is offered only once its owner has stopped.
void FileSafetyTest::runningCopiesKeepTheirRecoveryFiles() {
    TempSettingsFolder state;
    // One pipe says that the child's file is written, the other tells the child to end.
    int ready[2], stop[2];
    QCOMPARE(::pipe(ready), 0);
    QCOMPARE(::pipe(stop), 0);
    const pid_t other = ::fork();
    if (other == 0) {
        RecoveredDocument d{QStringLiteral("/tmp/a.html"), QStringLiteral("typed"), {}, {}};
        // stateOwner is called in the child, so the file name stands for the child and not for the
        // test process.
        const QString file = stateFolder(QStringLiteral("recovery")) + u'/' + stateOwner() +
                             QStringLiteral(".recovery");
        writeFileBytes(file, recoveryBytes(d));
        [[maybe_unused]] ssize_t n = ::write(ready[1], "x", 1);
        char c;
        // The child waits here and so counts as running until the test has made its first check.
        n = ::read(stop[0], &c, 1);
        ::_exit(0);
    }
    char c;
    QCOMPARE(::read(ready[0], &c, 1), ssize_t(1));
    {
        ScriptedDialogHost host; // nothing may be offered while it runs
        // The host expects no dialog here, and the action fails the test if the text is restored
        // without a question.
        offerRecovery(nullptr, restoring([](const RecoveredDocument &) { QFAIL("restored"); }));
        QVERIFY(host.verifyDone());
    }
    // Lets the child end; it is also waited for, because a recovery file is offered only when its
    // owner has stopped.
    [[maybe_unused]] ssize_t n = ::write(stop[1], "x", 1);
    ::waitpid(other, nullptr, 0);
    ScriptedDialogHost host;
    host.expectMessage(MessageAnswer::Yes, [](const MessageRequest &r) {
        // Only the first line is compared. It names the file without its folder, while the
        // restored document must have the full path.
        QCOMPARE(
            r.text.section(u'\n', 0, 0),
            QStringLiteral("前回、「a.html」の保存されていない編集内容があります。復元しますか？"));
        QCOMPARE(r.buttons, MessageButtons::YesNo);
    });
    std::optional<RecoveredDocument> restored;
    offerRecovery(nullptr, restoring([&](const RecoveredDocument &d) { restored = d; }));
    QVERIFY(host.verifyDone());
    QVERIFY(restored.has_value());
    QCOMPARE(restored->path, QStringLiteral("/tmp/a.html"));
    QCOMPARE(restored->text, QStringLiteral("typed"));
    // The recovery file goes after the restore, so the next start doesn't offer it again.
    QVERIFY(hiddenEntries(stateFolder(QStringLiteral("recovery"))).isEmpty());
}

void FileSafetyTest::interruptedWriteOfferedAtStart_data() {
    // Comma-separated: "no,yes" refuses to put the old content back and then agrees to delete the
    // backup. The second question comes only after a No.
    QTest::addColumn<QString>("answers"); // to the question, then to the one about deleting
    QTest::addColumn<bool>("readOnly");   // the page may not be written now
    QTest::addColumn<bool>("putBack");
    QTest::addColumn<bool>("backupKept");
    QTest::newRow("yes: the file as it was, opened") << "yes" << false << true << false;
    QTest::newRow("yes, but the file cannot be written: told, the backup kept")
        << "yes" << true << false << true;
    QTest::newRow("no, then no: the page as it is, the backup kept")
        << "no,no" << false << false << true;
    QTest::newRow("no, then yes: the backup deleted") << "no,yes" << false << false << false;
}

// The backup of a write a killed process did not finish is its own question,
// naming the file; one whose file was never touched goes without a question.
void FileSafetyTest::interruptedWriteOfferedAtStart() {
    QFETCH(QString, answers);
    QFETCH(bool, readOnly);
    QFETCH(bool, putBack);
    QFETCH(bool, backupKept);
    TempSettingsFolder state;
    TempDocumentFolder docs;
    const QByteArray torn("<p>new</p>\n<p>o");
    // The bytes include one that is not valid UTF-8 and two kinds of line end, so putting them
    // back by way of decoded text would show.
    const QByteArray old("<p>old</p>\r\n\xff\n"); // given back byte for byte
    QVERIFY(docs.writeBytes("torn.html", torn));
    QVERIFY(docs.writeBytes("untouched.html", "<p>same</p>\r\n"));
    // The backups must belong to a process that has ended, so a child makes them and exits.
    const pid_t child = ::fork();
    if (child == 0) {
        // The second backup equals the file it belongs to, as if the write had been stopped before
        // it touched anything.
        const bool made =
            !saveWriteBackup(QFile::encodeName(docs.path("torn.html")), old, false).isEmpty() &&
            !saveWriteBackup(QFile::encodeName(docs.path("untouched.html")), "<p>same</p>\r\n",
                             false)
                 .isEmpty();
        ::_exit(made ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // With read permission alone, putting the old bytes back fails.
    if (readOnly)
        QVERIFY(QFile::setPermissions(docs.path("torn.html"), QFile::ReadOwner));

    const QString question =
        QStringLiteral(
            "「torn.html」への書き込みが途中で中断されました。書き込む前の内容に戻しますか？"
            "\n\nファイル：") +
        docs.path("torn.html");
    const QString deleteQuestion = QStringLiteral(
        "「torn.html」の書き込む前の内容の控えを削除しますか？\n"
        "削除すると、書き込む前の内容には戻せなくなります。「いいえ」を選ぶと控えを残し、"
        "次回の起動時にもう一度確認します。");
    // The host is passed in because the question is asked again at the second start below, with a
    // host used for both.
    const auto expectQuestion = [&](ScriptedDialogHost &host, MessageAnswer answer) {
        host.expectMessage(answer, [&](const MessageRequest &r) {
            QCOMPARE(r.text, question);
            QCOMPARE(r.buttons, MessageButtons::YesNo);
            QCOMPARE(r.icon, MessageIcon::Question);
        });
    };
    const QStringList steps = answers.split(u',');
    ScriptedDialogHost host;
    expectQuestion(host, steps[0] == "yes" ? MessageAnswer::Yes : MessageAnswer::No);
    if (readOnly) {
        // After a Yes that can't be carried out, the user is told the reason and the backup stays,
        // so no second question follows.
        host.expectMessage(MessageAnswer::Ok, [&](const MessageRequest &r) {
            QCOMPARE(r.text, QStringLiteral("「torn.html」を書き込む前の内容に戻せませんでした"
                                            "（書き込みが許可されていません）。\n"
                                            "控えを残し、次回の起動時にもう一度確認します。"
                                            "\n\nファイル：") +
                                 docs.path("torn.html"));
        });
    }
    if (steps.size() > 1) {
        host.expectMessage(steps[1] == "yes" ? MessageAnswer::Yes : MessageAnswer::No,
                           [&](const MessageRequest &r) {
                               QCOMPARE(r.text, deleteQuestion);
                               QCOMPARE(r.buttons, MessageButtons::YesNo);
                               // No is the default, so pressing Enter without reading keeps the
                               // backup.
                               QCOMPARE(r.defaultAnswer, std::optional(MessageAnswer::No));
                           });
    }
    QStringList opened;
    // An interrupted write is put back as a file and then opened; taking the path for recovered
    // text would fail here.
    RecoveryActions actions{[](const RecoveredDocument &) { QFAIL("restored as text"); },
                            [&](const QString &path) {
                                opened << path;
                                return true;
                            }};
    offerRecovery(nullptr, actions);
    QVERIFY(host.verifyDone());
    QCOMPARE(docs.readBytes("torn.html"), putBack ? old : torn);
    // This page equals its backup, so it is left as it is and its backup goes without a question.
    QCOMPARE(docs.readBytes("untouched.html"), QByteArray("<p>same</p>\r\n"));
    QCOMPARE(opened, putBack ? QStringList{docs.path("torn.html")} : QStringList());
    // A count of 1 can only be the backup of torn.html, since the other one is gone in each case.
    QCOMPARE(hiddenEntries(stateFolder(QStringLiteral("backups"))).size(), backupKept ? 1 : 0);
    // Only the "no,no" row goes on: the backup is gone in two of the others, and in the last the
    // page still can't be written.
    if (!backupKept || readOnly)
        return;
    // Kept: the next start asks again.
    expectQuestion(host, MessageAnswer::No);
    // This time the deletion is confirmed, so the page stays torn and no backup is left to ask
    // about.
    host.expectMessage(MessageAnswer::Yes);
    offerRecovery(nullptr, actions);
    QVERIFY(host.verifyDone());
    QCOMPARE(docs.readBytes("torn.html"), torn);
    QVERIFY(hiddenEntries(stateFolder(QStringLiteral("backups"))).isEmpty());
}

// Runs the test slots with a QApplication, which the text control needs. The moc include below
// belongs to it, since the class with Q_OBJECT is declared in a source file.
QTEST_MAIN(FileSafetyTest)
#include "tst_file_safety.moc"
