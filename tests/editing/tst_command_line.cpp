// The programs' command line, read before any application object exists.
#include "editing/command_line.h"
#include <QtTest>

using editing::CommandLine;

namespace {
const editing::ProgramCommand kProgram{QStringLiteral("pagelark"), QStringLiteral("Pagelark 2.3"),
                                       QStringLiteral("一行の説明")};
const QString kHere = QStringLiteral("/home/user/pages");
} // namespace

class TestCommandLine : public QObject {
    Q_OBJECT
private slots:
    void parse_data();
    void parse();
    void helpIsJapaneseUsage();
};

void TestCommandLine::parse_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("exits");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("errorHas");
    const QString none;
    QTest::newRow("nothing") << QStringList{} << false << 0 << none << none << none;
    QTest::newRow("relative file")
        << QStringList{"a.html"} << false << 0 << none << kHere + "/a.html" << none;
    QTest::newRow("relative with dots") << QStringList{"../site/./b.html"} << false << 0 << none
                                        << "/home/user/site/b.html" << none;
    QTest::newRow("absolute file")
        << QStringList{"/tmp/x y.html"} << false << 0 << none << "/tmp/x y.html" << none;
    QTest::newRow("Japanese name")
        << QStringList{"ページ.html"} << false << 0 << none << kHere + "/ページ.html" << none;
    QTest::newRow("name like an option after --")
        << QStringList{"--", "-v.html"} << false << 0 << none << kHere + "/-v.html" << none;
    QTest::newRow("Qt's own options pass") << QStringList{"-platform", "offscreen", "a.html"}
                                           << false << 0 << none << kHere + "/a.html" << none;
    QTest::newRow("--version") << QStringList{"--version"} << true << 0 << "Pagelark 2.3\n"
                               << none << none;
    QTest::newRow("-v") << QStringList{"-v"} << true << 0 << "Pagelark 2.3\n" << none << none;
    QTest::newRow("version wins over a file")
        << QStringList{"a.html", "--version"} << true << 0 << "Pagelark 2.3\n"
        << none << none;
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
        const QStringList lines = line.output.split(u'\n');
        QCOMPARE(lines.value(0), QStringLiteral("使い方: pagelark [オプション] [ファイル]"));
        QCOMPARE(lines.value(1), kProgram.summary);
        for (const char *expected : {"-h, --help", "-v, --version", "ファイル"})
            QVERIFY2(line.output.contains(QString::fromUtf8(expected)), expected);
        // Qt's own options are accepted, not advertised.
        QVERIFY(!line.output.contains(QStringLiteral("platform")));
    }
}

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_command_line.moc"
