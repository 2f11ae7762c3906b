// Text files on disk: encodings and line ends are detected on reading and kept
// on writing, and writes replace files safely.
#include "editing/disk/replaced_files.h"
#include "editing/files/text_codec.h"
#include "support/temp_folders.h"
#include "support/text_file_read.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>

using namespace editing;

// Exercises reading, decoding, encoding and writing of text files through a Qt Test class. A plain
// round trip starts from fixture bytes, reads them into text plus a detected encoding, writes both
// back and demands identical bytes. The codec is also tested in memory, and the disk layer with
// prepared permissions, links, pipes and full disks. Tests that touch the disk build their own
// temporary folder, so they share no state and can run alone. Bodies that need another user, a
// limit or a mount run in a forked child and report by string, because a failed check there could
// not reach the parent's test run.
Q_DECLARE_METATYPE(editing::LineEnd)

namespace {

// Stands for content that was there before a write. Refused and failed writes are checked by
// comparing the file with it again.
const QByteArray kOld = "old bytes\r\n";

// QFINDTESTDATA gives an empty string when the file can't be found, which callers can test for.
QString fixture(const QString &name) {
    return QFINDTESTDATA("data/text/" + name);
}

// A fixture that can't be opened gives an empty array, the same as a fixture that is really empty,
// so a caller has to check the path from fixture() to tell them apart.
QByteArray fixtureBytes(const QString &name) {
    QFile f(fixture(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Hidden and system entries are included so that leftover temporary files, pipes and dangling
// links show up too. QDir sorts by name unless told otherwise, so results can be compared with a
// list written in that order.
QStringList entries(const TempDocumentFolder &docs, const QString &sub = {}) {
    return QDir(docs.path(sub))
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// Follows links and keeps only the permission, setuid, setgid and sticky bits. A failed stat gives
// 0, which equals none of the modes the tests expect.
mode_t modeOf(const QString &path) {
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// Returns the target exactly as stored, without resolving it, or a null string when path is no
// link.
QString readLink(const QString &path) {
    char buf[4096];
    // readlink adds no terminating zero, so the returned count is the only valid length of the
    // target.
    const ssize_t n = ::readlink(QFile::encodeName(path).constData(), buf, sizeof buf);
    return n < 0 ? QString() : QFile::decodeName(QByteArray(buf, n));
}

// What this process holds open in folder, deleted files included.
QStringList openFilesIn(const QString &folder) {
    QStringList open;
    // Each entry here is a link from a descriptor number to what it has open. QDir::System is
    // needed because the link of a deleted file points to nothing, and QDir would otherwise leave
    // it out.
    for (const QString &fd :
         QDir(QStringLiteral("/proc/self/fd"))
             .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        const QString target = readLink(QStringLiteral("/proc/self/fd/") + fd);
        // For a deleted file Linux appends a marker after the path, so comparing the start still
        // matches. The added slash keeps a sibling such as /tmp/ab from matching the folder
        // /tmp/a.
        if (target.startsWith(folder + u'/'))
            open << target;
    }
    return open;
}

// Tells whether a file was rewritten or replaced: writing in place keeps the inode number, while a
// rename over the path brings in another one. It gives 0 if stat fails.
ino_t inodeOf(const QString &path) {
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

// Runs body in a child process (for a user, limit or mount of its own) and
// returns what it returned: empty for success, "skip: ..." or a failure.
QString inChild(const std::function<QString()> &body) {
    int fds[2];
    if (::pipe(fds) != 0)
        return QStringLiteral("pipe failed");
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        // The child works on a copy of the parent's memory, so only this string gets back. It
        // leaves through _exit so that exit handlers and buffered output inherited from the parent
        // don't run a second time.
        const QByteArray out = body().toUtf8();
        [[maybe_unused]] const ssize_t n = ::write(fds[1], out.constData(), size_t(out.size()));
        ::_exit(0);
    }
    ::close(fds[1]);
    // The loop below ends when no write end is open any more, which is why the parent has closed
    // its own. Reading comes before waitpid because a child with more output than the pipe holds
    // would otherwise block while the parent waits for it.
    QByteArray out;
    char buf[512];
    ssize_t n;
    while ((n = ::read(fds[0], buf, sizeof buf)) > 0)
        out.append(buf, n);
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A child killed by a signal may have written nothing, and an empty answer would pass for
    // success.
    if (!WIFEXITED(status))
        return QStringLiteral("child process died");
    return QString::fromUtf8(out);
}

// Runs body as a user without root's rights over files: as nobody when the
// tests run as root (as CI does), else directly.
QString unprivileged(const TempDocumentFolder &docs, const std::function<QString()> &body) {
    // Without root the permission checks already apply, so the body runs in this process and needs
    // no change of owner.
    if (::geteuid() != 0)
        return body();
    const uid_t nobody = 65534;
    // The folder and everything in it belong to nobody for the test.
    QDirIterator it(docs.path(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    // The iterator yields what is inside the folder but not the folder itself, so that one is
    // changed separately.
    if (::chown(QFile::encodeName(docs.path()).constData(), nobody, nobody) != 0)
        return QStringLiteral("chown failed");
    // lchown changes a link itself. chown would follow it and fail on a dangling one.
    while (it.hasNext())
        if (::lchown(QFile::encodeName(it.next()).constData(), nobody, nobody) != 0)
            return QStringLiteral("chown failed");
    return inChild([&] {
        // The group goes first, because after setuid the process has no right left to change it.
        // Root can't be regained afterwards either, which is why this happens in a child.
        if (::setgid(nobody) != 0 || ::setuid(nobody) != 0)
            return QStringLiteral("setuid failed");
        return body();
    });
}

} // namespace

// Qt Test runs the private slots as tests in the order declared. A slot ending in _data fills the
// table for the slot of the same name, which then runs once per row.
class TextFileTest : public QObject {
    Q_OBJECT

private slots:
    void readsAndWritesBackFixture_data();
    void readsAndWritesBackFixture();
    void decodes_data();
    void decodes();
    void encodes_data();
    void encodes();
    void refusesCharacterEncodingCannotHold_data();
    void refusesCharacterEncodingCannotHold();
    void reportsReadErrors_data();
    void reportsReadErrors();
    void refusesUnreadableFile();
    void refusesWrite_data();
    void refusesWrite();
    void unencodableTextLeavesFileIntact();
    void keepsPermissions_data();
    void keepsPermissions();
    void newFileGetsUsualMode();
    void keepsOwner();
    void followsSymbolicLink_data();
    void followsSymbolicLink();
    void writesHardLinkedFileInPlace();
    void writesInPlaceInFolderWithoutCreateRight();
    void failedWriteKeepsOldFile_data();
    void failedWriteKeepsOldFile();
    void replacedFilesAreLetGo();
};

// ---- decoding and encoding ------------------------------------------------------

void TextFileTest::readsAndWritesBackFixture_data() {
    // The types given here must match those in the QFETCH calls of the test, or fetching stops the
    // run.
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("encoding"); // empty: whichever the detector names
    QTest::addColumn<bool>("bom");
    QTest::addColumn<LineEnd>("lineEnd");
    QTest::addColumn<QString>("text");

    const auto cr = LineEnd::Cr, lf = LineEnd::Lf, crlf = LineEnd::CrLf;
    QTest::newRow("UTF-8")
        << "utf8_crlf.txt" << QByteArray("UTF-8") << false << crlf
        << u"吾輩は猫である。名前はまだ無い。\nどこで生れたかとんと見当がつかぬ。\n"_qs;
    QTest::newRow("UTF-8 with BOM")
        << "utf8_bom_lf.txt" << QByteArray("UTF-8") << true << lf << u"見出し\n本文の一行目\n"_qs;
    // Only the first U+FEFF is a byte order mark. The second belongs to the text and must come
    // through, or the file would shrink by three bytes when written back.
    QTest::newRow("UTF-8 text starting with U+FEFF after the BOM")
        << "utf8_bom_twice.txt" << QByteArray("UTF-8") << true << lf << u"\uFEFFabc\n"_qs;
    QTest::newRow("UTF-16LE with BOM") << "utf16le_bom.txt" << QByteArray("UTF-16LE") << true
                                       << crlf << u"テキスト\n二行目𠮷\n"_qs;
    QTest::newRow("UTF-16BE with BOM")
        << "utf16be_bom.txt" << QByteArray("UTF-16BE") << true << lf << u"テキスト\n二行目\n"_qs;
    QTest::newRow("UTF-32LE with BOM")
        << "utf32le_bom.txt" << QByteArray("UTF-32LE") << true << lf << u"テキスト\n"_qs;
    QTest::newRow("Shift_JIS with NEC specials, ～ and half-width kana")
        << "cp932.txt" << QByteArray("CP932") << false << crlf
        << u"①番の窓口で㈱山田商事の担当者がお待ちしています。\n"
           u"営業時間は９時～１７時です。ｶﾀｶﾅの案内もあります。\n"_qs;
    // There is no line break to detect in this file, so CR LF is expected as the default. The same
    // goes for the short EUC-JP file and the empty one.
    QTest::newRow("short Shift_JIS")
        << "cp932_short.txt" << QByteArray("CP932") << false << crlf << u"テスト"_qs;
    QTest::newRow("EUC-JP")
        << "eucjp.txt" << QByteArray("EUC-JP") << false << lf
        << u"今日は良い天気ですね。明日も晴れるでしょう。\nｶﾀｶﾅも書けます。\n"_qs;
    QTest::newRow("short EUC-JP") << "eucjp_short.txt" << QByteArray("EUC-JP") << false << crlf
                                  << u"テスト"_qs;
    QTest::newRow("ISO-2022-JP")
        << "iso2022jp.txt" << QByteArray("ISO-2022-JP") << false << crlf
        << u"吾輩は猫である。名前はまだ無い。\nどこで生れたかとんと見当がつかぬ。\n"_qs;
    QTest::newRow("no final line end") << "no_final_break.txt" << QByteArray("UTF-8") << false
                                       << crlf << u"一行目\n最後の行には改行がありません"_qs;
    QTest::newRow("CR only") << "cr_only.txt" << QByteArray("UTF-8") << false << cr
                             << u"一行目\n二行目\n"_qs;
    QTest::newRow("ASCII") << "ascii_lf.txt" << QByteArray("UTF-8") << false << lf
                           << u"plain ascii\nsecond line\n"_qs;
    QTest::newRow("empty") << "empty.txt" << QByteArray("UTF-8") << false << crlf << QString();
    // ISO-8859-1 maps each byte to the character of the same number, so bytes that are no text
    // still survive the round trip. The expected text is therefore taken from the fixture itself.
    QTest::newRow("binary") << "binary.bin" << QByteArray("ISO-8859-1") << false << lf
                            << QString::fromLatin1(fixtureBytes("binary.bin"));
    // Plain ASCII is otherwise reported as UTF-8, as in the row "ASCII". Here the declaration in
    // the page decides, though the bytes would be the same in both encodings.
    QTest::newRow("ASCII page declaring Shift_JIS")
        << "meta_ascii.html" << QByteArray("CP932") << false << crlf
        << u"<html><head><meta charset=\"Shift_JIS\"><title>Top</title></head>\n"
           u"<body>Hello</body></html>\n"_qs;
    QTest::newRow("page declaring Shift_JIS in http-equiv")
        << "meta_http_equiv.html" << QByteArray("CP932") << false << crlf
        << u"<html><head>\n<meta http-equiv=\"Content-Type\" content=\"text/html; "
           u"charset=shift_jis\">\n</head><body>日本語</body></html>\n"_qs;
    // The declaration gives way when the bytes contradict it: Shift_JIS text like this is not
    // valid UTF-8.
    QTest::newRow("page declaring UTF-8 but in Shift_JIS")
        << "meta_wrong.html" << QByteArray("CP932") << false << crlf
        << u"<html><head><meta charset=\"utf-8\"></head><body>\n"
           u"<p>吾輩は猫である。名前はまだ無い。どこで生れたかとんと見当がつかぬ。</p>\n"
           u"</body></html>\n"_qs;
    // The name is left open because several Western single-byte encodings give this same text.
    // What counts is the text and the identical bytes after writing.
    QTest::newRow("Western text is not taken for Japanese")
        << "western.txt" << QByteArray() << false << lf
        << u"Grüße aus Köln. Málaga ist schön, sagt René.\n"_qs;
    // Accented letters between ASCII letters decode as lone kanji in CP932.
    QTest::newRow("French text is not taken for Japanese")
        << "western_french.txt" << QByteArray() << false << lf << u"Une crème brûlée, encore.\n"_qs;
    QTest::newRow("short Shift_JIS of kanji alone")
        << "cp932_kanji_only.html" << QByteArray("CP932") << false << crlf
        << u"<title>会社概要</title>\n"_qs;
    QTest::newRow("short EUC-JP of kanji alone")
        << "eucjp_kanji_only.html" << QByteArray("EUC-JP") << false << lf << u"<p>東京</p>\n"_qs;
    // CP932 would write 0xED40 back as 0xFA5C, so the bytes are kept as Latin-1.
    QTest::newRow("Shift_JIS that CP932 cannot write back")
        << "cp932_nec_selected.txt" << QByteArray("ISO-8859-1") << false << crlf
        << QString::fromLatin1(fixtureBytes("cp932_nec_selected.txt"));
}

// Works on a copy in a temporary folder, so the fixtures are never written to.
void TextFileTest::readsAndWritesBackFixture() {
    QFETCH(QString, file);
    QFETCH(QByteArray, encoding);
    QFETCH(bool, bom);
    QFETCH(LineEnd, lineEnd);
    QFETCH(QString, text);

    const QByteArray original = fixtureBytes(file);
    // A missing fixture would yield empty bytes and could pass for the empty file, so the path is
    // checked too.
    QVERIFY2(!fixture(file).isEmpty(), qPrintable(file));
    TempDocumentFolder docs;
    QVERIFY(docs.writeBytes(file, original));

    const TextFileRead read = readTextFile(docs.path(file));
    QVERIFY2(read.ok, qPrintable(read.error));
    QCOMPARE(read.content.text, text);
    if (!encoding.isEmpty())
        QCOMPARE(read.content.encoding.name, encoding);
    QCOMPARE(read.content.encoding.bom, bom);
    QCOMPARE(read.content.encoding.lineEnd, lineEnd);
    // Only one kind of line end is remembered per file, so a file that mixes them could not be
    // written back byte for byte.
    QVERIFY(!read.content.mixedLineEnds);

    // The encoding goes back exactly as detected. A wrong name, BOM flag or line end would show up
    // as a difference in the bytes compared below.
    const WriteResult written =
        writeTextFile(docs.path(file), read.content.text, read.content.encoding);
    QVERIFY2(written.ok, qPrintable(written.error));
    QCOMPARE(docs.readBytes(file), original);
}

void TextFileTest::decodes_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("encoding");
    QTest::addColumn<LineEnd>("lineEnd");
    QTest::addColumn<bool>("mixed");

    const auto cr = LineEnd::Cr, lf = LineEnd::Lf, crlf = LineEnd::CrLf;
    // Two CR LF against one LF: the more frequent kind wins, the text gets plain \n throughout,
    // and the mixture is reported.
    QTest::newRow("mostly CR LF") << QByteArray("a\r\nb\nc\r\n") << "a\nb\nc\n"
                                  << QByteArray("UTF-8") << crlf << true;
    QTest::newRow("mostly LF") << QByteArray("a\nb\r\nc\n") << "a\nb\nc\n"
                               << QByteArray("UTF-8") << lf << true;
    // One of each. CR LF wins this tie, and in the next row LF wins over CR.
    QTest::newRow("CR LF and LF tie") << QByteArray("a\r\nb\n") << "a\nb\n"
                                      << QByteArray("UTF-8") << crlf << true;
    QTest::newRow("LF and CR tie") << QByteArray("a\rb\n") << "a\nb\n"
                                   << QByteArray("UTF-8") << lf << true;
    // The bytes are one lone CR followed by one CR LF, so there are two line breaks of different
    // kinds, and the tie goes to CR LF. Taking \r\r\n for a single break would lose an empty line.
    QTest::newRow("CR before CR LF")
        << QByteArray("a\r\r\nb") << "a\n\nb" << QByteArray("UTF-8") << crlf << true;
    QTest::newRow("two lone CRs") << QByteArray("a\r\rb") << "a\n\nb" << QByteArray("UTF-8") << cr
                                  << false;
    QTest::newRow("no line break")
        << QByteArray("abc") << "abc" << QByteArray("UTF-8") << crlf << false;
    // The BOM flag is not compared directly, but the way back must produce these three bytes
    // again, which needs the flag to be set.
    QTest::newRow("only a BOM") << QByteArray("\xEF\xBB\xBF") << QString() << QByteArray("UTF-8")
                                << crlf << false;
    // ESC $ B starts two-byte characters in ISO-2022-JP, yet the three letters after it don't
    // divide into pairs. The escape alone must not select that encoding, so it stays in the text
    // as a character.
    QTest::newRow("ASCII with a stray JIS escape") << QByteArray("\x1B$Bxyz\n") << "\x1B$Bxyz\n"
                                                   << QByteArray("UTF-8") << lf << false;
    // One byte after the BOM can't form a UTF-16 unit, so all three bytes are kept as Latin-1
    // characters, the BOM included. The literal is split because "a" is a hex digit and would be
    // read as part of \xFE.
    QTest::newRow("UTF-16 BOM with an odd byte count") << QByteArray("\xFF\xFE"
                                                                     "a",
                                                                     3)
                                                       << QString::fromLatin1("\xFF\xFE"
                                                                              "a")
                                                       << QByteArray("ISO-8859-1") << crlf << false;
    // The length is given because the data contains a zero byte, where a plain literal would end.
    // After the BOM comes the unit 0xD800, half of a pair with no partner, which is not valid
    // UTF-16.
    QTest::newRow("UTF-16 BOM with a lone surrogate")
        << QByteArray("\xFF\xFE\x00\xD8", 4)
        << QString::fromLatin1(QByteArray("\xFF\xFE\x00\xD8", 4)) << QByteArray("ISO-8859-1")
        << crlf << false;
}

void TextFileTest::decodes() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QFETCH(QByteArray, encoding);
    QFETCH(LineEnd, lineEnd);
    QFETCH(bool, mixed);

    const DecodedText decoded = decodeText(bytes);
    QCOMPARE(decoded.text, text);
    QCOMPARE(decoded.encoding.name, encoding);
    QCOMPARE(decoded.encoding.lineEnd, lineEnd);
    QCOMPARE(decoded.mixedLineEnds, mixed);
    // Mixed line ends are left out because encoding writes one kind for all: "a\r\nb\nc\r\n" would
    // return as "a\r\nb\r\nc\r\n".
    if (!mixed) {
        const EncodeResult back = encodeText(decoded.text, decoded.encoding);
        QVERIFY2(back.ok, qPrintable(back.error));
        QCOMPARE(back.bytes, bytes);
    }
}

void TextFileTest::encodes_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("encoding");
    QTest::addColumn<bool>("bom");
    QTest::addColumn<LineEnd>("lineEnd");
    QTest::addColumn<QByteArray>("bytes");

    const auto cr = LineEnd::Cr, lf = LineEnd::Lf, crlf = LineEnd::CrLf;
    QTest::newRow("UTF-8 CR LF") << "a\nb\n"
                                 << QByteArray("UTF-8") << false << crlf
                                 << QByteArray("a\r\nb\r\n");
    QTest::newRow("UTF-8 LF with BOM") << "a\nb" << QByteArray("UTF-8") << true << lf
                                       << QByteArray("\xEF\xBB\xBF"
                                                     "a\nb");
    QTest::newRow("UTF-8 CR LF with BOM")
        << "\n\n"
        << QByteArray("UTF-8") << true << crlf << QByteArray("\xEF\xBB\xBF\r\n\r\n");
    QTest::newRow("UTF-8 CR") << "a\nb" << QByteArray("UTF-8") << false << cr << QByteArray("a\rb");
    QTest::newRow("UTF-8 beyond the BMP")
        << u"𠮷\n"_qs << QByteArray("UTF-8") << false << lf << QByteArray("\xF0\xA0\xAE\xB7\n");
    // The BOM is written even when there is no text, which matches how a file holding only a BOM
    // is read.
    QTest::newRow("empty with BOM")
        << QString() << QByteArray("UTF-8") << true << crlf << QByteArray("\xEF\xBB\xBF");
    QTest::newRow("CP932 CR LF") << u"漢字\n"_qs << QByteArray("CP932") << false << crlf
                                 << QByteArray("\x8A\xBF\x8E\x9A\r\n");
    // Each line has its own switch to two-byte characters and back, so a line end is never written
    // in the two-byte mode. 漢 becomes the bytes "4A" and 字 becomes ";z" between the escapes.
    QTest::newRow("ISO-2022-JP returns to ASCII at each line end and at the end")
        << u"漢\n字"_qs << QByteArray("ISO-2022-JP") << false << lf
        << QByteArray("\x1B$B4A\x1B(B\n\x1B$B;z\x1B(B");
    // Line ends are converted before or as units are formed, not as single bytes: CR and LF take
    // two bytes each. With the BOM and "a" that makes 2 + 2 + 2 + 2 = 8 bytes.
    QTest::newRow("UTF-16LE with BOM") << "a\n"
                                       << QByteArray("UTF-16LE") << true << crlf
                                       << QByteArray("\xFF\xFE"
                                                     "a\0\r\0\n\0",
                                                     8);
    // U+20BB7 less 0x10000 is 0x10BB7. Its upper ten bits, 0x42, give 0xD842 and its lower ten,
    // 0x3B7, give 0xDFB7, each written high byte first.
    QTest::newRow("UTF-16BE surrogate pair") << u"𠮷\n"_qs << QByteArray("UTF-16BE") << true << lf
                                             << QByteArray("\xFE\xFF\xD8\x42\xDF\xB7\0\n", 8);
    // Encoding names are accepted in either case, so a name spelled in lower case need not be
    // changed first.
    QTest::newRow("lower-case name") << "a\n"
                                     << QByteArray("utf-8") << false << crlf << QByteArray("a\r\n");
}

void TextFileTest::encodes() {
    QFETCH(QString, text);
    QFETCH(QByteArray, encoding);
    QFETCH(bool, bom);
    QFETCH(LineEnd, lineEnd);
    QFETCH(QByteArray, bytes);

    TextEncoding e;
    e.name = encoding;
    e.bom = bom;
    e.lineEnd = lineEnd;
    const EncodeResult r = encodeText(text, e);
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(r.bytes, bytes);
}

void TextFileTest::refusesCharacterEncodingCannotHold_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("encoding");
    QTest::addColumn<QString>("error");

    // The message must name the whole character, U+20BB7, and not one of the two surrogates that
    // QString stores for it.
    QTest::newRow("outside CP932") << u"一行目\n吉野家と𠮷野家"_qs << QByteArray("CP932")
                                   << u"「𠮷」(U+20BB7) は CP932 で保存できない文字です。"_qs;
    // iconv would quietly write ¥ as \ and — as ―.
    QTest::newRow("look-alike in CP932") << u"価格は¥100"_qs << QByteArray("CP932")
                                         << u"「¥」(U+00A5) は CP932 で保存できない文字です。"_qs;
    QTest::newRow("em dash in CP932") << u"前—後"_qs << QByteArray("CP932")
                                      << u"「—」(U+2014) は CP932 で保存できない文字です。"_qs;
    // The full-width カナ before it can be encoded. Only the half-width ｱ is refused, so the message
    // has to point at the right character.
    QTest::newRow("half-width kana in ISO-2022-JP")
        << u"カナｱ"_qs << QByteArray("ISO-2022-JP")
        << u"「ｱ」(U+FF71) は ISO-2022-JP で保存できない文字です。"_qs;
    QTest::newRow("euro in ISO-8859-1")
        << u"10€"_qs << QByteArray("ISO-8859-1")
        << u"「€」(U+20AC) は ISO-8859-1 で保存できない文字です。"_qs;
    // Half of a surrogate pair is no character that could be shown, so this message gives the
    // number alone, without the quoted character.
    QTest::newRow("lone surrogate in UTF-8")
        << u"ab"_qs + QChar(0xD842) + u"c"_qs << QByteArray("UTF-8")
        << u"(U+D842) は UTF-8 で保存できない文字です。"_qs;
    QTest::newRow("unknown encoding")
        << u"a"_qs << QByteArray("NO-SUCH") << u"文字コード「NO-SUCH」には対応していません。"_qs;
    // A name read from a file must not switch on replacing characters.
    QTest::newRow("iconv suffix in the name")
        << u"𠮷"_qs << QByteArray("CP932//TRANSLIT")
        << u"文字コード「CP932//TRANSLIT」には対応していません。"_qs;
}

// Only the name is set. The messages are compared word for word, so changing one in the codec
// means changing it here.
void TextFileTest::refusesCharacterEncodingCannotHold() {
    QFETCH(QString, text);
    QFETCH(QByteArray, encoding);
    QFETCH(QString, error);

    TextEncoding e;
    e.name = encoding;
    const EncodeResult r = encodeText(text, e);
    QVERIFY(!r.ok);
    QCOMPARE(r.error, error);
}

// ---- reading ---------------------------------------------------------------------

void TextFileTest::reportsReadErrors_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("error");
    QTest::newRow("missing file") << "missing.txt" << u"ファイルが存在しません"_qs;
    QTest::newRow("missing folder") << "nowhere/missing.txt" << u"フォルダーが存在しません"_qs;
    QTest::newRow("folder") << "folder" << u"ファイルではなくフォルダーです"_qs;
    // Opening a pipe for reading normally waits for a writer. None exists here, so a reader that
    // failed to check the file type first would hang the test.
    QTest::newRow("named pipe") << "pipe" << u"通常のファイルではありません"_qs;
    QTest::newRow("too large") << "huge.txt" << u"ファイルが大きすぎます（512 MB まで）"_qs;
}

void TextFileTest::reportsReadErrors() {
    QFETCH(QString, name);
    QFETCH(QString, error);

    TempDocumentFolder docs;
    QVERIFY(QDir().mkpath(docs.path("folder")));
    QCOMPARE(::mkfifo(QFile::encodeName(docs.path("pipe")).constData(), 0644), 0);
    QFile huge(docs.path("huge.txt"));
    // One byte above the limit is enough to be refused, and resizing without writing takes up
    // almost no disk space.
    QVERIFY(huge.open(QIODevice::WriteOnly) && huge.resize(kMaxFileSize + 1)); // sparse

    const ReadResult r = readFileBytes(docs.path(name));
    QVERIFY(!r.ok);
    QCOMPARE(r.error, error);
    // The text reader must pass on the message of the byte reader unchanged.
    const TextFileRead t = readTextFile(docs.path(name));
    QVERIFY(!t.ok);
    QCOMPARE(t.error, error);
}

void TextFileTest::refusesUnreadableFile() {
    TempDocumentFolder docs;
    QVERIFY(docs.writeBytes("secret.txt", kOld));
    // All permission bits are cleared, so even the owner can't read the file. Root still could,
    // hence the unprivileged run below.
    QVERIFY(QFile::setPermissions(docs.path("secret.txt"), {}));
    const QString failure = unprivileged(docs, [&] {
        const ReadResult r = readFileBytes(docs.path("secret.txt"));
        // An empty string means the expected refusal. Anything else becomes the failure message,
        // so an unexpected error is shown as it is.
        return r.ok                                            ? QStringLiteral("read")
               : r.error == u"読み取りが許可されていません"_qs ? QString()
                                                               : r.error;
    });
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
}

// ---- writing ---------------------------------------------------------------------

void TextFileTest::refusesWrite_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("error");
    // Root may write to a file whatever its mode, and this test doesn't drop root's rights. To
    // pass there too, the refusal has to come from the mode bits and not from a failed open.
    QTest::newRow("read-only file") << "readonly.txt" << u"書き込みが許可されていません"_qs;
    QTest::newRow("link to a read-only file")
        << "to-readonly" << u"書き込みが許可されていません"_qs;
    QTest::newRow("missing folder") << "nowhere/new.txt" << u"フォルダーが存在しません"_qs;
    // existing.txt is a regular file, so nothing can lie below it. The error differs from that for
    // a folder that is missing.
    QTest::newRow("folder that is a file")
        << "existing.txt/new.txt" << u"パスの途中にフォルダーではないものがあります"_qs;
    QTest::newRow("folder") << "folder" << u"ファイルではなくフォルダーです"_qs;
    QTest::newRow("named pipe") << "pipe" << u"通常のファイルではありません"_qs;
    QTest::newRow("link loop") << "loop-a" << u"シンボリックリンクが循環しています"_qs;
}

void TextFileTest::refusesWrite() {
    QFETCH(QString, name);
    QFETCH(QString, error);

    TempDocumentFolder docs;
    QVERIFY(docs.writeBytes("readonly.txt", kOld));
    QVERIFY(QFile::setPermissions(docs.path("readonly.txt"),
                                  QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    QVERIFY(docs.writeBytes("existing.txt", kOld));
    // The first argument is stored in the link as it stands, and a relative target is resolved
    // from the folder of the link.
    QVERIFY(QFile::link("readonly.txt", docs.path("to-readonly")));
    // A link can be made before its target exists, which is what allows these two to point at each
    // other.
    QVERIFY(QFile::link("loop-b", docs.path("loop-a")));
    QVERIFY(QFile::link("loop-a", docs.path("loop-b")));
    QVERIFY(QDir().mkpath(docs.path("folder")));
    QCOMPARE(::mkfifo(QFile::encodeName(docs.path("pipe")).constData(), 0644), 0);
    // The listing is compared again after the refusal, so that a temporary file or a newly created
    // target would be noticed.
    const QStringList before = entries(docs);

    const WriteResult r = writeFileBytes(docs.path(name), "new");
    QVERIFY(!r.ok);
    QCOMPARE(r.error, error);
    QCOMPARE(entries(docs), before);
    QCOMPARE(docs.readBytes("readonly.txt"), kOld);
    QCOMPARE(docs.readBytes("existing.txt"), kOld);
}

void TextFileTest::unencodableTextLeavesFileIntact() {
    TempDocumentFolder docs;
    QVERIFY(docs.writeBytes("page.html", kOld));
    TextEncoding cp932;
    cp932.name = "CP932";
    // The text has to be encoded in full before the file is touched. Otherwise the old content
    // could be lost for a text that can't be saved.
    const WriteResult r = writeTextFile(docs.path("page.html"), u"𠮷"_qs, cp932);
    QVERIFY(!r.ok);
    QCOMPARE(r.error, u"「𠮷」(U+20BB7) は CP932 で保存できない文字です。"_qs);
    QCOMPARE(docs.readBytes("page.html"), kOld);
    QCOMPARE(entries(docs), QStringList{"page.html"});
}

void TextFileTest::keepsPermissions_data() {
    QTest::addColumn<int>("mode");
    QTest::newRow("0640") << 0640;
    QTest::newRow("0600") << 0600;
    QTest::newRow("0755") << 0755;
}

// A file put in place by rename is a new one with a mode of its own, so the old mode has to be
// carried over. 0755 and 0600 show that neither extra nor missing bits are introduced.
void TextFileTest::keepsPermissions() {
    QFETCH(int, mode);
    TempDocumentFolder docs;
    QVERIFY(docs.writeBytes("f.txt", kOld));
    QCOMPARE(::chmod(QFile::encodeName(docs.path("f.txt")).constData(), mode_t(mode)), 0);
    QVERIFY(writeFileBytes(docs.path("f.txt"), "new"));
    QCOMPARE(docs.readBytes("f.txt"), QByteArray("new"));
    QCOMPARE(int(modeOf(docs.path("f.txt"))), mode);
}

void TextFileTest::newFileGetsUsualMode() {
    TempDocumentFolder docs;
    // The mask belongs to the whole process. Setting it to 022 makes the result independent of the
    // caller's: 0666 without 022 is 0644. It is put back before the checks, because a failing
    // check returns from the function at once.
    const mode_t mask = ::umask(022);
    const WriteResult r = writeFileBytes(docs.path("new.txt"), "new");
    ::umask(mask);
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(docs.readBytes("new.txt"), QByteArray("new"));
    QCOMPARE(int(modeOf(docs.path("new.txt"))), 0644);
    QCOMPARE(entries(docs), QStringList{"new.txt"});
}

void TextFileTest::keepsOwner() {
    if (::geteuid() != 0)
        QSKIP("giving a file to another owner needs root");
    TempDocumentFolder docs;
    QVERIFY(docs.writeBytes("f.txt", kOld));
    const QByteArray f = QFile::encodeName(docs.path("f.txt"));
    // The numbers need no matching account. A replacement created by root would belong to root
    // unless the writer hands it to the old owner and group.
    QCOMPARE(::chown(f.constData(), 12345, 23456), 0);
    QVERIFY(writeFileBytes(docs.path("f.txt"), "new"));
    struct stat st;
    QCOMPARE(::stat(f.constData(), &st), 0);
    QCOMPARE(st.st_uid, uid_t(12345));
    QCOMPARE(st.st_gid, gid_t(23456));
    QCOMPARE(docs.readBytes("f.txt"), QByteArray("new"));
}

void TextFileTest::followsSymbolicLink_data() {
    QTest::addColumn<QString>("linkTarget"); // as stored in the link
    QTest::addColumn<QString>("target");     // the file that must receive the bytes
    QTest::addColumn<bool>("targetExists");
    QTest::newRow("relative") << "real/doc.txt"
                              << "real/doc.txt" << true;
    // ABS is a placeholder for the temporary folder, whose path is not yet known when the table is
    // filled.
    QTest::newRow("absolute") << "ABS/real/doc.txt"
                              << "real/doc.txt" << true;
    // link leads to real/link2, which leads to doc.txt. That last name is relative to real, not to
    // the folder of the first link.
    QTest::newRow("chain of links") << "real/link2"
                                    << "real/doc.txt" << true;
    // The link points to a file that doesn't exist yet, and writing through it must create that
    // file in real.
    QTest::newRow("dangling, folder exists") << "real/new.txt"
                                             << "real/new.txt" << false;
}

void TextFileTest::followsSymbolicLink() {
    QFETCH(QString, linkTarget);
    QFETCH(QString, target);
    QFETCH(bool, targetExists);

    TempDocumentFolder docs;
    QVERIFY(docs.writeBytes("real/doc.txt", kOld));
    QVERIFY(QFile::link("doc.txt", docs.path("real/link2")));
    linkTarget.replace("ABS", docs.path());
    QVERIFY(QFile::link(linkTarget, docs.path("link")));
    // Confirms the setup before the write: the dangling row must start without its target, or it
    // would test an overwrite.
    QCOMPARE(QFileInfo::exists(docs.path(target)), targetExists);

    const WriteResult r = writeFileBytes(docs.path("link"), "new");
    QVERIFY2(r.ok, qPrintable(r.error));
    // A rename onto the link's own path would turn the link into a regular file and leave the real
    // document unchanged, so both the link and its stored target are checked.
    QVERIFY(QFileInfo(docs.path("link")).isSymLink());
    QCOMPARE(readLink(docs.path("link")), linkTarget);
    QCOMPARE(docs.readBytes(target), QByteArray("new"));
    QCOMPARE(entries(docs), QStringList{"link"} << "real");
}

// Replacing a.txt by rename would leave b.txt with the old content, so a file with several names
// must keep its inode.
void TextFileTest::writesHardLinkedFileInPlace() {
    TempDocumentFolder docs;
    QVERIFY(docs.writeBytes("a.txt", kOld));
    QCOMPARE(::link(QFile::encodeName(docs.path("a.txt")).constData(),
                    QFile::encodeName(docs.path("b.txt")).constData()),
             0);
    const ino_t inode = inodeOf(docs.path("a.txt"));

    // The second content is shorter than the first, 1 byte after 20. If the file were not cut to
    // length, 19 old bytes would remain behind the x.
    for (const QByteArray &bytes : {QByteArray("longer new content\r\n"), QByteArray("x")}) {
        const WriteResult r = writeFileBytes(docs.path("a.txt"), bytes);
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(docs.readBytes("a.txt"), bytes);
        QCOMPARE(docs.readBytes("b.txt"), bytes);
        QCOMPARE(inodeOf(docs.path("a.txt")), inode);
    }
    QCOMPARE(entries(docs), QStringList{"a.txt"} << "b.txt");
}

void TextFileTest::writesInPlaceInFolderWithoutCreateRight() {
    TempDocumentFolder docs;
    QVERIFY(docs.writeBytes("locked/doc.txt", kOld));
    const QString failure = unprivileged(docs, [&] {
        // Without write permission on the folder no temporary file can be created there and no
        // rename is possible, yet doc.txt itself can still be written. The mode is set in here
        // because the folder now belongs to the user running the body.
        if (::chmod(QFile::encodeName(docs.path("locked")).constData(), 0555) != 0)
            return QStringLiteral("chmod failed");
        const WriteResult w = writeFileBytes(docs.path("locked/doc.txt"), "new");
        const WriteResult n = writeFileBytes(docs.path("locked/other.txt"), "new");
        ::chmod(QFile::encodeName(docs.path("locked")).constData(), 0755);
        // The results are looked at only after the folder's mode is restored, so no early return
        // leaves it locked, which would keep an ordinary user from deleting its content.
        if (!w.ok)
            return w.error;
        if (docs.readBytes("locked/doc.txt") != "new")
            return QStringLiteral("content not written");
        // Writing in place is no way out for a file that doesn't exist, so this one must be
        // refused.
        if (n.ok || n.error != u"書き込みが許可されていません"_qs)
            return QStringLiteral("new file in locked folder: ") + n.error;
        return QString();
    });
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QCOMPARE(entries(docs, "locked"), QStringList{"doc.txt"});
}

// The second name made for the hard-linked row rules out a rename, so the two rows cover both ways
// of writing.
void TextFileTest::failedWriteKeepsOldFile_data() {
    QTest::addColumn<bool>("hardLinked");
    QTest::newRow("replaced by rename") << false;
    QTest::newRow("written in place") << true;
}

// A full disk where a private mount is possible (root), else a file size limit.
void TextFileTest::failedWriteKeepsOldFile() {
    QFETCH(bool, hardLinked);
    TempDocumentFolder docs;
    QVERIFY(QDir().mkpath(docs.path("disk")));
    const QByteArray disk = QFile::encodeName(docs.path("disk"));
    const QString result = inChild([&]() -> QString {
        QString expected = u"ディスクの空き容量が足りません"_qs;
        // The child gets its own view of mounts, and MS_PRIVATE keeps the new mount from spreading
        // to the rest of the system. The 64k disk disappears with the child. If any of the three
        // steps is refused, the size limit is used instead.
        if (::unshare(CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("none", disk.constData(), "tmpfs", 0, "size=64k") != 0) {
            ::signal(SIGXFSZ, SIG_IGN);
            // Going over the limit raises SIGXFSZ, which ends the process by default. With the
            // signal ignored the write fails with an error instead, and that is what the test
            // needs to see.
            const rlimit limit{64 * 1024, RLIM_INFINITY};
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
                return QStringLiteral("skip: neither a private mount nor a size limit");
            // The cause differs, so the expected message does too: here the file exceeds a limit,
            // and the disk isn't full.
            expected = u"ファイルが大きすぎます"_qs;
        }
        if (!writeFileBytes(docs.path("disk/doc.txt"), kOld))
            return QStringLiteral("first write failed");
        if (hardLinked && ::link(QFile::encodeName(docs.path("disk/doc.txt")).constData(),
                                 QFile::encodeName(docs.path("disk/other.txt")).constData()) != 0)
            return QStringLiteral("link failed");
        // 200000 bytes exceed both the 65536-byte disk and the size limit of the same value, while
        // the first write of a few bytes fits either way.
        const WriteResult r = writeFileBytes(docs.path("disk/doc.txt"), QByteArray(200000, 'x'));
        if (r.ok)
            return QStringLiteral("write reported success");
        if (r.error != expected)
            return r.error;
        // Checked inside the child, because a disk mounted there can't be seen by the parent.
        if (docs.readBytes("disk/doc.txt") != kOld)
            return QStringLiteral("old file damaged");
        const QStringList left = entries(docs, "disk");
        const QStringList wanted =
            hardLinked ? QStringList{"doc.txt", "other.txt"} : QStringList{"doc.txt"};
        // A half-written temporary file left here would also go on using the space that ran out.
        if (left != wanted)
            return QStringLiteral("left behind: ") + left.join(' ');
        return QString();
    });
    // Skipping has to happen in the parent, since the child can only return text.
    if (result.startsWith("skip:"))
        QSKIP(qPrintable(result));
    QVERIFY2(result.isEmpty(), qPrintable(result));
}

// The old file that a rename replaced is closed after the write, and its
// space is given back: nothing of it stays open in this process.
void TextFileTest::replacedFilesAreLetGo() {
    TempDocumentFolder docs;
    QVERIFY(docs.writeBytes("doc.txt", kOld));
    // Each round has its own length, 100001 to 100020 bytes, so reading back the content of an
    // earlier round would be noticed.
    for (int i = 1; i <= 20; ++i) {
        const QByteArray bytes(100000 + i, 'x');
        const WriteResult r = writeFileBytes(docs.path("doc.txt"), bytes, Durability::Cached);
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(docs.readBytes("doc.txt"), bytes);
    }
    // The old files may still be open when a write returns, so the check below would be unreliable
    // without this wait.
    waitForReplacedFiles();
    QCOMPARE(openFilesIn(docs.path()), QStringList());
    QCOMPARE(entries(docs), QStringList{"doc.txt"});
}

// Runs the tests with a core application only, so no display is needed. The .moc file is included
// below because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TextFileTest)
#include "tst_text_file.moc"
