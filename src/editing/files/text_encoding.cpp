// Encoding of text: into the file's encoding and its line ends, or a
// clear reason why the text cannot be held in it.
#include "editing/files/text_codec.h"
#include "editing/files/text_codec_iconv.h"
#include "editing/messages/messages.h"

#include <QStringEncoder>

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

// ---- encoding ---------------------------------------------------------------------

char32_t codePointAt(const QString &text, qsizetype i) {
    const QChar c = text.at(i);
    if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
        return QChar::surrogateToUcs4(c, text.at(i + 1));
    return c.unicode();
}

// The index of the first surrogate without its partner, or -1.
qsizetype firstLoneSurrogate(QStringView text) {
    const auto *p = reinterpret_cast<const char16_t *>(text.utf16());
    const qsizetype n = text.size();
    qsizetype i = 0;
    // Surrogates are rare: skip blocks without any quickly, as this runs on every save.
#ifdef __SSE2__
    const __m128i mask = _mm_set1_epi16(short(0xF800));
    const __m128i surrogate = _mm_set1_epi16(short(0xD800));
    for (; i + 16 <= n; i += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i + 8));
        const __m128i hits = _mm_or_si128(_mm_cmpeq_epi16(_mm_and_si128(a, mask), surrogate),
                                          _mm_cmpeq_epi16(_mm_and_si128(b, mask), surrogate));
        if (_mm_movemask_epi8(hits))
            break;
    }
#else
    for (; i + 32 <= n; i += 32) {
        unsigned any = 0;
        for (int k = 0; k < 32; ++k)
            any |= (p[i + k] & 0xF800) == 0xD800;
        if (any)
            break;
    }
#endif
    for (; i < n; ++i) {
        if ((p[i] & 0xF800) != 0xD800)
            continue;
        if (QChar::isHighSurrogate(p[i]) && i + 1 < n && QChar::isLowSurrogate(p[i + 1]))
            ++i;
        else
            return i;
    }
    return -1;
}

EncodeResult cannotHold(char32_t cp, const QByteArray &name) {
    const bool surrogate = cp >= 0xD800 && cp <= 0xDFFF;
    const QString shown =
        surrogate ? QString() : translated(kQuotedCharacter).arg(QString::fromUcs4(&cp, 1));
    const QString hex = QString::number(uint(cp), 16).toUpper().rightJustified(4, u'0');
    EncodeResult r;
    r.error = shown + translated(kCannotHold).arg(hex, QString::fromLatin1(name));
    return r;
}

EncodeResult unsupported(const QByteArray &name) {
    EncodeResult r;
    r.error = translated(kUnsupportedEncoding).arg(QString::fromLatin1(name));
    return r;
}

// The converter failed in a way no character explains.
EncodeResult conversionFailed(const QByteArray &name) {
    EncodeResult r;
    r.error = translated(kConversionFailed).arg(QString::fromLatin1(name));
    return r;
}

// Walks the line ends of a text: the main style, or a line's own.
class LineEndWriter {
public:
    // From the break with that index (the n-th '\n' of the whole text) on.
    explicit LineEndWriter(const TextEncoding &encoding, qsizetype firstBreak = 0)
        : m_main(kindOf(encoding.lineEnd)), m_exceptions(encoding.lineEnds.exceptions()),
          m_at(std::lower_bound(m_exceptions.begin(), m_exceptions.end(), firstBreak,
                                [](const LineEnds::Exception &e, qsizetype index) {
                                    return e.breakIndex < index;
                                }) -
               m_exceptions.begin()),
          m_break(firstBreak) {}
    bool uniform() const { return m_exceptions.isEmpty(); }
    LineEndKind mainKind() const { return m_main; }
    // The end of the next break, in order.
    LineEndKind next() {
        const qsizetype index = m_break++;
        if (m_at < m_exceptions.size() && m_exceptions[m_at].breakIndex == index)
            return m_exceptions[m_at++].kind;
        return m_main;
    }

private:
    LineEndKind m_main;
    const QList<LineEnds::Exception> &m_exceptions;
    qsizetype m_at;
    qsizetype m_break;
};

QStringView endText(LineEndKind kind) {
    static const char16_t ends[][3] = {u"\r\n", u"\n", u"\r", u"\u2028", u"\u2029"};
    const char16_t *e = ends[int(kind)];
    return QStringView(e, kind == LineEndKind::CrLf ? 2 : 1);
}

// UTF-8 after an optional BOM, with each '\n' written as its line end, in one
// pass into a buffer of the largest possible size (3 bytes for each UTF-16
// unit also holds the 2 of a CR LF and the 3 of a separator).
QByteArray utf8WithLineEnds(QStringView view, const TextEncoding &encoding, const QByteArray &bom,
                            qsizetype firstBreak) {
    QStringEncoder encoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QByteArray out(bom.size() + encoder.requiredSpace(view.size()), Qt::Uninitialized);
    char *o = out.data();
    std::memcpy(o, bom.constData(), size_t(bom.size()));
    o += bom.size();
    LineEndWriter ends(encoding, firstBreak);
    if (ends.uniform() && ends.mainKind() == LineEndKind::Lf) {
        o = encoder.appendToBuffer(o, view);
    } else {
        for (qsizetype from = 0;;) {
            const qsizetype nl = view.indexOf(u'\n', from);
            o = encoder.appendToBuffer(o, view.sliced(from, (nl < 0 ? view.size() : nl) - from));
            if (nl < 0)
                break;
            switch (ends.next()) {
            case LineEndKind::CrLf:
                *o++ = '\r';
                *o++ = '\n';
                break;
            case LineEndKind::Lf:
                *o++ = '\n';
                break;
            case LineEndKind::Cr:
                *o++ = '\r';
                break;
            case LineEndKind::LineSeparator:
                o = encoder.appendToBuffer(o, endText(LineEndKind::LineSeparator));
                break;
            case LineEndKind::ParagraphSeparator:
                o = encoder.appendToBuffer(o, endText(LineEndKind::ParagraphSeparator));
                break;
            }
            from = nl + 1;
        }
    }
    out.truncate(o - out.data());
    return out;
}

// The text with each '\n' as its line's end; `text` itself when every end is
// a '\n' (no copy).
QString textWithLineEnds(const QString &text, QStringView view, const TextEncoding &encoding,
                         qsizetype firstBreak) {
    const auto whole = [&] { return view.size() == text.size() ? text : view.toString(); };
    LineEndWriter ends(encoding, firstBreak);
    if (ends.uniform() && ends.mainKind() == LineEndKind::Lf)
        return whole();
    if (ends.uniform() && ends.mainKind() == LineEndKind::Cr) {
        QString out = whole();
        out.replace(u'\n', u'\r');
        return out;
    }
    const qsizetype breaks = view.count(u'\n');
    if (breaks == 0)
        return whole();
    QString out;
    out.reserve(view.size() + breaks);
    for (qsizetype from = 0;;) {
        const qsizetype nl = view.indexOf(u'\n', from);
        out.append(view.sliced(from, (nl < 0 ? view.size() : nl) - from));
        if (nl < 0)
            break;
        out.append(endText(ends.next()));
        from = nl + 1;
    }
    return out;
}

} // namespace

EncodeResult encodePart(const QString &text, qsizetype from, qsizetype length,
                        const TextEncoding &encoding, qsizetype firstBreak) {
    const QByteArray name = canonicalName(encoding.name);
    if (name.isEmpty())
        return unsupported(encoding.name);
    const QStringView view = QStringView(text).sliced(from, length);
    if (const qsizetype at = firstLoneSurrogate(view); at >= 0)
        return cannotHold(view.at(at).unicode(), encoding.name);
    const QByteArray bom = encoding.bom && from == 0 ? bomFor(name) : QByteArray();

    EncodeResult r;
    if (isUtf8(name)) {
        r.bytes = utf8WithLineEnds(view, encoding, bom, firstBreak);
        r.ok = true;
        return r;
    }

    const QString source = textWithLineEnds(text, view, encoding, firstBreak);
    const auto *data = reinterpret_cast<const char *>(source.utf16());
    QByteArray out;
    const Conversion c =
        convert(name.constData(), kHostUtf16, data, size_t(source.size()) * 2, out);
    if (!c.opened)
        return unsupported(encoding.name);
    if (!c.ok && c.error == EILSEQ)
        return cannotHold(codePointAt(source, qsizetype(c.failedAt / 2)), encoding.name);
    if (!c.ok)
        return conversionFailed(encoding.name);
    if (!isUnicode(name)) {
        // Some converters map a character they lack to a look-alike (¥ to \ in
        // CP932) without an error; reading the bytes back shows the change.
        QString back;
        if (!convert(kHostUtf16, name.constData(), out.constData(), size_t(out.size()), back).ok)
            return conversionFailed(encoding.name);
        if (back != source) {
            qsizetype i = 0;
            const qsizetype n = std::min(back.size(), source.size());
            while (i < n && back.at(i) == source.at(i))
                ++i;
            if (i == source.size())
                return conversionFailed(encoding.name);
            if (i > 0 && source.at(i).isLowSurrogate())
                --i;
            return cannotHold(codePointAt(source, i), encoding.name);
        }
    }
    r.bytes = bom.isEmpty() ? out : bom + out;
    r.ok = true;
    return r;
}

bool encodesInParts(const QByteArray &encodingName) {
    const QByteArray name = canonicalName(encodingName);
    // UTF-7 and the ISO-2022 family shift, Big5-HKSCS and the JIS X 0213
    // encodings combine characters; these do neither.
    static const char *const kWhole[] = {
        "UTF-8",     "UTF-16LE", "UTF-16BE", "UTF-32LE",    "UTF-32BE", "CP932",  "SHIFT_JIS",
        "SHIFT-JIS", "SJIS",     "MS932",    "WINDOWS-31J", "EUC-JP",   "EUCJP",  "EUC-JP-MS",
        "EUC-KR",    "CP949",    "GBK",      "CP936",       "GB18030",  "GB2312", "EUC-CN",
        "BIG5",      "CP950",    "KOI8-R",   "KOI8-U",      "CP866",    "IBM866", "MACINTOSH",
        "US-ASCII",  "ASCII",    "LATIN1"};
    for (const char *known : kWhole) {
        if (name == known)
            return true;
    }
    return name.startsWith("ISO-8859-") || name.startsWith("WINDOWS-125") ||
           name.startsWith("CP125");
}

EncodeResult encodeText(const QString &text, const TextEncoding &encoding) {
    return encodePart(text, 0, text.size(), encoding, 0);
}

WriteResult writeTextFile(const QString &path, const QString &text, const TextEncoding &encoding,
                          Durability durability) {
    const EncodeResult encoded = encodeText(text, encoding);
    if (!encoded.ok) {
        WriteResult r;
        r.error = encoded.error;
        return r;
    }
    return writeFileBytes(path, encoded.bytes, durability);
}

} // namespace editing
