// Decoding of text files. A decoding is accepted only when encoding its text
// again gives back the same bytes, so opening and saving a file unchanged
// never alters it.
#include "editing/files/text_codec.h"
#include "editing/files/text_codec_iconv.h"

#include <QStringEncoder>
#include <QtAlgorithms>

#include <uchardet/uchardet.h>

#include <iconv.h>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <optional>
#include <vector>

namespace editing {
namespace {

using namespace codec;

// ---- decoding ---------------------------------------------------------------------

// The text of the bytes in the encoding, if encoding it again gives the same bytes.
std::optional<QString> decodeLossless(const QByteArray &name, const char *data, size_t size) {
    const QByteArrayView bytes(data, qsizetype(size));
    if (name == "ISO-8859-1")
        return QString::fromLatin1(bytes);
    if (isUtf8(name)) {
        // Valid UTF-8 decodes without loss. Bytes that are not UTF-8 come out
        // as U+FFFD, so only a text holding one needs the bytes checked.
        QString text = QString::fromUtf8(bytes);
        if (text.contains(QChar::ReplacementCharacter) && !bytes.isValidUtf8())
            return std::nullopt;
        if (bytes.startsWith("\xEF\xBB\xBF")) // fromUtf8 drops a leading U+FEFF
            text.prepend(QChar(0xFEFF));
        return text;
    }
    QString text;
    if (!convert(kHostUtf16, name.constData(), data, size, text).ok)
        return std::nullopt;
    QByteArray back;
    if (!convert(name.constData(), kHostUtf16, bytesOf(text), size_t(byteSize(text)), back).ok ||
        back != bytes)
        return std::nullopt;
    return text;
}

// Whether plain ASCII text stays the same bytes in the encoding (not UTF-16, UTF-7, ...).
bool asciiCompatible(const QByteArray &name) {
    if (name.isEmpty())
        return false;
    static const QByteArray sample = [] {
        QByteArray s("\t\n\r");
        for (char c = 0x20; c < 0x7F; ++c)
            s += c;
        return s;
    }();
    const QString text = QString::fromLatin1(sample);
    QByteArray out;
    const auto *data = reinterpret_cast<const char *>(text.utf16());
    return convert(name.constData(), kHostUtf16, data, size_t(text.size()) * 2, out).ok &&
           out == sample;
}

// The charset a <meta> in the first few KB of an HTML file declares, as an iconv name.
QByteArray declaredCharset(const QByteArray &bytes) {
    const QByteArray head = bytes.left(8192).toLower();
    for (qsizetype at = head.indexOf("<meta"); at >= 0; at = head.indexOf("<meta", at + 5)) {
        const qsizetype end = head.indexOf('>', at);
        const QByteArray tag = head.mid(at, end < 0 ? -1 : end - at);
        qsizetype p = tag.indexOf("charset");
        if (p < 0)
            continue;
        p += 7;
        while (p < tag.size() && (tag[p] == ' ' || tag[p] == '\t'))
            ++p;
        if (p >= tag.size() || tag[p] != '=')
            continue;
        ++p;
        while (p < tag.size() &&
               (tag[p] == ' ' || tag[p] == '\t' || tag[p] == '"' || tag[p] == '\''))
            ++p;
        qsizetype q = p;
        while (q < tag.size() && (std::isalnum(static_cast<unsigned char>(tag[q])) ||
                                  tag[q] == '-' || tag[q] == '_' || tag[q] == '.' || tag[q] == ':'))
            ++q;
        const QByteArray label = tag.mid(p, q - p);
        if (label.isEmpty())
            continue;
        static const struct {
            const char *label;
            const char *name;
        } aliases[] = {
            {"shift_jis", "CP932"},
            {"shift-jis", "CP932"},
            {"sjis", "CP932"},
            {"x-sjis", "CP932"},
            {"ms_kanji", "CP932"},
            {"csshiftjis", "CP932"},
            {"windows-31j", "CP932"},
            {"cp932", "CP932"},
            {"ms932", "CP932"},
            {"x-euc-jp", "EUC-JP"},
            {"eucjp", "EUC-JP"},
            {"utf8", "UTF-8"},
            // Browsers read these as windows-1252, and the preview shows the file in a browser.
            {"iso-8859-1", "WINDOWS-1252"},
            {"latin1", "WINDOWS-1252"},
            {"us-ascii", "WINDOWS-1252"},
            {"ascii", "WINDOWS-1252"},
        };
        for (const auto &a : aliases)
            if (label == a.label)
                return a.name;
        return canonicalName(label);
    }
    return {};
}

QByteArray detectorAnswer(const QByteArray &bytes) {
    uchardet_t ud = uchardet_new();
    if (!ud)
        return {};
    uchardet_handle_data(ud, bytes.constData(), size_t(bytes.size()));
    uchardet_data_end(ud);
    QByteArray answer = QByteArray(uchardet_get_charset(ud)).toUpper();
    uchardet_delete(ud);
    return answer;
}

// iconv names worth trying for what the detector said.
std::vector<QByteArray> namesFor(const QByteArray &answer) {
    if (answer == "SHIFT_JIS")
        return {"CP932"}; // NEC and IBM extensions, and Windows mappings such as ～
    if (answer == "EUC-JP")
        return {"EUC-JP", "EUC-JP-MS"};
    if (answer == "ISO-2022-JP")
        return {"ISO-2022-JP", "ISO-2022-JP-2", "ISO-2022-JP-3"};
    const QByteArray name = canonicalName(answer);
    if (name.isEmpty() || name == "ASCII" || isUnicode(name))
        return {};
    return {name};
}

// A multi-byte answer of the detector is trusted over the Japanese guess below.
bool isMultiByteAnswer(const QByteArray &answer) {
    for (const char *prefix : {"SHIFT_JIS", "EUC-", "ISO-2022", "GB", "BIG5", "HZ", "UTF"})
        if (answer.startsWith(prefix))
            return true;
    return false;
}

// Text that reads as Japanese: nothing outside what Japanese text uses, and
// either some kana or words of two or more kanji standing apart from Latin
// letters, as in titles and headings ("<title>会社概要</title>"). Short
// Japanese files are often given a Western code page by the detector; this
// tells them apart from Western text that happens to decode, whose accented
// letters come out as kanji glued to Latin letters ("crème" as "cr鑪e").
bool looksJapanese(const QString &text) {
    bool kana = false;
    bool unusual = false; // private-use and compatibility characters
    qsizetype kanji = 0, kanjiInWords = 0;
    const auto isKanji = [](char16_t u) { return u >= 0x4E00 && u <= 0x9FFF; };
    const auto isLatinLetter = [](char16_t u) {
        return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
    };
    qsizetype runStart = -1;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        const char16_t u = i < text.size() ? text.at(i).unicode() : 0;
        if (isKanji(u)) {
            ++kanji;
            if (runStart < 0)
                runStart = i;
            continue;
        }
        if (runStart >= 0) {
            const qsizetype length = i - runStart;
            const bool apart = (runStart == 0 || !isLatinLetter(text.at(runStart - 1).unicode())) &&
                               !isLatinLetter(u);
            if (length >= 2 && apart)
                kanjiInWords += length;
            runStart = -1;
        }
        if (i == text.size())
            break;
        if (u >= 0x3041 && u <= 0x30FF)
            kana = true;
        if (u == 0 || (u >= 0x80 && u < 0xA0))
            return false;
        if (u < 0x80)
            continue;
        const bool japanese = (u >= 0x3000 && u <= 0x33FF) || (u >= 0xF900 && u <= 0xFAFF) ||
                              (u >= 0xFF00 && u <= 0xFFEF) || (u >= 0x2010 && u <= 0x27BF) ||
                              (u >= 0x0391 && u <= 0x0451) || (u >= 0xE000 && u <= 0xF8FF) ||
                              u == 0xA7 || u == 0xA8 || u == 0xB0 || u == 0xB1 || u == 0xB4 ||
                              u == 0xB6 || u == 0xD7 || u == 0xF7;
        if (!japanese)
            return false;
        unusual = unusual || (u >= 0xE000 && u <= 0xFAFF);
    }
    return kana || (!unusual && kanjiInWords >= 2 && kanjiInWords * 2 >= kanji);
}

struct Candidate {
    QByteArray name;
    bool onlyIfJapanese = false;
};

// The index of the first CR, LF or (separators) line or paragraph separator
// at or after from, else n: eight characters at a time, as this runs over
// the whole text on every open.
qsizetype nextBreak(const char16_t *p, qsizetype from, qsizetype n, bool separators) {
    qsizetype i = from;
#ifdef __SSE2__
    const __m128i cr = _mm_set1_epi16(short(u'\r'));
    const __m128i lf = _mm_set1_epi16(short(u'\n'));
    const __m128i pair = _mm_set1_epi16(short(0xFFFE)); // U+2028 and U+2029 alike
    const __m128i separator = _mm_set1_epi16(short(0x2028));
    for (; i + 8 <= n; i += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i));
        __m128i hits = _mm_or_si128(_mm_cmpeq_epi16(v, cr), _mm_cmpeq_epi16(v, lf));
        if (separators)
            hits = _mm_or_si128(hits, _mm_cmpeq_epi16(_mm_and_si128(v, pair), separator));
        if (const int bits = _mm_movemask_epi8(hits))
            return i + qCountTrailingZeroBits(uint(bits)) / 2;
    }
#endif
    for (; i < n; ++i) {
        const char16_t c = p[i];
        if (c == u'\r' || c == u'\n' || (separators && (c & 0xFFFE) == 0x2028))
            return i;
    }
    return n;
}

// Turns every CR LF, LF and lone CR (and, in Unicode files, the line and
// paragraph separators, which the text control would take for breaks) into
// '\n', records the style used most, and the end of every line that differs.
// One pass: a line's characters move down in one go.
DecodedText withLineEnds(QString text, const QByteArray &name, bool bom) {
    qsizetype counts[5] = {0, 0, 0, 0, 0};
    qsizetype breaks = 0;
    LineEndKind firstKind = LineEndKind::Lf;
    std::vector<LineEndKind> kinds; // one per break, once a second kind shows
    const bool separators = isUnicode(name);
    char16_t *d = reinterpret_cast<char16_t *>(text.data());
    const qsizetype n = text.size();
    qsizetype w = 0;
    for (qsizetype r = 0;;) {
        const qsizetype e = nextBreak(d, r, n, separators);
        if (w != r)
            std::memmove(d + w, d + r, size_t(e - r) * sizeof(char16_t));
        w += e - r;
        if (e == n)
            break;
        const char16_t c = d[e];
        const LineEndKind kind = c == u'\n'                       ? LineEndKind::Lf
                                 : c == QChar::LineSeparator      ? LineEndKind::LineSeparator
                                 : c == QChar::ParagraphSeparator ? LineEndKind::ParagraphSeparator
                                 : e + 1 < n && d[e + 1] == u'\n' ? LineEndKind::CrLf
                                                                  : LineEndKind::Cr;
        r = e + (kind == LineEndKind::CrLf ? 2 : 1);
        if (breaks == 0)
            firstKind = kind;
        else if (kinds.empty() && kind != firstKind)
            kinds.assign(size_t(breaks), firstKind);
        if (!kinds.empty())
            kinds.push_back(kind);
        ++counts[int(kind)];
        ++breaks;
        d[w++] = u'\n';
    }
    text.truncate(w);
    const qsizetype crlf = counts[int(LineEndKind::CrLf)], lf = counts[int(LineEndKind::Lf)],
                    cr = counts[int(LineEndKind::Cr)];
    DecodedText out;
    out.text = std::move(text);
    out.encoding.name = name;
    out.encoding.bom = bom;
    out.encoding.lineEnd = crlf >= lf && crlf >= cr ? LineEnd::CrLf
                           : lf >= cr               ? LineEnd::Lf
                                                    : LineEnd::Cr;
    int styles = 0;
    for (const qsizetype c : counts)
        styles += c > 0;
    const LineEndKind main = kindOf(out.encoding.lineEnd);
    if (kinds.empty() && breaks > 0 && firstKind != main)
        kinds.assign(size_t(breaks), firstKind); // separators only: none is the main style
    for (size_t i = 0; i < kinds.size(); ++i)
        if (kinds[i] != main)
            out.encoding.lineEnds.append(qsizetype(i), kinds[i]);
    out.mixedLineEnds = styles > 1 || !out.encoding.lineEnds.isEmpty();
    return out;
}

} // namespace

DecodedText decodeText(const QByteArray &bytes) {
    static const struct {
        QByteArrayView bom;
        const char *name;
    } boms[] = {
        {QByteArrayView("\xEF\xBB\xBF", 3), "UTF-8"},
        {QByteArrayView("\xFF\xFE\0\0", 4), "UTF-32LE"}, // before UTF-16LE, which it starts like
        {QByteArrayView("\0\0\xFE\xFF", 4), "UTF-32BE"},
        {QByteArrayView("\xFF\xFE", 2), "UTF-16LE"},
        {QByteArrayView("\xFE\xFF", 2), "UTF-16BE"},
    };
    for (const auto &b : boms) {
        if (!bytes.startsWith(b.bom))
            continue;
        const QByteArray name(b.name);
        if (auto text = decodeLossless(name, bytes.constData() + b.bom.size(),
                                       size_t(bytes.size() - b.bom.size())))
            return withLineEnds(std::move(*text), name, true);
    }

    std::vector<Candidate> candidates;
    const bool sevenBit = std::all_of(bytes.cbegin(), bytes.cend(),
                                      [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    QByteArray answer; // the detector's, asked only when needed
    if (sevenBit && bytes.contains('\x1B')) {
        answer = detectorAnswer(bytes);
        if (answer.startsWith("ISO-2022") || bytes.contains("\x1B$B") || bytes.contains("\x1B$@"))
            for (const QByteArray &n :
                 namesFor(answer.startsWith("ISO-2022") ? answer : "ISO-2022-JP"))
                candidates.push_back({n});
    }
    QByteArray declared = declaredCharset(bytes);
    if (!asciiCompatible(declared))
        declared.clear();
    if (sevenBit) {
        // Plain ASCII reads the same in the declared charset; keeping it means
        // text typed later is saved in the charset the page says it has.
        if (!declared.isEmpty())
            candidates.push_back({declared});
        candidates.push_back({"UTF-8"});
    } else {
        // Most pages are UTF-8: decide that before the detector reads the whole file.
        if (auto text = decodeLossless("UTF-8", bytes.constData(), size_t(bytes.size())))
            return withLineEnds(std::move(*text), "UTF-8", false);
        if (!declared.isEmpty())
            candidates.push_back({declared});
        answer = detectorAnswer(bytes);
        if (!isMultiByteAnswer(answer)) {
            candidates.push_back({"CP932", true});
            candidates.push_back({"EUC-JP", true});
        }
        for (const QByteArray &n : namesFor(answer))
            if (asciiCompatible(n))
                candidates.push_back({n});
    }
    std::vector<QByteArray> failed;
    for (const Candidate &c : candidates) {
        if (std::find(failed.begin(), failed.end(), c.name) != failed.end())
            continue;
        auto text = decodeLossless(c.name, bytes.constData(), size_t(bytes.size()));
        if (!text)
            failed.push_back(c.name);
        else if (!c.onlyIfJapanese || looksJapanese(*text))
            return withLineEnds(std::move(*text), c.name, false);
    }
    return withLineEnds(QString::fromLatin1(bytes), "ISO-8859-1", false);
}

} // namespace editing
