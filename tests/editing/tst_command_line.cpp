// The programs' command line, read before any application object exists.
#include "editing/app/command_line.h"
#include "editing/disk/file_io.h"
#include "support/command_line_file.h"
#include "support/temp_folders.h"
#include <QFile>
#include <QtTest>

#include <fcntl.h>
#include <unistd.h>

using editing::CommandLine;

namespace {
// The first field is the name shown in the usage line, the second the text printed for --version,
// and the third the summary on the second line of the help.
const editing::ProgramCommand kProgram{QStringLiteral("pagelark"), QStringLiteral("Pagelark 2.3"),
                                       QStringLiteral("一行の説明")};
// The folder is passed to the parser as the starting point for relative names, so the results do
// not depend on where the test is run.
const QString kHere = QStringLiteral("/home/user/pages");
} // namespace

class TestCommandLine : public QObject {
    Q_OBJECT
private slots:
    void parse_data();
    void parse();
    void helpIsJapaneseUsage();
    void nameTakenAsBytes_data();
    void nameTakenAsBytes();
    void dotsAfterALinkGoUpFromItsTarget();
};

void TestCommandLine::parse_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("exits");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("file");
    // A fragment the error must contain. When it is empty, the error itself has to be empty too.
    QTest::addColumn<QString>("errorHas");
    const QString none;
    QTest::newRow("nothing") << QStringList{} << false << 0 << none << none << none;
    QTest::newRow("relative file")
        << QStringList{"a.html"} << false << 0 << none << kHere + "/a.html" << none;
    // From /home/user/pages the two dots lead to /home/user, then comes site, and the single dot
    // drops out, giving /home/user/site/b.html.
    QTest::newRow("relative with dots") << QStringList{"../site/./b.html"} << false << 0 << none
                                        << "/home/user/site/b.html" << none;
    QTest::newRow("absolute file")
        << QStringList{"/tmp/x y.html"} << false << 0 << none << "/tmp/x y.html" << none;
    QTest::newRow("Japanese name")
        << QStringList{"ページ.html"} << false << 0 << none << kHere + "/ページ.html" << none;
    QTest::newRow("name like an option after --")
        << QStringList{"--", "-v.html"} << false << 0 << none << kHere + "/-v.html" << none;
    // The word offscreen is the value of -platform and must be consumed with it. Counted as a
    // file, it would make two files with a.html and end in exit code 2.
    QTest::newRow("Qt's own options pass") << QStringList{"-platform", "offscreen", "a.html"}
                                           << false << 0 << none << kHere + "/a.html" << none;
    QTest::newRow("--version") << QStringList{"--version"} << true << 0 << "Pagelark 2.3\n"
                               << none << none;
    QTest::newRow("-v") << QStringList{"-v"} << true << 0 << "Pagelark 2.3\n" << none << none;
    QTest::newRow("version wins over a file")
        << QStringList{"a.html", "--version"} << true << 0 << "Pagelark 2.3\n"
        << none << none;
    // Mistakes in the arguments end with exit code 2 and a message in error, leaving output empty.
    // Requests such as --version end with 0 and do the reverse.
    QTest::newRow("two files") << QStringList{"a.html", "b.html"} << true << 2 << none << none
                               << "使い方: pagelark [オプション] [ファイル]";
    QTest::newRow("unknown option") << QStringList{"--frobnicate"} << true << 2 << none << none
                                    << "不明なオプションです: --frobnicate";
    QTest::newRow("Qt option without its value")
        << QStringList{"-platform"} << true << 2 << none << none << "使い方: pagelark";
}

void TestCommandLine::parse() {
    QFETCH(QStringList, arguments);
    QFETCH(bool, exits);
    QFETCH(int, exitCode);
    QFETCH(QString, output);
    QFETCH(QString, file);
    QFETCH(QString, errorHas);
    // The parser expects the program's name as the first argument, as main receives it, so it is
    // added here and left out of the rows.
    arguments.prepend(QStringLiteral("pagelark"));
    const CommandLine line = editing::parseCommandLine(arguments, kProgram, kHere);
    QCOMPARE(line.exits, exits);
    QCOMPARE(line.exitCode, exitCode);
    QCOMPARE(line.output, output);
    QCOMPARE(line.file, file);
    if (errorHas.isEmpty())
        QCOMPARE(line.error, QString());
    else
        QVERIFY2(line.error.contains(errorHas), qPrintable(line.error));
}

void TestCommandLine::helpIsJapaneseUsage() {
    for (const char *option : {"--help", "-h"}) {
        const CommandLine line = editing::parseCommandLine(
            {QStringLiteral("pagelark"), QLatin1String(option)}, kProgram, kHere);
        QVERIFY(line.exits);
        QCOMPARE(line.exitCode, 0);
        QVERIFY(line.error.isEmpty());
        // Reading lines with value gives an empty string if the output is too short, so the
        // comparison fails cleanly where an index would be out of range.
        const QStringList lines = line.output.split(u'\n');
        QCOMPARE(lines.value(0), QStringLiteral("使い方: pagelark [オプション] [ファイル]"));
        QCOMPARE(lines.value(1), kProgram.summary);
        for (const char *expected : {"-h, --help", "-v, --version", "ファイル"})
            QVERIFY2(line.output.contains(QString::fromUtf8(expected)), expected);
        // Qt's own options are accepted, not advertised.
        QVERIFY(!line.output.contains(QStringLiteral("platform")));
    }
}

void TestCommandLine::nameTakenAsBytes_data() {
    QTest::addColumn<QByteArray>("argument");
    QTest::addColumn<QByteArray>("opens"); // the bytes read by that name; null: nothing
    QTest::addColumn<bool>("writable");    // a write makes the file of exactly that name
    const QByteArray none;
    // Beside each: files whose names the argument's text would come out as.
    QTest::newRow("bytes that are no UTF-8") << QByteArray("\xff\xfe.html") << none << false;
    QTest::newRow("a surrogate written as UTF-8")
        << QByteArray("\xed\xa0\x80.html") << none << false;
    // The literal is split in two because a hex escape takes in every hex digit that follows, and
    // the a of a.html is one. The name with the mark in front does not exist yet, so reading finds
    // nothing, but writing may create it.
    QTest::newRow("a byte order mark the decoder drops") << QByteArray("\xef\xbb\xbf"
                                                                       "a.html")
                                                         << none << true;
    // The bytes EF BF BD are the UTF-8 form of U+FFFD. Two of them name the first file in the
    // test's folder exactly, so this argument is valid and must open it.
    QTest::newRow("a name with real replacement characters")
        << QByteArray("\xef\xbf\xbd\xef\xbf\xbd.html") << QByteArray("two replacements") << true;
    QTest::newRow("Japanese") << QStringLiteral("ページ.html").toUtf8() << QByteArray("ページ")
                              << true;
}

// The name is the bytes given: never the file its text would come out as.
// One that is no text opens nothing and writes nothing.
void TestCommandLine::nameTakenAsBytes() {
    QFETCH(QByteArray, argument);
    QFETCH(QByteArray, opens);
    QFETCH(bool, writable);
    TempDocumentFolder docs;
    // These are the files a lossy conversion would hit by mistake: two undecodable bytes would
    // turn into two replacement characters, three into three, and a dropped byte order mark would
    // leave a.html.
    const QList<std::pair<QString, QByteArray>> files = {
        {QStringLiteral("\uFFFD\uFFFD.html"), "two replacements"},
        {QStringLiteral("\uFFFD\uFFFD\uFFFD.html"), "three replacements"},
        {QStringLiteral("a.html"), "a"},
        {QStringLiteral("ページ.html"), "ページ"},
    };
    for (const auto &[name, bytes] : files)
        QVERIFY(docs.writeBytes(name, bytes));
    const QString file = commandLineFile(argument, docs.path());
    const editing::ReadResult read = editing::readFileBytes(file);
    QCOMPARE(read.ok, !opens.isNull());
    QCOMPARE(read.bytes, opens);
    // The write comes after the read checks, because it creates or overwrites the file that they
    // look for.
    QCOMPARE(editing::writeFileBytes(file, "typed").ok, writable);
    // The expected path is put together from bytes and opened with the system call, so the
    // argument never passes through text on this side of the comparison.
    const QByteArray exact = QFile::encodeName(docs.path()) + '/' + argument;
    const int fd = ::open(exact.constData(), O_RDONLY);
    QCOMPARE(fd >= 0, writable);
    if (fd >= 0)
        ::close(fd);
    for (const auto &[name, bytes] : files) {
        // The file that the argument really names now holds "typed" and is skipped. Every other
        // file must still have its first content.
        if (QFile::encodeName(docs.path(name)) != exact)
            QCOMPARE(docs.readBytes(name), bytes);
    }
}

// ".." is taken as the system takes it: up from the folder the link leads to.
void TestCommandLine::dotsAfterALinkGoUpFromItsTarget() {
    TempDocumentFolder docs;
    QVERIFY(docs.writeBytes(QStringLiteral("real/deep/x.html"), "deep"));
    QVERIFY(docs.writeBytes(QStringLiteral("real/x.html"), "real"));
    QVERIFY(docs.writeBytes(QStringLiteral("x.html"), "beside the link"));
    QVERIFY(QFile::link(docs.path(QStringLiteral("real/deep")), docs.path(QStringLiteral("link"))));
    // Shortened as mere text, link/../x.html would become x.html beside the link. The link leads
    // to real/deep, whose parent is real, so the right file is real/x.html; the three files hold
    // different words to show which one was opened.
    const QString file = commandLineFile("link/../x.html", docs.path());
    QCOMPARE(editing::readFileBytes(file).bytes, QByteArray("real"));
    QCOMPARE(file, docs.path(QStringLiteral("real/x.html")));
    // Where nothing is a link, the name stays as given.
    QCOMPARE(commandLineFile("./real/../x.html", docs.path()), docs.path(QStringLiteral("x.html")));
}

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_command_line.moc"
