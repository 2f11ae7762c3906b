// The RTF writer: 7-bit output that strict readers take. Every character past ASCII is a
// \uN with a one-byte fallback in the font's code page (932 for fonts with Japanese text,
// else 1252) where it has one, else '?'; \ucN is written only where it changes.
#include "editing/rtf/rtf.h"
#include "editing/rtf/rtf_common.h"

#include <QHash>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace editing {

namespace {

using namespace rtf;

// A run's formatting as RTF can hold it: font and colour table indexes, half points.
struct Written {
    int font = -1;
    int halfPoints = -1;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int color = 0;
    bool operator==(const Written &o) const {
        return font == o.font && halfPoints == o.halfPoints && bold == o.bold &&
               italic == o.italic && underline == o.underline && color == o.color;
    }
};

struct Segment {
    Written format;
    QString text;
};

int halfPointsOf(double points) {
    if (!(points > 0)) // also NaN
        return kDefaultHalfPoints;
    const double halfPoints = std::min(points * 2, double(kMaxHalfPoints));
    return std::max(1, int(std::lround(halfPoints)));
}

bool isPlainAscii(char16_t c) {
    return c >= 0x20 && c < 0x7f;
}

// The ASCII characters RTF text holds as they are.
const struct Verbatim {
    bool table[0x80] = {};
    constexpr Verbatim() {
        for (int c = 0x20; c < 0x7f; ++c)
            table[c] = c != '\\' && c != '{' && c != '}';
    }
    bool operator[](char16_t c) const { return table[c]; }
} kVerbatim;

// True when text has a character that code page 932 holds and 1252 does not: quotes and
// dashes, which both hold, leave a Latin font in the ANSI charset.
bool hasJapanese(QStringView text) {
    const EncodeTable &japanese = EncodeTable::forCodePage(kCodePageJapanese);
    const EncodeTable &ansi = EncodeTable::forCodePage(kCodePageAnsi);
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= 0x80 && japanese.bytes(u) != 0 && ansi.bytes(u) == 0)
            return true;
    }
    return false;
}

// Writes into a buffer grown ahead of need, so a character costs a few stores and no
// allocation; finish() cuts it to what was written.
class Output {
public:
    Output(QByteArray &out, qsizetype expected) : m_out(out) { grow(expected); }

    void finish() { m_out.resize(m_p - m_out.data()); }

    // A control word; the space that may be needed to end it comes only before text.
    void word(const char *name) {
        const size_t length = strlen(name);
        room(qsizetype(length) + 1);
        *m_p++ = '\\';
        memcpy(m_p, name, length);
        m_p += length;
        m_delimit = true;
    }
    void word(const char *name, int value) {
        word(name);
        number(value);
    }
    void raw(const char *bytes) {
        const size_t length = strlen(bytes);
        room(qsizetype(length));
        memcpy(m_p, bytes, length);
        m_p += length;
        m_delimit = false;
    }
    void group(char brace) {
        room(1);
        *m_p++ = brace;
        m_delimit = false;
    }

    // Text as the body of a document (fontName false) or as a font name.
    void text(QStringView text, const EncodeTable &table, bool fontName) {
        const char16_t *c = text.utf16();
        const char16_t *end = c + text.size();
        while (c < end) {
            room(kMaxCharBytes);
            const char16_t u = *c++;
            if (isPlainAscii(u)) {
                ascii(u, fontName);
                // then the characters that go as they are, as far as the room allows
                const char16_t *stop = c + std::min<qsizetype>(end - c, m_limit - m_p);
                if (fontName) {
                    while (c < stop && *c < 0x80 && kVerbatim[*c] && *c != ';')
                        *m_p++ = char(*c++);
                } else {
                    while (c < stop && *c < 0x80 && kVerbatim[*c])
                        *m_p++ = char(*c++);
                }
            } else if (u == '\n' && !fontName) {
                word("par");
                raw("\r\n");
            } else if (u == '\t' && !fontName) {
                word("tab");
            } else if (QChar::isHighSurrogate(u) && c < end && QChar::isLowSurrogate(*c)) {
                unicode(u, table);
                unicode(*c++, table);
            } else {
                unicode(QChar::isSurrogate(u) ? char16_t(QChar::ReplacementCharacter) : u, table);
            }
        }
    }

    // A font name in the font's own code page when it holds every character, as word
    // processors write them; else with \uN.
    void fontName(QStringView name, const EncodeTable &table) {
        const bool inCodePage = std::all_of(name.begin(), name.end(), [&](QChar c) {
            return isPlainAscii(c.unicode()) || (c.unicode() >= 0x80 && table.bytes(c.unicode()));
        });
        if (!inCodePage) {
            const int unicodeSkip = m_unicodeSkip; // the entry's group keeps its own \uc
            text(name, table, true);
            m_unicodeSkip = unicodeSkip;
            return;
        }
        for (const QChar c : name) {
            room(kMaxCharBytes);
            if (isPlainAscii(c.unicode()))
                ascii(c.unicode(), true);
            else
                bytes(table.bytes(c.unicode()));
        }
    }

private:
    static constexpr qsizetype kMaxCharBytes = 32; // \uc2\u-32768\'hh\'hh and a little

    void room(qsizetype n) {
        if (m_limit - m_p < n)
            grow(n);
    }
    void grow(qsizetype n) {
        const qsizetype used = m_p ? m_p - m_out.data() : 0;
        m_out.resize(std::max(used + n + 4096, used * 2));
        m_p = m_out.data() + used;
        m_limit = m_out.data() + m_out.size();
    }

    void number(int value) {
        room(12);
        m_p += formatNumber(value, m_p);
    }
    static int formatNumber(int value, char *out) {
        char *p = out;
        unsigned magnitude = unsigned(value);
        if (value < 0) {
            *p++ = '-';
            magnitude = 0u - magnitude;
        }
        char digits[10];
        int n = 0;
        do {
            digits[n++] = char('0' + magnitude % 10);
            magnitude /= 10;
        } while (magnitude);
        while (n)
            *p++ = digits[--n];
        return int(p - out);
    }

    void hexByte(unsigned value) {
        static const char digits[] = "0123456789abcdef";
        m_p[0] = '\\';
        m_p[1] = '\'';
        m_p[2] = digits[(value >> 4) & 0xf];
        m_p[3] = digits[value & 0xf];
        m_p += 4;
        m_delimit = false;
    }
    void bytes(std::uint16_t bytes) {
        if (bytes > 0xff)
            hexByte(bytes >> 8);
        hexByte(bytes & 0xff);
    }

    void ascii(char16_t c, bool fontName) {
        if (m_delimit) {
            *m_p++ = ' ';
            m_delimit = false;
        }
        if (c == '\\' || c == '{' || c == '}') {
            *m_p++ = '\\';
            *m_p++ = char(c);
        } else if (c == ';' && fontName) { // a literal one would end the name
            hexByte(c);
        } else {
            *m_p++ = char(c);
        }
    }

    // A character past ASCII, or a control character, as \uN with its fallback. Text uses
    // few distinct characters, so each one's escape is made once and then copied.
    void unicode(char16_t c, const EncodeTable &table) {
        const std::uint32_t key = c | (table.codePage() == kCodePageJapanese ? 0x10000u : 0u);
        Escape &e = m_escapes[(c ^ (c >> 7)) & (kEscapes - 1)];
        if (e.key != key) {
            e.key = key;
            // A double-byte fallback would double the size of Japanese text for
            // readers older than Unicode RTF; those get '?' instead.
            const std::uint16_t inCodePage = c >= 0x80 ? table.bytes(c) : 0;
            const std::uint16_t fallback = inCodePage <= 0xff ? inCodePage : 0;
            e.unicodeSkip = fallback > 0xff ? 2 : 1;
            char *p = e.text;
            *p++ = '\\';
            *p++ = 'u';
            p += formatNumber(c >= 0x8000 ? int(c) - 0x10000 : int(c), p);
            if (fallback == 0) {
                *p++ = '?';
            } else {
                char *const saved = m_p;
                m_p = p;
                bytes(fallback);
                p = m_p;
                m_p = saved;
            }
            e.length = std::uint8_t(p - e.text);
        }
        if (e.unicodeSkip != m_unicodeSkip) {
            word("uc", e.unicodeSkip);
            m_unicodeSkip = e.unicodeSkip;
        }
        room(sizeof e.text);
        memcpy(m_p, e.text, sizeof e.text);
        m_p += e.length;
        m_delimit = false;
    }

    struct Escape {
        std::uint32_t key = ~0u; // the character, and which code page its fallback is in
        std::uint8_t length = 0;
        std::uint8_t unicodeSkip = 1;
        char text[18]; // \u-32768\'hh\'hh at most
    };
    static constexpr size_t kEscapes = 1024;
    std::vector<Escape> m_escapes = std::vector<Escape>(kEscapes);

    QByteArray &m_out;
    char *m_p = nullptr;
    char *m_limit = nullptr;
    bool m_delimit = false;
    int m_unicodeSkip = 1;
};

} // namespace

QByteArray writeRtf(const RtfRuns &runs) {
    QVector<QString> fonts;
    QHash<QString, int> fontIndex;
    QHash<QPair<quintptr, qsizetype>, int> fontAt;
    std::vector<QColor> colors;
    QHash<QRgb, int> colorIndex;
    std::vector<Segment> segments;
    qsizetype textLength = 0;

    const auto indexOf = [](auto &index, auto &list, const auto &key, const auto &value) {
        const auto it = index.constFind(key);
        if (it != index.constEnd())
            return *it;
        list.push_back(value);
        const int i = int(list.size()) - 1;
        index.insert(key, i);
        return i;
    };
    for (const RtfRun &run : runs) {
        if (run.text.isEmpty())
            continue;
        const RtfFormat &f = run.format;
        Written w;
        // Runs mostly share their font name's data: known by its address, a name is not
        // hashed again for every run, however long it is.
        const auto address = qMakePair(quintptr(f.fontName.constData()), f.fontName.size());
        const auto seen = fontAt.constFind(address);
        w.font =
            seen != fontAt.constEnd() ? *seen : indexOf(fontIndex, fonts, f.fontName, f.fontName);
        fontAt.insert(address, w.font);
        w.halfPoints = halfPointsOf(f.fontSize);
        w.bold = f.bold;
        w.italic = f.italic;
        w.underline = f.underline;
        if (f.color.isValid()) {
            const QColor rgb = f.color.toRgb();
            const QColor opaque(rgb.red(), rgb.green(), rgb.blue());
            w.color = 1 + indexOf(colorIndex, colors, opaque.rgb(), opaque);
        }
        // Neighbours of one format are one text, so a surrogate pair split between them
        // stays one character.
        if (!segments.empty() && segments.back().format == w)
            segments.back().text += run.text;
        else
            segments.push_back(Segment{w, run.text});
        textLength += run.text.size();
    }
    if (fonts.isEmpty())
        fonts.append(QString()); // \deff0 names a font even in an empty document

    std::vector<bool> japanese(size_t(fonts.size()), false);
    for (int i = 0; i < fonts.size(); ++i)
        japanese[size_t(i)] = hasJapanese(fonts[i]);
    for (const Segment &s : segments)
        if (!japanese[size_t(s.format.font)] && hasJapanese(s.text))
            japanese[size_t(s.format.font)] = true;
    const auto tableOf = [&](int font) -> const EncodeTable & {
        return EncodeTable::forCodePage(japanese[size_t(font)] ? kCodePageJapanese : kCodePageAnsi);
    };

    QByteArray bytes;
    Output out(bytes,
               textLength + textLength / 8 + 64 * (fonts.size() + qsizetype(segments.size())));
    out.raw("{\\rtf1\\ansi\\ansicpg932\\deff0\\uc1");
    out.group('{');
    out.word("fonttbl");
    for (int i = 0; i < fonts.size(); ++i) {
        out.group('{');
        out.word("f", i);
        out.word("fnil");
        out.word("fcharset", japanese[size_t(i)] ? kCharsetShiftJis : kCharsetAnsi);
        out.fontName(fonts[i], tableOf(i));
        out.raw(";}");
    }
    out.raw("}\r\n");
    out.group('{');
    out.word("colortbl");
    out.raw(";");
    for (const QColor &c : colors) {
        out.word("red", c.red());
        out.word("green", c.green());
        out.word("blue", c.blue());
        out.raw(";");
    }
    out.raw("}\r\n");
    out.word("pard");
    out.word("plain");

    Written last; // after \plain: no bold, italic, underline; the automatic colour
    for (const Segment &s : segments) {
        const Written &w = s.format;
        if (w.font != last.font)
            out.word("f", w.font);
        if (w.halfPoints != last.halfPoints)
            out.word("fs", w.halfPoints);
        if (w.bold != last.bold)
            out.word(w.bold ? "b" : "b0");
        if (w.italic != last.italic)
            out.word(w.italic ? "i" : "i0");
        if (w.underline != last.underline)
            out.word(w.underline ? "ul" : "ulnone");
        if (w.color != last.color)
            out.word("cf", w.color);
        last = w;
        out.text(s.text, tableOf(w.font), false);
    }
    out.group('}');
    out.finish();
    return bytes;
}

} // namespace editing
