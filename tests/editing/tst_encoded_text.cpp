// The bytes of a text kept up to date edit by edit: after every edit of the
// text control they are the bytes of the whole text encoded afresh, and the
// change they report turns the bytes before into them.
#include "editing/changes/encoded_text.h"
#include "editing/files/text_codec.h"
#include "editing/text/rich_text_box.h"

#include <QTextCursor>
#include <QtTest>

using namespace editing;

// Lets LineEnd be the type of a test data column.
Q_DECLARE_METATYPE(editing::LineEnd)

namespace {

enum class Ends { Uniform, EveryThirdLf };

// Lines of about 60 characters, long enough for several parts.
QString sampleText(bool japanese, int lines) {
    // Lines carry their number, so a part put in the wrong place changes the bytes. The text ends
    // with a break, which leaves an empty last line.
    QString text;
    for (int i = 0; i < lines; ++i) {
        if (japanese)
            text += QStringLiteral("<p>行%1 日本語の文 カナ ￥ 表示</p>").arg(i);
        else
            text += QStringLiteral("<p>line %1 caf\u00e9 na\u00efve &amp; more</p>").arg(i);
        if (i % 97 == 5)
            text += QString(3000, u'x'); // a long line
        text += u'\n';
    }
    return text;
}

TextEncoding encodingOf(const QByteArray &name, bool bom, LineEnd lineEnd, Ends ends, int lines) {
    TextEncoding e;
    e.name = name;
    e.bom = bom;
    e.lineEnd = lineEnd;
    // lineEnds lists just the lines that differ from the main style; a uniform text leaves it
    // empty.
    if (ends == Ends::EveryThirdLf) {
        for (int i = 0; i < lines; i += 3)
            e.lineEnds.append(i, LineEndKind::Lf);
    }
    return e;
}

// The bytes are taken by value, so the caller's copy stays as it was and can be compared again.
QByteArray applied(QByteArray bytes, const ByteChange &change) {
    return bytes.replace(change.start, change.removed, change.inserted);
}

} // namespace

// encodeText over the whole text is the yardstick throughout: the bytes kept up to date must equal
// what it gives for the same text and encoding.
class EncodedTextTest : public QObject {
    Q_OBJECT
private slots:
    void followsEditsAsWholeEncodingDoes_data();
    void followsEditsAsWholeEncodingDoes();
    void refusesWhatWholeEncodingRefuses();
    void byteChangeKeepsCommonEnds_data();
    void byteChangeKeepsCommonEnds();
};

void EncodedTextTest::followsEditsAsWholeEncodingDoes_data() {
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<bool>("bom");
    QTest::addColumn<LineEnd>("lineEnd");
    // Ends travels as an int because it is not declared as a metatype; the test casts it back.
    QTest::addColumn<int>("ends");
    QTest::addColumn<bool>("japanese");
    // The two Latin encodings have no Japanese characters, so they get the accented sample
    // instead.
    const struct {
        const char *name;
        bool bom;
        bool japanese;
    } encodings[] = {
        {"UTF-8", false, true},       {"UTF-8", true, true},
        {"UTF-16LE", true, true},     {"UTF-16BE", false, true},
        {"CP932", false, true},       {"EUC-JP", false, true},
        {"ISO-8859-1", false, false}, {"WINDOWS-1252", false, false},
        {"ISO-2022-JP", false, true}, // shifts: encoded whole every time
    };
    const struct {
        const char *label;
        LineEnd lineEnd;
        Ends ends;
    } styles[] = {
        {"crlf", LineEnd::CrLf, Ends::Uniform},
        {"lf", LineEnd::Lf, Ends::Uniform},
        {"cr", LineEnd::Cr, Ends::Uniform},
        {"crlf with lf lines", LineEnd::CrLf, Ends::EveryThirdLf},
    };
    // Nine encodings times four line end styles make 36 rows.
    for (const auto &e : encodings) {
        for (const auto &s : styles) {
            QTest::addRow("%s%s %s", e.name, e.bom ? " bom" : "", s.label)
                << QByteArray(e.name) << e.bom << s.lineEnd << int(s.ends) << e.japanese;
        }
    }
}

void EncodedTextTest::followsEditsAsWholeEncodingDoes() {
    QFETCH(QByteArray, name);
    QFETCH(bool, bom);
    QFETCH(LineEnd, lineEnd);
    QFETCH(int, ends);
    QFETCH(bool, japanese);
    // In ISO-2022-JP an escape sequence sets how the bytes after it are read, so the bytes of a
    // part depend on what stands before it.
    const bool inParts = name != "ISO-2022-JP";
    const int lines = 1500;
    RichTextBox box;
    box.setText(sampleText(japanese, lines));
    box.setEncoding(encodingOf(name, bom, lineEnd, Ends(ends), lines));
    EncodedText encoded;

    // The Japanese text ends in a surrogate pair, at indexes 2 and 3 of 4. CP932 and EUC-JP have
    // no such character, so in their rows the updates are refused from the first edit until the
    // whole text is replaced.
    const QString more =
        japanese ? QStringLiteral("漢字\U0001F600") : QStringLiteral("\u00e9t\u00e9");
    struct Edit {
        const char *what;
        std::function<void()> make;
        bool endsElsewhere = false; // line ends outside the edit changed too: encoded whole
    };
    // A length of 0 inserts, and an empty string deletes.
    const auto replaceAt = [&box](int at, int length, const QString &with) {
        box.setSelStart(at);
        box.setSelLength(length);
        box.setSelText(with);
    };
    // The edits build on one another and must run in this order. Positions such as the middle or
    // the next break are worked out when the edit runs, not when the list is made.
    const Edit edits[] = {
        {"typed at the start", [&] { replaceAt(0, 0, more); }},
        {"typed in the middle",
         [&] { replaceAt(int(box.Text().size() / 2), 0, QStringLiteral("a")); }},
        {"typed at the end", [&] { replaceAt(int(box.Text().size()), 0, more); }},
        {"line break typed", [&] { replaceAt(5000, 0, QStringLiteral("\n")); }},
        {"typed after the new break", [&] { replaceAt(40000, 0, QStringLiteral("b")); }},
        {"lines joined", [&] { replaceAt(int(box.Text().indexOf(u'\n', 9000)), 1, QString()); }},
        {"lines joined again",
         [&] { replaceAt(int(box.Text().indexOf(u'\n', 9000)), 1, QString()); }},
        {"typed after the lines joined", [&] { replaceAt(50000, 0, QStringLiteral("c")); }},
        {"typed with the end of a line far away changed",
         [&] {
             TextEncoding e = box.encoding();
             e.lineEnds.clear();
             e.lineEnds.append(1200, LineEndKind::Cr);
             box.setEncoding(e);
             replaceAt(10, 0, QStringLiteral("d"));
         },
         true},
        // Where the first edit put a pair, its first half goes and comes back.
        {"a pair split by a deletion", [&] { replaceAt(2, 1, QString()); }},
        {"a pair made whole again", [&] { replaceAt(2, 0, more.mid(2, 1)); }},
        {"a span across several parts deleted",
         [&] { replaceAt(20000, 40000, QStringLiteral("z")); }},
        {"several lines pasted", [&] { replaceAt(100, 0, sampleText(japanese, 40)); }},
        {"all selected and replaced",
         [&] { replaceAt(0, int(box.Text().size()), sampleText(japanese, 30)); }},
        {"all deleted", [&] { replaceAt(0, int(box.Text().size()), QString()); }},
        {"typed into nothing", [&] { replaceAt(0, 0, QStringLiteral("x\ny")); }},
        {"undone", [&] { box.document()->undo(); }},
        {"undone again", [&] { box.document()->undo(); }},
    };

    // This first update also takes up the change left by the set-up, so the next one describes the
    // first edit alone.
    QVERIFY(encoded.update(box.Text(), box.encoding(), box.takeTextChange()).ok);
    QByteArray before = encoded.bytes();
    bool refused = false; // the last update: after it the text is encoded whole
    for (const Edit &edit : edits) {
        edit.make();
        const EncodedText::Update update =
            encoded.update(box.Text(), box.encoding(), box.takeTextChange());
        // Encoded afresh from the same text and encoding, as the answer to compare with.
        const EncodeResult whole = encodeText(box.Text(), box.encoding());
        const QByteArray label = QByteArray(edit.what);
        QVERIFY2(update.ok == whole.ok, label);
        if (!whole.ok) {
            // A refusal must give the same message as the whole encoding. The bytes in "before"
            // are left alone, as no new ones were made.
            QCOMPARE(update.error, whole.error);
            refused = true;
            continue;
        }
        QVERIFY2(encoded.bytes() == whole.bytes, label);
        // In part wherever the encoding allows it.
        QVERIFY2(update.whole == (!inParts || refused || edit.endsElsewhere), label);
        refused = false;
        // An update that doesn't know its change gives the caller nothing to apply, so just its
        // bytes are checked.
        if (update.known)
            QVERIFY2(applied(before, update.change) == whole.bytes, label);
        before = whole.bytes;
    }
}

void EncodedTextTest::refusesWhatWholeEncodingRefuses() {
    // A character the encoding lacks, typed into a page that has none.
    RichTextBox box;
    box.setText(sampleText(false, 800));
    TextEncoding latin;
    latin.name = "ISO-8859-1";
    box.setEncoding(latin);
    EncodedText encoded;
    QVERIFY(encoded.update(box.Text(), box.encoding(), box.takeTextChange()).ok);
    // The character goes deep into the page, so the refusal has to come from the edited part and
    // not from the start of the text.
    box.setSelStart(30000);
    box.setSelText(QStringLiteral("漢"));
    const EncodedText::Update refused =
        encoded.update(box.Text(), box.encoding(), box.takeTextChange());
    QVERIFY(!refused.ok);
    // The message must not depend on whether a part or the whole text was encoded.
    QCOMPARE(refused.error, encodeText(box.Text(), box.encoding()).error);
    // Taken out again, the bytes are the whole text's.
    box.setSelStart(30000);
    box.setSelLength(1);
    box.setSelText(QString());
    QVERIFY(encoded.update(box.Text(), box.encoding(), box.takeTextChange()).ok);
    QCOMPARE(encoded.bytes(), encodeText(box.Text(), box.encoding()).bytes);
}

void EncodedTextTest::byteChangeKeepsCommonEnds_data() {
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");
    QTest::addColumn<qsizetype>("start");
    QTest::addColumn<qsizetype>("removed");
    QTest::addColumn<QByteArray>("inserted");
    // 40 bytes, 8 bytes and 40 bytes make 88; the x is at 43, so an insertion at 44 falls right
    // behind it.
    const QByteArray page = QByteArray(40, 'a') + "<p>x</p>" + QByteArray(40, 'b');
    // For equal texts the common start takes in the whole page, so the empty change sits at its
    // end, 88.
    QTest::newRow("same") << page << page << qsizetype(page.size()) << qsizetype(0) << QByteArray();
    QTest::newRow("inserted inside") << page << QByteArray(page).insert(44, "yy") << qsizetype(44)
                                     << qsizetype(0) << QByteArray("yy");
    // The first 85 bytes are common, and the last 3 are removed.
    QTest::newRow("removed at the end")
        << page << page.left(page.size() - 3) << qsizetype(page.size() - 3) << qsizetype(3)
        << QByteArray();
    QTest::newRow("replaced at the start") << page << QByteArray("zz") + page.mid(1) << qsizetype(0)
                                           << qsizetype(1) << QByteArray("zz");
    // A repeated byte: the change is placed after the common start.
    QTest::newRow("typed into a run of the same byte")
        << page << QByteArray(page).insert(10, "a") << qsizetype(40) << qsizetype(0)
        << QByteArray("a");
    QTest::newRow("from nothing") << QByteArray() << page << qsizetype(0) << qsizetype(0) << page;
}

void EncodedTextTest::byteChangeKeepsCommonEnds() {
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    // The common start and the common end must not overlap. With an "a" typed into the run of 40,
    // the start matches 40 bytes and the end has to stop there, or the same bytes would be counted
    // twice.
    const ByteChange change = byteChange(before, after);
    QTEST(change.start, "start");
    QTEST(change.removed, "removed");
    QTEST(change.inserted, "inserted");
    // Whatever the split, applying it to the old bytes must give the new ones.
    QCOMPARE(applied(before, change), after);
}

QTEST_MAIN(EncodedTextTest)
#include "tst_encoded_text.moc"
