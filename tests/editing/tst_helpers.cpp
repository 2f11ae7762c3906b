// Colour numbers, settings lines and the settings folder.
#include "editing/app/app_setup.h"
#include "editing/disk/settings_folder.h"
#include "editing/files/colors.h"
#include "editing/files/settings_line.h"
#include "support/temp_settings.h"
#include <QFile>
#include <QStandardPaths>
#include <QtTest>

using namespace editing;

// Checks the conversions between colours, their numbers and the text lines kept in settings files,
// then the reading of those lines from disk and the choice of the folder that holds them. Many
// cases are tables: a _data method fills rows and the method of the same name runs once per row.
// Tests that write files hold a TempSettingsFolder, which redirects the settings folder while it
// lives. That folder, the default locale and the application name are process-wide, so a test that
// changes one affects those after it. The two declarations here let QTest carry optionals in its
// columns.
Q_DECLARE_METATYPE(std::optional<double>)
Q_DECLARE_METATYPE(std::optional<editing::ColorNumber>)

namespace {

// Every entry a different colour, so that a role mixed up with another shows.
QPalette distinctPalette() {
    QPalette palette;
    int n = 1;
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            // NoRole lies below NColorRoles, so the loop meets it although it names no entry to
            // paint.
            if (role == QPalette::NoRole)
                continue;
            // Red is n itself. With some twenty roles in three groups n stays far below 256, so no
            // two entries match and the channels stay in range. The first entry is (1, 254, 7); at
            // n = 37 blue wraps to 259 % 256 = 3.
            palette.setColor(group, QPalette::ColorRole(role), QColor(n, 255 - n, (n * 7) % 256));
            ++n;
        }
    }
    return palette;
}

// A failed check here returns from this helper, not from the calling test, which is marked as
// failed but runs on. The file is closed and flushed when the QFile goes out of scope, so the
// bytes can be read back as soon as the call returns.
void writeFile(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

} // namespace

class TestHelpers : public QObject {
    Q_OBJECT
private slots:
    // QTest runs this once before the other slots, so a default settings folder looked up by any
    // of them falls in Qt's test location instead of the user's own.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void rgbNumbers_data() {
        QTest::addColumn<ColorNumber>("number");
        QTest::addColumn<QColor>("color");
        QTest::newRow("black") << 0 << QColor(0, 0, 0);
        QTest::newRow("red is the low byte") << 0xFF << QColor(255, 0, 0);
        QTest::newRow("green") << 0xFF00 << QColor(0, 255, 0);
        QTest::newRow("blue is the third byte") << 0xFF0000 << QColor(0, 0, 255);
        // Three different bytes show the order: 0x56 is the low byte and gives red, 0x34 green,
        // 0x12 blue. A swap of red and blue would also fail the single-colour rows.
        QTest::newRow("mixed") << 0x123456 << QColor(0x56, 0x34, 0x12);
        QTest::newRow("white") << 0xFFFFFF << QColor(255, 255, 255);
    }
    void rgbNumbers() {
        QFETCH(ColorNumber, number);
        QFETCH(QColor, color);
        // Plain RGB numbers use the low 24 bits, so even white, 0xFFFFFF, must not be taken for a
        // system colour.
        QVERIFY(!isSystemColor(number));
        QCOMPARE(colorFromNumber(number), color);
        QCOMPARE(numberFromColor(color), number);
        QCOMPARE(rgbNumber(color.red(), color.green(), color.blue()), number);
    }

    void numberOfNonRgbColor() {
        // Whatever the colour's own model, the number is its RGB.
        QCOMPARE(numberFromColor(QColor::fromHsv(0, 255, 255)), 0xFF);
        // The alpha of 40 is dropped: the number is 10 + 20 * 256 + 30 * 65536 = 1971210, the same
        // as for the opaque colour.
        QCOMPARE(numberFromColor(QColor(10, 20, 30, 40)), rgbNumber(10, 20, 30));
    }

    // A system colour has the top bit set and an index in the low bits. These literals are
    // unsigned, and a row's value must have exactly its column's type, hence quint32 here and a
    // cast in the test.
    void systemColors_data() {
        QTest::addColumn<quint32>("number");
        QTest::addColumn<int>("group");
        QTest::addColumn<int>("role");
        QTest::newRow("window background")
            << 0x80000005u << int(QPalette::Active) << int(QPalette::Base);
        QTest::newRow("window text") << 0x80000008u << int(QPalette::Active) << int(QPalette::Text);
        QTest::newRow("button face")
            << 0x8000000Fu << int(QPalette::Active) << int(QPalette::Button);
        QTest::newRow("button text")
            << 0x80000012u << int(QPalette::Active) << int(QPalette::ButtonText);
        QTest::newRow("highlight")
            << 0x8000000Du << int(QPalette::Active) << int(QPalette::Highlight);
        QTest::newRow("highlight text")
            << 0x8000000Eu << int(QPalette::Active) << int(QPalette::HighlightedText);
        QTest::newRow("menu") << 0x80000004u << int(QPalette::Active) << int(QPalette::Window);
        QTest::newRow("menu text")
            << 0x80000007u << int(QPalette::Active) << int(QPalette::WindowText);
        QTest::newRow("shadow") << 0x80000010u << int(QPalette::Active) << int(QPalette::Dark);
        QTest::newRow("3D highlight")
            << 0x80000014u << int(QPalette::Active) << int(QPalette::Light);
        // This row alone expects the Disabled group. The same role in the Active group has another
        // colour in the test palette, so ignoring the group would show.
        QTest::newRow("gray text") << 0x80000011u << int(QPalette::Disabled) << int(QPalette::Text);
        QTest::newRow("tooltip text")
            << 0x80000017u << int(QPalette::Active) << int(QPalette::ToolTipText);
        // Index 0xC8, in the row after this one, has no role of its own and must fall back to the
        // window colour rather than fail.
        QTest::newRow("tooltip background")
            << 0x80000018u << int(QPalette::Active) << int(QPalette::ToolTipBase);
        QTest::newRow("unknown index")
            << 0x800000C8u << int(QPalette::Active) << int(QPalette::Window);
    }
    void systemColors() {
        QFETCH(quint32, number);
        QFETCH(int, group);
        QFETCH(int, role);
        const QPalette palette = distinctPalette();
        // The same 32 bits read as signed: 0x80000005 becomes -2147483648 + 5 = -2147483643, the
        // form that stands in settings lines.
        const auto colorNumber = static_cast<ColorNumber>(number);
        QVERIFY(isSystemColor(colorNumber));
        QCOMPARE(colorFromNumber(colorNumber, palette),
                 palette.color(QPalette::ColorGroup(group), QPalette::ColorRole(role)));
        // Back to a number, a system colour is the RGB it showed.
        QVERIFY(!isSystemColor(numberFromColor(colorFromNumber(colorNumber, palette))));
    }

    void systemColorConstants() {
        // Pins the constant to the value found in settings lines, so that changing its definition
        // cannot pass unnoticed.
        QCOMPARE(kSystemWindowBackground, -2147483643);
        QCOMPARE(colorFromNumber(kSystemWindowBackground, distinctPalette()),
                 distinctPalette().color(QPalette::Base));
    }

    // The lines are built while the table is filled, so each row picks the settingsLine overload
    // by its argument's type. A number has a blank or a minus sign in front and a blank behind;
    // text and truth values have neither. All end in CR LF.
    void writtenLines_data() {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("whole number") << settingsLine(5.0) << QByteArray(" 5 \r\n");
        QTest::newRow("zero") << settingsLine(0.0) << QByteArray(" 0 \r\n");
        // Negative zero has its sign bit set, yet must come out with the leading blank and no
        // minus.
        QTest::newRow("negative zero") << settingsLine(-0.0) << QByteArray(" 0 \r\n");
        QTest::newRow("system colour")
            << settingsLine(-2147483643.0) << QByteArray("-2147483643 \r\n");
        QTest::newRow("int colour")
            << settingsLine(kSystemWindowBackground) << QByteArray("-2147483643 \r\n");
        QTest::newRow("int") << settingsLine(40000) << QByteArray(" 40000 \r\n");
        QTest::newRow("fraction") << settingsLine(10.5) << QByteArray(" 10.5 \r\n");
        QTest::newRow("negative fraction") << settingsLine(-0.25) << QByteArray("-0.25 \r\n");
        // Widened to double, 10.3f is about 10.30000019, so the digits must be chosen at float
        // precision to give 10.3.
        QTest::newRow("float keeps its short form")
            << settingsLine(10.3f) << QByteArray(" 10.3 \r\n");
        QTest::newRow("large, no exponent")
            << settingsLine(1e20) << QByteArray(" 100000000000000000000 \r\n");
        QTest::newRow("True") << settingsLine(true) << QByteArray("True\r\n");
        QTest::newRow("False") << settingsLine(false) << QByteArray("False\r\n");
        QTest::newRow("text") << settingsLine(QStringLiteral("ＭＳ Ｐゴシック"))
                              << (QStringLiteral("ＭＳ Ｐゴシック").toUtf8() + "\r\n");
        // In C++ a string literal converts to bool in preference to a class such as QString.
        // Without an overload that catches it, this call would write True.
        QTest::newRow("literal is text, not a truth value")
            << settingsLine("Arial") << QByteArray("Arial\r\n");
        QTest::newRow("empty text") << settingsLine(QString()) << QByteArray("\r\n");
    }
    void writtenLines() {
        QFETCH(QByteArray, line);
        QFETCH(QByteArray, expected);
        QCOMPARE(line, expected);
    }

    // Blanks and tabs are allowed around a number but not within it, and the whole line must be
    // used up. Anything else gives an empty optional, which keeps a bad line apart from a real 0.
    // Exponents and hexadecimal are refused even though common parsers take them.
    void numbers_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<std::optional<double>>("expected");
        const std::optional<double> none;
        QTest::newRow("fraction") << "7.9" << std::optional<double>(7.9);
        QTest::newRow("blanks around") << " 40000 " << std::optional<double>(40000);
        QTest::newRow("as written, negative")
            << "-2147483643 " << std::optional<double>(-2147483643.0);
        QTest::newRow("plus sign") << "+5" << std::optional<double>(5);
        QTest::newRow("tabs") << "\t12\t" << std::optional<double>(12);
        QTest::newRow("trailing point") << "5." << std::optional<double>(5);
        QTest::newRow("leading point") << ".5" << std::optional<double>(0.5);
        QTest::newRow("word") << "word" << none;
        QTest::newRow("empty") << "" << none;
        QTest::newRow("blanks only") << "   " << none;
        QTest::newRow("sign only") << "-" << none;
        QTest::newRow("point only") << "." << none;
        QTest::newRow("blank after sign") << "- 5" << none;
        QTest::newRow("blank inside") << "1 2" << none;
        QTest::newRow("two points") << "1.2.3" << none;
        QTest::newRow("trailing letters") << "12abc" << none;
        QTest::newRow("exponent") << "1e3" << none;
        QTest::newRow("comma in the C locale") << "1,5" << none;
        QTest::newRow("hexadecimal") << "0x10" << none;
        QTest::newRow("full-width digits") << "１２" << none;
    }
    void numbers() {
        QFETCH(QString, line);
        QFETCH(std::optional<double>, expected);
        QCOMPARE(settingsNumber(line), expected);
    }

    void numberWithLocaleDecimalPoint() {
        // A default-constructed QLocale is a copy of the current default, kept so that it can be
        // put back.
        const QLocale before;
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        const auto comma = settingsNumber(QStringLiteral(" 10,5 "));
        const auto point = settingsNumber(QStringLiteral("10.5"));
        // Restored before the checks, because a failing QCOMPARE returns at once and would leave
        // the German locale set for later tests.
        QLocale::setDefault(before);
        QCOMPARE(comma, std::optional<double>(10.5));
        QCOMPARE(point, std::optional<double>(10.5));
    }

    // Both programs' colour settings: rounded, within 32 bits, system colours as written.
    void colorNumbers_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<std::optional<ColorNumber>>("expected");
        const std::optional<ColorNumber> none;
        QTest::newRow("red") << " 255 " << std::optional<ColorNumber>(255);
        QTest::newRow("rounded up") << "254.5001" << std::optional<ColorNumber>(255);
        // An exact half goes to the even neighbour, so 2.5 gives 2, not 3. The row before lies
        // just over the half and rounds up whichever rule is used.
        QTest::newRow("half to even") << "2.5" << std::optional<ColorNumber>(2);
        QTest::newRow("system colour as written")
            << "-2147483643 " << std::optional<ColorNumber>(kSystemWindowBackground);
        QTest::newRow("lowest") << "-2147483648" << std::optional<ColorNumber>(INT32_MIN);
        QTest::newRow("highest") << "2147483647" << std::optional<ColorNumber>(INT32_MAX);
        // One past INT32_MAX must be refused, not wrapped to the negative -2147483648, which would
        // read as a system colour.
        QTest::newRow("past 32 bits") << "2147483648" << none;
        QTest::newRow("below 32 bits") << "-2147483649" << none;
        // Four hundred nines exceed the largest double, about 1.8e308, so this covers a number
        // that overflows before the 32-bit range is even looked at.
        QTest::newRow("many digits") << QString(400, u'9') << none;
        QTest::newRow("word") << "red" << none;
        QTest::newRow("empty") << "" << none;
    }
    void colorNumbers() {
        QFETCH(QString, line);
        QFETCH(std::optional<ColorNumber>, expected);
        QCOMPARE(settingsColorNumber(line), expected);
    }

    void writtenNumbersReadBack_data() {
        QTest::addColumn<double>("number");
        QTest::newRow("integer") << 5.0;
        QTest::newRow("negative") << -2147483643.0;
        QTest::newRow("fraction") << 10.5;
        QTest::newRow("small fraction") << 0.1;
    }
    void writtenNumbersReadBack() {
        QFETCH(double, number);
        // chopped(2) takes off the CR LF, as reading from a file would; the blanks stay, so " 5 "
        // is what gets parsed.
        const QString line = QString::fromUtf8(settingsLine(number)).chopped(2);
        // Optionals are compared with ==, without the tolerance QCOMPARE gives plain doubles, so
        // 0.1 must come back as exactly the same value.
        QCOMPARE(settingsNumber(line), std::optional<double>(number));
    }

    // Only the exact text True counts. Another case, a blank on either side or a nonzero number
    // such as -1 reads as false, and there is no third result for a malformed line.
    void truthValues_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("expected");
        QTest::newRow("True") << "True" << true;
        QTest::newRow("lower case") << "true" << false;
        QTest::newRow("upper case") << "TRUE" << false;
        QTest::newRow("trailing blank") << "True " << false;
        QTest::newRow("leading blank") << " True" << false;
        QTest::newRow("False") << "False" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("number") << "-1" << false;
    }
    void truthValues() {
        QFETCH(QString, line);
        QFETCH(bool, expected);
        QCOMPARE(settingsTrue(line), expected);
    }

    // The first line comes back without its line end, be it CR LF, LF, CR or the end of the file,
    // and with its blanks kept. The Shift_JIS row starts with byte 0x82, which cannot begin a
    // UTF-8 character, so the reader has to recognise the other encoding from the bytes.
    void readLines_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("expected");
        QTest::newRow("first of several") << QByteArray("abc\r\ndef\r\n") << "abc";
        QTest::newRow("no line end") << QByteArray("abc") << "abc";
        QTest::newRow("LF") << QByteArray("a\nb\n") << "a";
        QTest::newRow("CR") << QByteArray("a\rb\r") << "a";
        // An empty file is still a readable one: the result is an empty string, not an empty
        // optional.
        QTest::newRow("empty file") << QByteArray() << "";
        QTest::newRow("empty first line") << QByteArray("\r\nx\r\n") << "";
        QTest::newRow("blanks kept") << QByteArray(" 5 \r\n") << " 5 ";
        QTest::newRow("UTF-8") << (QStringLiteral("ＭＳ Ｐゴシック").toUtf8() + "\r\n")
                               << QStringLiteral("ＭＳ Ｐゴシック");
        // The literal is split because a hex escape takes in all hex digits that follow. Joined
        // up, the A of Arial would become part of \xBF.
        QTest::newRow("UTF-8 with BOM") << QByteArray("\xEF\xBB\xBF"
                                                      "Arial\r\n")
                                        << "Arial";
        // "ＭＳ Ｐゴシック" as written on a Japanese system.
        QTest::newRow("Shift_JIS")
            << QByteArray("\x82\x6C\x82\x72\x20\x82\x6F\x83\x53\x83\x56\x83\x62\x83\x4E\r\n")
            << QStringLiteral("ＭＳ Ｐゴシック");
        // Over 300 KB follow the first line, so the length of the rest of the file must not affect
        // the result.
        QTest::newRow("short first line of a large file")
            << (QByteArray("12\r\n") + QByteArray(300 * 1024, 'x') + "\r\n") << "12";
    }
    void readLines() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, expected);
        // Must exist before settingsPath is called, since that path is built from the folder
        // currently set.
        TempSettingsFolder folder;
        writeFile(settingsPath(QStringLiteral("line.ini")), bytes);
        QCOMPARE(readSettingsLine(settingsPath(QStringLiteral("line.ini"))),
                 std::optional<QString>(expected));
    }

    void readMissingOrUnreadable() {
        TempSettingsFolder folder;
        // A file that cannot be read gives an empty optional, so callers can tell it from a file
        // whose first line is empty.
        QVERIFY(!readSettingsLine(folder.filePath(QStringLiteral("missing.ini"))));
        QVERIFY(!readSettingsLine(folder.path())); // a folder
    }

    void writtenTextReadBack() {
        TempSettingsFolder folder;
        const QString name = QStringLiteral("ＭＳ Ｐゴシック");
        // settingsLine supplies the CR LF itself, and writeFile stores the bytes unchanged, so
        // this joins the writing and reading halves on non-ASCII text.
        writeFile(settingsPath(QStringLiteral("FontName.ini")), settingsLine(name));
        QCOMPARE(readSettingsLine(settingsPath(QStringLiteral("FontName.ini"))),
                 std::optional<QString>(name));
    }

    void temporarySettingsFolder() {
        // Declared outside the inner block so that the path can still be checked once the folder
        // object is gone.
        QString path;
        {
            TempSettingsFolder folder;
            QVERIFY(folder.isValid());
            path = folder.path();
            QCOMPARE(settingsFolder(), path);
            QCOMPARE(settingsPath(QStringLiteral("FontName.ini")),
                     path + QStringLiteral("/FontName.ini"));
        }
        // Leaving the block ran the destructor, which must both delete the folder and stop
        // settingsFolder from naming it.
        QVERIFY(!QFileInfo::exists(path));
        QVERIFY(settingsFolder() != path);
    }

    void settingsFolderIsMadeWhenMissing() {
        TempSettingsFolder folder;
        // Neither a nor a/b exists yet, so the parent has to be made as well.
        const QString nested = folder.filePath(QStringLiteral("a/b"));
        setSettingsFolder(nested);
        QCOMPARE(settingsFolder(), nested);
        QVERIFY(QFileInfo(nested).isDir());
        // Points the setting back at the temporary folder itself, the state its object set up,
        // before that object is destroyed.
        setSettingsFolder(folder.path());
    }

    void defaultSettingsFolderIsTheProgramsOwn() {
        // Test mode keeps this away from the real ~/.config.
        const QString before = QCoreApplication::applicationName();
        QCoreApplication::setApplicationName(QStringLiteral("pagelark"));
        QCoreApplication::setOrganizationName(QString());
        // No TempSettingsFolder is alive here, so this takes the default path, built from the
        // application name. It has to be called while the test's name is set.
        const QString folder = settingsFolder();
        // Put back before the checks, since a failing one would return and leave the changed name
        // for whatever runs next.
        QCoreApplication::setApplicationName(before);
        QVERIFY2(folder.endsWith(QStringLiteral("/pagelark")), qPrintable(folder));
        QVERIFY(QFileInfo(folder).isDir());
    }
};

// Supplies main, which creates the application object and runs the slots. The moc file is included
// after it because a class with Q_OBJECT is defined in this source file, not in a header.
QTEST_MAIN(TestHelpers)
#include "tst_helpers.moc"
