// The real programs started from a shell with no display: --help and
// --version print and end, a usage error ends with 2; no window is opened.
#include <QProcess>
#include <QtTest>

// Runs the two built programs as child processes and compares their exit code, standard output and
// standard error with a table. QtTest pairs withoutDisplay_data with withoutDisplay by name and
// calls the latter once for each row. The child's environment is stripped of its display
// variables, so a row passes only if the program can answer and end without a display.
class TestProgramCommandLine : public QObject {
    Q_OBJECT
private slots:
    void withoutDisplay_data();
    void withoutDisplay();
};

void TestProgramCommandLine::withoutDisplay_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("output");      // the whole output, or its first line
    QTest::addColumn<QString>("errorStarts"); // empty: nothing on standard error
    // PAGELARK_PROGRAM and QUILLBECK_PROGRAM must expand to string literals, as QStringLiteral
    // accepts nothing else.
    const QString pagelark = QStringLiteral(PAGELARK_PROGRAM);
    const QString quillbeck = QStringLiteral(QUILLBECK_PROGRAM);
    QTest::newRow("pagelark --version")
        << pagelark << QStringList{"--version"} << 0 << "Pagelark 2.3\n"
        << QString();
    QTest::newRow("quillbeck --version")
        << quillbeck << QStringList{"--version"} << 0 << "Quillbeck 2.3\n"
        << QString();
    QTest::newRow("pagelark --help") << pagelark << QStringList{"--help"} << 0
                                     << "使い方: pagelark [オプション] [ファイル]" << QString();
    QTest::newRow("quillbeck -h") << quillbeck << QStringList{"-h"} << 0
                                  << "使い方: quillbeck [オプション] [ファイル]" << QString();
    QTest::newRow("pagelark, two files") << pagelark << QStringList{"a.html", "b.html"} << 2
                                         << QString() << "pagelark: 開けるファイルは1つだけです";
    QTest::newRow("quillbeck, unknown option") << quillbeck << QStringList{"--nonsense"} << 2
                                               << QString() << "quillbeck: 不明なオプションです";
}

void TestProgramCommandLine::withoutDisplay() {
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, output);
    QFETCH(QString, errorStarts);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // QT_QPA_PLATFORM goes as well, because an inherited value such as offscreen would let a
    // window open with no display.
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QLatin1String(name));
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(program, arguments);
    QVERIFY(process.waitForStarted());
    // A program that opened its window would wait here until it was killed.
    QVERIFY2(process.waitForFinished(20000), "the program did not end by itself");
    // The exit code means something only after a normal exit, so a crash is ruled out first.
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), exitCode);
    const QString out = QString::fromUtf8(process.readAllStandardOutput());
    const QString err = QString::fromUtf8(process.readAllStandardError());
    // An expectation that ends in a line break is the whole output: "Pagelark 2.3\n" fails if
    // anything follows it. The help rows have no line break, so just the first line counts, and an
    // empty expectation needs an empty first line.
    if (output.endsWith(u'\n'))
        QCOMPARE(out, output);
    else
        QCOMPARE(out.section(u'\n', 0, 0), output);
    if (errorStarts.isEmpty())
        QCOMPARE(err, QString());
    else
        QVERIFY2(err.startsWith(errorStarts), qPrintable(err));
}

QTEST_GUILESS_MAIN(TestProgramCommandLine)
#include "tst_program_command_line.moc"
