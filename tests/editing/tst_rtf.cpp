#include "editing/rtf/rtf.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

using editing::RtfFormat;
using editing::RtfRun;
using editing::RtfRuns;

Q_DECLARE_METATYPE(editing::RtfRuns)

namespace {

RtfFormat format(const QString &font = {}, double size = 12, const QString &flags = {},
                 const QColor &color = QColor()) {
    RtfFormat f;
    f.fontName = font;
    f.fontSize = size;
    f.bold = flags.contains(u'b');
    f.italic = flags.contains(u'i');
    f.underline = flags.contains(u'u');
    f.color = color;
    return f;
}

RtfRun run(const QString &text, const RtfFormat &f = RtfFormat()) {
    return RtfRun{text, f};
}

// One line per run: "font|size|flags|colour:text", so a failure shows what differs.
QStringList describe(const RtfRuns &runs) {
    QStringList lines;
    for (const RtfRun &r : runs) {
        const RtfFormat &f = r.format;
        QString flags =
            QString(f.bold ? "b" : "") + (f.italic ? "i" : "") + (f.underline ? "u" : "");
        lines << QStringLiteral("%1|%2|%3|%4:%5")
                     .arg(f.fontName, QString::number(f.fontSize), flags.isEmpty() ? "-" : flags,
                          f.color.isValid() ? f.color.name() : "auto", r.text);
    }
    return lines;
}

QString plainText(const RtfRuns &runs) {
    QString text;
    for (const RtfRun &r : runs)
        text += r.text;
    return text;
}

// What reading the written runs must give: no empty runs, neighbours of one format merged.
RtfRuns merged(const RtfRuns &runs) {
    RtfRuns out;
    for (const RtfRun &r : runs) {
        if (r.text.isEmpty())
            continue;
        if (!out.isEmpty() && out.last().format == r.format)
            out.last().text += r.text;
        else
            out.append(r);
    }
    return out;
}

QString dataPath(const QString &name) {
    return QFINDTESTDATA(QStringLiteral("data/rtf/") + name);
}

QByteArray fixture(const QString &name) {
    QFile file(dataPath(name));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(name));
    return file.readAll();
}

// The structure other readers rely on: 7-bit, balanced groups closing at the very end,
// and every \uN followed by exactly the \ucN fallback characters it announces.
QString strictnessFault(const QByteArray &rtf) {
    if (!rtf.startsWith("{\\rtf1\\ansi\\ansicpg932\\deff0"))
        return "header";
    int depth = 0;
    int uc = 1;
    QVector<int> ucStack;
    for (qsizetype i = 0; i < rtf.size(); ++i) {
        const char c = rtf[i];
        if (uchar(c) >= 0x80 || (uchar(c) < 0x20 && c != '\r' && c != '\n'))
            return QStringLiteral("byte %1 at %2").arg(int(uchar(c))).arg(i);
        if (c == '{') {
            ++depth;
            ucStack.append(uc);
        } else if (c == '}') {
            if (--depth < 0)
                return "unbalanced";
            uc = ucStack.takeLast();
            if (depth == 0 && i != rtf.size() - 1)
                return "text after the document";
        } else if (c == '\\' && i + 1 < rtf.size()) {
            const char next = rtf[i + 1];
            if (!QChar::isLetter(uchar(next))) {
                ++i;
                continue;
            }
            qsizetype j = i + 1;
            while (j < rtf.size() && QChar::isLetter(uchar(rtf[j])))
                ++j;
            const QByteArray word = rtf.mid(i + 1, j - i - 1);
            const qsizetype numberStart = j;
            if (j < rtf.size() && rtf[j] == '-')
                ++j;
            while (j < rtf.size() && QChar::isDigit(uchar(rtf[j])))
                ++j;
            const int number = rtf.mid(numberStart, j - numberStart).toInt();
            if (j < rtf.size() && rtf[j] == ' ')
                ++j;
            i = j - 1;
            if (word == "uc")
                uc = number;
            if (word != "u")
                continue;
            for (int k = 0; k < uc; ++k) { // each fallback is \'hh or one plain character
                if (rtf.mid(j, 2) == "\\'")
                    j += 4;
                else if (j < rtf.size() && rtf[j] != '\\' && rtf[j] != '{' && rtf[j] != '}')
                    j += 1;
                else
                    return QStringLiteral("fallback of \\u at %1").arg(i);
            }
            i = j - 1;
        }
    }
    return depth == 0 ? QString() : "unclosed";
}

} // namespace

class TestRtf : public QObject {
    Q_OBJECT

private slots:
    void roundTrip_data();
    void roundTrip();
    void writtenRtfIsStrict_data() { roundTrip_data(); }
    void writtenRtfIsStrict();
    void fallbackServesReadersWithoutUnicode_data();
    void fallbackServesReadersWithoutUnicode();
    void writerMergesAndRoundsWhatRtfCannotHold();
    void readsFixtures_data();
    void readsFixtures();
    void readsText_data();
    void readsText();
    void readsFormatting_data();
    void readsFormatting();
    void survivesMalformedInput_data();
    void survivesMalformedInput();
    void survivesEveryTruncation_data();
    void survivesEveryTruncation();
    void survivesFuzzFindings();
    void looksLikeRtf_data();
    void looksLikeRtf();
    void readsPastItsCapsAsPlainText_data();
    void readsPastItsCapsAsPlainText();
};

void TestRtf::roundTrip_data() {
    QTest::addColumn<RtfRuns>("runs");
    const RtfFormat gothic = format(u"ＭＳ Ｐゴシック"_qs, 10.5);
    QTest::newRow("empty") << RtfRuns{};
    QTest::newRow("empty text") << RtfRuns{run(""), run("", format("Arial", 20, "b"))};
    QTest::newRow("plain") << RtfRuns{run("Hello, world.")};
    QTest::newRow("syntax characters") << RtfRuns{run("a\\b{c}d;e \\par {\\rtf1 }}")};
    QTest::newRow("only line breaks") << RtfRuns{run("\n\n\n")};
    QTest::newRow("trailing line break") << RtfRuns{run("line one\nline two\n")};
    QTest::newRow("tabs") << RtfRuns{run("\tcol1\tcol2\t\t\n\t")};
    QTest::newRow("leading and doubled spaces")
        << RtfRuns{run("  two"), run(" bold  ", format({}, 12, "b"))};
    QTest::newRow("digits and hyphen after a format change") << RtfRuns{
        run("12", format({}, 12, "b")), run("-34", format({}, 12)), run("5", format({}, 21))};
    QTest::newRow("japanese") << RtfRuns{
        run(u"あいうえお漢字カタカナｱｲｳ①〜ー\n日本語。"_qs, gothic)};
    QTest::newRow("japanese font name ascii text") << RtfRuns{run("Latin text", gothic)};
    QTest::newRow("half-width katakana only") << RtfRuns{run(u"ｱｲｳｴｵ"_qs)};
    QTest::newRow("outside code page 932")
        << RtfRuns{run(u"é ñ ß € 한국어 中文简体 ∑"_qs, format("Arial"))};
    QTest::newRow("mixed japanese and latin-1 in one font") << RtfRuns{run(u"日本 é café"_qs)};
    QTest::newRow("outside the BMP") << RtfRuns{run(u"a😀b𠮷c"_qs, gothic)};
    QTest::newRow("control characters") << RtfRuns{run(QString("a\rb") + QChar(1) + QChar(0x7f))};
    QTest::newRow("special spaces and quotes")
        << RtfRuns{run(u"a\u00a0b\u3000c\u2014d\u2019e\u00adf\u2011g\ufffdh"_qs)};
    QTest::newRow("fractional and extreme sizes")
        << RtfRuns{run("a", format({}, 10.5)), run("b", format({}, 0.5)),
                   run("c", format({}, 1638)), run("d", format({}, 72.5))};
    QTest::newRow("every format") << RtfRuns{
        run("plain ", format("Times New Roman")),
        run("bold ", format("Times New Roman", 12, "b")),
        run("italic ", format("Times New Roman", 12, "i")),
        run("under ", format("Times New Roman", 12, "u")),
        run("all ", format("Arial", 14, "biu", QColor(255, 0, 0))),
        run("blue ", format("Arial", 14, "", QColor(0, 0, 255))),
        run("black ", format("Arial", 14, "", QColor(0, 0, 0))),
        run("auto", format("Arial", 14))};
    QTest::newRow("same format apart")
        << RtfRuns{run("a", format({}, 12, "b")), run("b"), run("c", format({}, 12, "b"))};
    QTest::newRow("font names") << RtfRuns{
        run("1", format(u"ＭＳ 明朝"_qs)),   run("2", format(u"Café Sans"_qs)),
        run("3", format(u"맑은 고딕"_qs)),   run("4", format("Odd{}\\;Name")),
        run("5", format(u"名前 with é"_qs)), run("6", format(""))};
    QTest::newRow("japanese over several runs") << RtfRuns{
        run(u"見出し"_qs, format(u"ＭＳ ゴシック"_qs, 16, "b")),
        run("\n", format(u"ＭＳ ゴシック"_qs, 16)),
        run(u"本文の\tテキスト"_qs, format(u"ＭＳ 明朝"_qs, 10.5, "", QColor(0, 128, 0))),
        run(u"下線"_qs, format(u"ＭＳ 明朝"_qs, 10.5, "u")), run("\n", format())};
}

void TestRtf::roundTrip() {
    QFETCH(RtfRuns, runs);
    const QByteArray rtf = editing::writeRtf(runs);
    const auto result = editing::readRtf(rtf);
    QVERIFY(result.ok);
    QCOMPARE(describe(result.runs), describe(merged(runs)));
}

void TestRtf::writtenRtfIsStrict() {
    QFETCH(RtfRuns, runs);
    const QByteArray rtf = editing::writeRtf(runs);
    QCOMPARE(strictnessFault(rtf), QString());
}

void TestRtf::fallbackServesReadersWithoutUnicode_data() {
    QTest::addColumn<RtfRuns>("runs");
    QTest::addColumn<QString>("fallback");
    // Double-byte characters fall back to '?': their bytes would double the document.
    QTest::newRow("japanese") << RtfRuns{run(u"あ漢ｱ①ー"_qs, format(u"ＭＳ 明朝"_qs))}
                              << u"??ｱ??"_qs;
    QTest::newRow("latin-1 in a latin font")
        << RtfRuns{run(u"café – “q”"_qs, format("Arial"))} << u"café – “q”"_qs;
    QTest::newRow("latin-1 with japanese") << RtfRuns{run(u"é日"_qs)} << u"??"_qs;
    QTest::newRow("in no code page") << RtfRuns{run(u"한😀"_qs)} << "???";
    QTest::newRow("fonts keep their own code page")
        << RtfRuns{run(u"日本"_qs, format(u"ＭＳ 明朝"_qs)), run(u"é"_qs, format("Arial"))}
        << u"??é"_qs;
}

// A reader that knows no \uN reads the one-byte fallback in the font's charset.
void TestRtf::fallbackServesReadersWithoutUnicode() {
    QFETCH(RtfRuns, runs);
    QFETCH(QString, fallback);
    QByteArray rtf = editing::writeRtf(runs);
    const QString withoutUnicode =
        QString::fromLatin1(rtf).remove(QRegularExpression(QStringLiteral("\\\\u-?[0-9]+ ?")));
    const auto result = editing::readRtf(withoutUnicode.toLatin1());
    QCOMPARE(plainText(result.runs), fallback);
    QCOMPARE(result.runs.first().format.fontName, runs.first().format.fontName);
}

void TestRtf::writerMergesAndRoundsWhatRtfCannotHold() {
    RtfFormat quarter = format("Arial", 10.3);
    RtfFormat hsv = format("Arial", 10.5);
    hsv.color = QColor::fromHsv(0, 255, 255, 100); // red, with an alpha RTF cannot hold
    const auto result = editing::readRtf(
        editing::writeRtf({run("a", quarter), run("b", format("Arial", 10.5)), run("c", hsv),
                           run("d", format("Arial", -3)), run("e", format("Arial", 1e300))}));
    QCOMPARE(describe(result.runs), (QStringList{"Arial|10.5|-|auto:ab", "Arial|10.5|-|#ff0000:c",
                                                 "Arial|12|-|auto:d", "Arial|1638|-|auto:e"}));
}

void TestRtf::readsFixtures_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("runs");
    const QString mincho = u"ＭＳ 明朝|10.5|"_qs;
    const QString gothic = u"ＭＳ Ｐゴシック|14|"_qs;
    QTest::newRow("japanese word processor")
        << "japanese_word_processor.rtf"
        << QStringList{mincho + u"-|auto:こんにちは"_qs, "Times New Roman|10.5|-|auto:Hello",
                       mincho + u"-|auto:テスト"_qs,     "Times New Roman|10.5|-|auto:\n",
                       gothic + u"b|auto:見出し"_qs,     gothic + "-|auto:\t",
                       gothic + u"i|#ff0000:太字"_qs,    gothic + "bi|#ff0000:2",
                       gothic + "-|#ff0000:x",           mincho + u"-|auto:①é"_qs,
                       "Times New Roman|10.5|-|auto:\n", mincho + u"u|#0000ff:リンク"_qs,
                       "Times New Roman|10.5|-|auto:\n"};
    QTest::newRow("latin converter")
        << "latin_converter.rtf"
        << QStringList{u"Calibri|11|-|auto:Café naïve — “quoted”\n"_qs,
                       u"Symbol|11|-|auto:·\t"_qs,
                       "Calibri|11|-|auto:bullet\n",
                       "Calibri|11|b|#c0504d:Red bold",
                       "Calibri|11|-|auto:, ",
                       "Calibri|11|i|auto:italic",
                       "Calibri|11|-|auto:, ",
                       "Calibri|11|u|auto:under",
                       "Calibri|11|-|auto:, ",
                       "Calibri|11|u|auto:words",
                       "Calibri|11|-|auto:, ",
                       "Arial|9|-|#00b050:small green",
                       u"Calibri|11|-|auto:\nnon\u00a0breaking\u2011hyphen\u00adsoft {braces} "
                       u"back\\slash\nnext\n"_qs};
    QTest::newRow("unicode escapes")
        << "unicode_escapes.rtf"
        << QStringList{u"ＭＳ 明朝|10.5|-|#008000:あい鬱 うえ😀"_qs, "Arial|12|-|auto: end\n"};
}

void TestRtf::readsFixtures() {
    QFETCH(QString, file);
    QFETCH(QStringList, runs);
    const auto result = editing::readRtf(fixture(file));
    QVERIFY(result.ok);
    QCOMPARE(describe(result.runs), runs);
    // and what we write of it reads back the same
    QCOMPARE(describe(editing::readRtf(editing::writeRtf(result.runs)).runs), runs);
}

void TestRtf::readsText_data() {
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("text");
    QTest::newRow("shift_jis in the font's charset")
        << QByteArray("{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset128 M;}}\\f0 \\'82\\'a0\\'8a\\'bf}")
        << u"あ漢"_qs;
    QTest::newRow("shift_jis by the document code page")
        << QByteArray("{\\rtf1\\ansi\\ansicpg932{\\fonttbl{\\f0 M;}}\\'82\\'a0}") << u"あ"_qs;
    QTest::newRow("code page without a font table")
        << QByteArray("{\\rtf1\\ansi\\ansicpg932 \\'82\\'a0}") << u"あ"_qs;
    QTest::newRow("default charset follows the code page")
        << QByteArray("{\\rtf1\\ansi\\ansicpg932{\\fonttbl{\\f0\\fcharset1 M;}}\\'82\\'a0}")
        << u"あ"_qs;
    QTest::newRow("ansi font in a japanese document")
        << QByteArray("{\\rtf1\\ansi\\ansicpg932{\\fonttbl{\\f0\\fcharset128 M;}{\\f1\\fcharset0 "
                      "A;}}\\f0\\'82\\'a0\\f1\\'e9}")
        << u"あé"_qs;
    QTest::newRow("trail byte as a plain character")
        << QByteArray("{\\rtf1\\ansi\\ansicpg932 \\'83e\\'83X\\'83g}") << u"テスト"_qs;
    QTest::newRow("trail byte as an escaped backslash")
        << QByteArray("{\\rtf1\\ansi\\ansicpg932 \\'95\\\\x}") << u"表x"_qs;
    QTest::newRow("raw 8-bit bytes")
        << QByteArray("{\\rtf1\\ansi\\ansicpg932 \x82\xa0 ok}") << u"あ ok"_qs;
    QTest::newRow("line break between the two bytes")
        << QByteArray("{\\rtf1\\ansi\\ansicpg932 \\'82\r\n\\'a0}") << u"あ"_qs;
    QTest::newRow("lead byte before a control word")
        << QByteArray("{\\rtf1\\ansi\\ansicpg932 \\'82\\par x}") << u"\ufffd\nx"_qs;
    QTest::newRow("gbk") << QByteArray("{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset134 S;}}\\f0 "
                                       "\\'d6\\'d0\\'ce\\'c4}")
                         << u"中文"_qs;
    QTest::newRow("big5") << QByteArray("{\\rtf1\\ansi\\ansicpg950 \\'a4\\'a4}") << u"中"_qs;
    QTest::newRow("korean") << QByteArray("{\\rtf1\\ansi\\ansicpg949 \\'c7\\'d1}") << u"한"_qs;
    QTest::newRow("cyrillic") << QByteArray("{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset204 C;}}\\f0 "
                                            "\\'cf\\'f0\\'e8\\'e2\\'e5\\'f2}")
                              << u"Привет"_qs;
    QTest::newRow("cpg of a font") << QByteArray("{\\rtf1\\ansi{\\fonttbl{\\f0\\cpg1251 C;}}\\f0 "
                                                 "\\'e0}")
                                   << u"а"_qs;
    QTest::newRow("mac roman") << QByteArray("{\\rtf1\\mac \\'8e}") << u"é"_qs;
    QTest::newRow("code page iconv lacks reads as 1252")
        << QByteArray("{\\rtf1\\ansi\\ansicpg720 \\'e9\\par\\'e9}") << u"é\né"_qs;
    QTest::newRow("unknown code page reads as 1252")
        << QByteArray("{\\rtf1\\ansi\\ansicpg99999 \\'e9}") << u"é"_qs;
    QTest::newRow("unicode with ? fallback") << QByteArray("{\\rtf1 \\u12354?x}") << u"あx"_qs;
    QTest::newRow("negative unicode") << QByteArray("{\\rtf1 \\u-211?}") << u"Ｍ"_qs;
    QTest::newRow("fallback of two escapes")
        << QByteArray("{\\rtf1\\ansicpg932\\uc2\\u12354\\'82\\'a0x}") << u"あx"_qs;
    QTest::newRow("no fallback") << QByteArray("{\\rtf1\\uc0\\u12354\\u12356 x}") << u"あいx"_qs;
    QTest::newRow("uc belongs to its group")
        << QByteArray("{\\rtf1{\\uc0\\u12354}\\u12356?}") << u"あい"_qs;
    QTest::newRow("fallback stops at the group end")
        << QByteArray("{\\rtf1{\\uc3\\u12354?}x}") << u"あx"_qs;
    QTest::newRow("a control word counts as one fallback character")
        << QByteArray("{\\rtf1\\uc2\\u12354\\emdash?x}") << u"あx"_qs;
    QTest::newRow("space after \\u is its delimiter")
        << QByteArray("{\\rtf1\\u12354 ?x}") << u"あx"_qs;
    QTest::newRow("surrogate pair") << QByteArray("{\\rtf1 \\u-10179?\\u-8704?}") << u"😀"_qs;
    QTest::newRow("unpaired surrogates")
        << QByteArray("{\\rtf1 a\\u-10179?b\\u-8704?c}") << u"a\ufffdb\ufffdc"_qs;
    QTest::newRow("code point past the BMP") << QByteArray("{\\rtf1 \\u128512?}") << u"😀"_qs;
    QTest::newRow("escapes and symbols")
        << QByteArray("{\\rtf1 \\{\\}\\\\\\~\\-\\_\\emdash\\endash\\bullet\\lquote\\rquote"
                      "\\ldblquote\\rdblquote}")
        << u"{}\\\u00a0\u00ad\u2011—–•‘’“”"_qs;
    QTest::newRow("line ends in the file are no text")
        << QByteArray("{\\rtf1 a\r\nb\rc\nd}") << "abcd";
    QTest::newRow("escaped line end is a paragraph") << QByteArray("{\\rtf1 a\\\nb}") << "a\nb";
    QTest::newRow("breaks") << QByteArray("{\\rtf1 a\\par b\\line c\\tab d\\page e\\sect f}")
                            << "a\nb\nc\td\ne\nf";
    QTest::newRow("table cells and rows")
        << QByteArray("{\\rtf1 \\trowd\\cellx1000\\cellx2000 a\\cell b\\cell\\row}") << "a\tb\t\n";
    QTest::newRow("ignorable destinations")
        << QByteArray("{\\rtf1 a{\\*\\generator W;}{\\*\\unknown {nested} text}b}") << "ab";
    QTest::newRow("unknown destination without star keeps its text")
        << QByteArray("{\\rtf1 a{\\newthing b}c}") << "abc";
    QTest::newRow("skipped destinations")
        << QByteArray("{\\rtf1 {\\stylesheet{\\s0 Normal;}}{\\info{\\title T}}{\\header H}"
                      "{\\footer F}{\\pict 0a1b{\\*\\blipuid 00}}{\\object{\\*\\objdata 00}}"
                      "{\\footnote N}{\\listtable{\\list L}}{\\*\\listpicture P}x}")
        << "x";
    QTest::newRow("field keeps its result")
        << QByteArray("{\\rtf1 {\\field{\\*\\fldinst HYPERLINK \"u\"}{\\fldrslt link}} "
                      "{\\field{\\fldinst PAGE}{\\fldrslt 3}}}")
        << "link 3";
    QTest::newRow("binary data may hold braces")
        << QByteArray("{\\rtf1 a{\\pict\\bin4 }{\\}}b}") << "ab";
    QTest::newRow("binary data in text") << QByteArray("{\\rtf1 a\\bin3 {\\}b}") << "ab";
    QTest::newRow("binary data in a skipped group")
        << QByteArray("{\\rtf1 {\\*\\x\\bin2 }}x}y}") << "y";
    QTest::newRow("text after the document") << QByteArray("{\\rtf1 a}b{c}") << "a";
    QTest::newRow("blanks before the document") << QByteArray(" \r\n\t{\\rtf1 a}") << "a";
}

void TestRtf::readsText() {
    QFETCH(QByteArray, rtf);
    QFETCH(QString, text);
    const auto result = editing::readRtf(rtf);
    QVERIFY(result.ok);
    QCOMPARE(plainText(result.runs), text);
}

void TestRtf::readsFormatting_data() {
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QStringList>("runs");
    QTest::newRow("toggles") << QByteArray(
                                    "{\\rtf1 \\b a\\b0 b\\i c\\i0\\ul d\\ul0 e\\ul f\\ulnone "
                                    "g\\uldb h\\b1 i}")
                             << QStringList{"|12|b|auto:a", "|12|-|auto:b", "|12|i|auto:c",
                                            "|12|u|auto:d", "|12|-|auto:e", "|12|u|auto:f",
                                            "|12|-|auto:g", "|12|u|auto:h", "|12|bu|auto:i"};
    QTest::newRow("groups restore the format")
        << QByteArray("{\\rtf1 a{\\b b{\\i\\fs40 c}d}e}")
        << QStringList{"|12|-|auto:a", "|12|b|auto:b", "|20|bi|auto:c", "|12|b|auto:d",
                       "|12|-|auto:e"};
    QTest::newRow("plain resets character formatting, pard does not")
        << QByteArray("{\\rtf1{\\fonttbl{\\f0 A;}{\\f1 B;}}{\\colortbl;\\red1\\green2\\blue3;}"
                      "\\f1\\fs30\\b\\i\\ul\\cf1 x\\pard y\\plain z}")
        << QStringList{"B|15|biu|#010203:xy", "A|12|-|auto:z"};
    QTest::newRow("default font")
        << QByteArray("{\\rtf1\\deff1{\\fonttbl{\\f0 A;}{\\f1 B;}} x\\f0 y\\f7 z}")
        << QStringList{"B|12|-|auto: x", "A|12|-|auto:y", "|12|-|auto:z"};
    QTest::newRow("font table without groups")
        << QByteArray("{\\rtf1{\\fonttbl\\f0\\fswiss Helvetica;\\f1\\fmodern Courier New;}\\f1 x}")
        << QStringList{"Courier New|12|-|auto:x"};
    QTest::newRow("font entry without semicolon")
        << QByteArray("{\\rtf1{\\fonttbl{\\f0 A}{\\f1 B}}\\f1 x}") << QStringList{"B|12|-|auto:x"};
    QTest::newRow("font name with escaped semicolon and skipped parts")
        << QByteArray(
               "{\\rtf1{\\fonttbl{\\f0\\fcharset0{\\*\\panose 0203}A\\'3bB{\\*\\falt C}  ;}}x}")
        << QStringList{"A;B|12|-|auto:x"};
    QTest::newRow("japanese font names as bytes and as unicode")
        << QByteArray("{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0\\fcharset128 \\'82l\\'82r "
                      "\\'96\\'be\\'92\\'a9;}{\\f1 \\uc2\\u-211\\'82\\'6c\\u-205\\'82\\'72;}}"
                      "\\f0 a\\f1 b}")
        << QStringList{u"ＭＳ 明朝|12|-|auto:a"_qs, u"ＭＳ|12|-|auto:b"_qs};
    QTest::newRow("colour table")
        << QByteArray("{\\rtf1{\\colortbl ;\\red255\\green0\\blue0;;\\green128;\\red999;}"
                      "\\cf1 a\\cf2 b\\cf3 c\\cf4 d\\cf5 e\\cf0 f\\cf-1 g}")
        << QStringList{"|12|-|#ff0000:a", "|12|-|auto:b", "|12|-|#008000:c", "|12|-|#ff0000:d",
                       "|12|-|auto:efg"};
    QTest::newRow("colour entry without semicolon")
        << QByteArray("{\\rtf1{\\colortbl;\\red0\\green0\\blue255}\\cf1 a}")
        << QStringList{"|12|-|#0000ff:a"};
    QTest::newRow("font sizes")
        << QByteArray("{\\rtf1\\fs21 a\\fs b\\fs0 c\\fs-4 d\\fs99999999999 e\\fs1 f}")
        << QStringList{"|10.5|-|auto:a", "|12|-|auto:bcd", "|1638|-|auto:e", "|0.5|-|auto:f"};
    QTest::newRow("format change without text makes no run")
        << QByteArray("{\\rtf1 a\\b\\b0 b{\\i}c}") << QStringList{"|12|-|auto:abc"};
}

void TestRtf::readsFormatting() {
    QFETCH(QByteArray, rtf);
    QFETCH(QStringList, runs);
    const auto result = editing::readRtf(rtf);
    QVERIFY(result.ok);
    QCOMPARE(describe(result.runs), runs);
}

void TestRtf::survivesMalformedInput_data() {
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("text");
    QTest::newRow("truncated") << QByteArray("{\\rtf1{\\fonttbl{\\f0 A;}}\\f0 Hello wor")
                               << "Hello wor";
    QTest::newRow("truncated in a control word") << QByteArray("{\\rtf1 a\\pa") << "a";
    QTest::newRow("truncated after a backslash") << QByteArray("{\\rtf1 a\\") << "a";
    QTest::newRow("truncated hex escape") << QByteArray("{\\rtf1 a\\'e") << "a";
    QTest::newRow("bad hex escape") << QByteArray("{\\rtf1 a\\'zzb}") << "azzb";
    QTest::newRow("truncated double-byte character")
        << QByteArray("{\\rtf1\\ansicpg932 a\\'82") << u"a\ufffd"_qs;
    QTest::newRow("truncated in the font table") << QByteArray("{\\rtf1{\\fonttbl{\\f0 Ari") << "";
    QTest::newRow("truncated in a skipped group") << QByteArray("{\\rtf1 a{\\*\\x b") << "a";
    QTest::newRow("truncated fallback") << QByteArray("{\\rtf1 a\\uc5\\u12354") << u"aあ"_qs;
    QTest::newRow("missing closing braces") << QByteArray("{\\rtf1 a{\\b b{\\i c") << "abc";
    QTest::newRow("extra closing braces") << QByteArray("{\\rtf1 a}}}b") << "a";
    QTest::newRow("extra closing brace in the middle") << QByteArray("{\\rtf1 {\\b a}} b}") << "a";
    QTest::newRow("huge numbers")
        << QByteArray("{\\rtf1\\fs99999999999999999999\\u99999999999999?\\uc99999999999 a\\cf-"
                      "99999999999999 b\\f99999999999 c\\ansicpg-99999999999 d}")
        << u"\ufffdabcd"_qs;
    QTest::newRow("huge binary length") << QByteArray("{\\rtf1 a\\bin99999999999 bc}") << "a";
    QTest::newRow("negative binary length") << QByteArray("{\\rtf1 a\\bin-5 bc}") << "abc";
    QTest::newRow("very long control word")
        << QByteArray("{\\rtf1 a\\" + QByteArray(100000, 'x') + " b}") << "ab";
    QTest::newRow("very long number")
        << QByteArray("{\\rtf1 a\\fs" + QByteArray(100000, '9') + " b}") << "ab";
    QTest::newRow("deep nesting") << QByteArray("{\\rtf1 " + QByteArray(100000, '{') + "deep" +
                                                QByteArray(100000, '}') + " after}")
                                  << "deep after";
    QTest::newRow("deep nesting left open")
        << QByteArray("{\\rtf1 " + QByteArray(100000, '{') + "\\b x") << "x";
    QTest::newRow("deep skipped nesting")
        << QByteArray("{\\rtf1 {\\*\\x " + QByteArray(100000, '{') + QByteArray(100000, '}') +
                      "}y}")
        << "y";
    QTest::newRow("nul and control bytes") << QByteArray("{\\rtf1 a\0b\x01\x1f"
                                                         "c}\0\0\0",
                                                         15)
                                           << "abc";
    QTest::newRow("binary garbage")
        << QByteArray("{\\rtf1 \xff\xfe\x00\x80{\\'\\\\\\}}\x9f\\u\\uc\\'", 27) << u"ÿþ€\\}Ÿ"_qs;
    QTest::newRow("destination words at the top") << QByteArray("{\\rtf1\\fonttbl x;}") << "";
    QTest::newRow("control words without their tables")
        << QByteArray("{\\rtf1\\red5\\fcharset128\\cpg932 \\f3\\cf9 a}") << "a";
}

void TestRtf::survivesMalformedInput() {
    readsText();
}

void TestRtf::survivesEveryTruncation_data() {
    QTest::addColumn<QString>("file");
    for (const char *file :
         {"japanese_word_processor.rtf", "latin_converter.rtf", "unicode_escapes.rtf"})
        QTest::newRow(file) << QString(file);
}

// Every prefix of a real document reads, giving no more text than the whole does.
void TestRtf::survivesEveryTruncation() {
    QFETCH(QString, file);
    const QByteArray bytes = fixture(file);
    const qsizetype whole = plainText(editing::readRtf(bytes).runs).size();
    for (qsizetype n = 5; n <= bytes.size(); ++n) {
        const auto result = editing::readRtf(bytes.left(n));
        QVERIFY(result.ok);
        QVERIFY2(plainText(result.runs).size() <= whole + 1, qPrintable(QString::number(n)));
    }
}

// Inputs the fuzzer once found faults with: each reads, and what we write of it reads back.
void TestRtf::survivesFuzzFindings() {
    const QDir dir(QFileInfo(dataPath("fuzz")).absoluteFilePath());
    const QStringList files = dir.entryList(QDir::Files);
    QVERIFY(!files.isEmpty());
    for (const QString &name : files) {
        QFile file(dir.filePath(name));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        const auto first = editing::readRtf(bytes);
        if (!first.ok)
            continue;
        const auto second = editing::readRtf(editing::writeRtf(first.runs));
        QVERIFY2(second.ok, qPrintable(name));
        QCOMPARE(describe(second.runs), describe(first.runs));
    }
}

void TestRtf::looksLikeRtf_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("rtf");
    QTest::newRow("rtf") << QByteArray("{\\rtf1 x}") << true;
    QTest::newRow("after blanks") << QByteArray("\r\n  {\\rtf") << true;
    QTest::newRow("empty") << QByteArray() << false;
    QTest::newRow("plain text") << QByteArray("hello {\\rtf1}") << false;
    QTest::newRow("almost") << QByteArray("{\\rt") << false;
    QTest::newRow("other group") << QByteArray("{\\pict}") << false;
    QTest::newRow("utf-16") << QByteArray("\xff\xfe{\0\\\0r\0t\0f\0", 12) << false;
}

void TestRtf::looksLikeRtf() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, rtf);
    QCOMPARE(editing::looksLikeRtf(bytes), rtf);
    const auto result = editing::readRtf(bytes);
    QCOMPARE(result.ok, rtf);
    if (!rtf)
        QVERIFY(result.runs.isEmpty());
}

// Tables and format changes by the hundred thousand, as a hostile document
// has them: all the text is read, what lies past the reader's caps as plain
// text in the format of the run before, in a bounded number of runs.
void TestRtf::readsPastItsCapsAsPlainText_data() {
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("firstRuns");
    QTest::addColumn<int>("maxRuns");
    QByteArray colors = "{\\rtf1{\\colortbl;";
    for (int i = 0; i < 200000; ++i)
        colors += "\\red1\\green2\\blue3;";
    QTest::newRow("huge colour table") << colors + "}\\cf1 a\\b b\\cf0 c}"
                                       << "abc" << QStringList{"|12|-|#010203:abc"} << 1;
    QTest::newRow("colour table of separators")
        << "{\\rtf1{\\colortbl" + QByteArray(20000000, ';') + "}\\cf1 a\\i b}"
        << "ab" << QStringList{"|12|-|auto:ab"} << 1;
    QByteArray fonts = "{\\rtf1{\\fonttbl{\\f0 Alpha;}";
    for (int i = 0; i < 200000; ++i)
        fonts += "{\\f1 Beta" + QByteArray::number(i) + ";}";
    QTest::newRow("huge font table") << fonts + "}\\f0 a\\f1 b\\b c}"
                                     << "abc" << QStringList{"Alpha|12|-|auto:abc"} << 1;
    QByteArray switches = "{\\rtf1{\\fonttbl{\\f0 Alpha;}{\\f1 Beta;}}";
    QString switched;
    for (int i = 0; i < 1000000; ++i) {
        switches += "\\f0 a\\f1 b";
        switched += QStringLiteral("ab");
    }
    QTest::newRow("alternating fonts")
        << switches + "}" << switched
        << QStringList{"Alpha|12|-|auto:a", "Beta|12|-|auto:b", "Alpha|12|-|auto:a"} << 500000;
}

void TestRtf::readsPastItsCapsAsPlainText() {
    QFETCH(QByteArray, rtf);
    QFETCH(QString, text);
    QFETCH(QStringList, firstRuns);
    QFETCH(int, maxRuns);
    const auto result = editing::readRtf(rtf);
    QVERIFY(result.ok);
    QCOMPARE(plainText(result.runs), text);
    QVERIFY2(result.runs.size() <= maxRuns, qPrintable(QString::number(result.runs.size())));
    QCOMPARE(describe(result.runs.mid(0, firstRuns.size())), firstRuns);
}

QTEST_GUILESS_MAIN(TestRtf)
#include "tst_rtf.moc"
