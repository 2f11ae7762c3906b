// The RTF reader: one pass over the bytes, linear in their number, with a bounded group
// stack. Text bytes are gathered and decoded in the code page of the font they are in, so a
// double-byte character split over two \'hh escapes reads as one.
#include "editing/rtf/rtf_reader_state.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <string_view>

namespace editing::rtf_reading {

RtfRuns Reader::read() {
    while (m_p < m_end && !m_done) {
        const char c = *m_p;
        if (c == '{') {
            ++m_p;
            openGroup();
        } else if (c == '}') {
            ++m_p;
            closeGroup();
        } else if (c == '\\') {
            if (m_end - m_p > 2 && m_p[1] == 'u' && (isDigit(m_p[2]) || m_p[2] == '-')) {
                m_p += 2; // \uN, most of a document past ASCII, without the word lookup
                int param = 0;
                const bool hasParam = parseParam(&param);
                flushBytes(false);
                if (m_fallbackLeft > 0)
                    --m_fallbackLeft;
                else if (hasParam)
                    unicode(param);
                continue;
            }
            ++m_p;
            control();
        } else {
            literal();
        }
    }
    flushBytes(false);
    flushStaged();
    if (m_surrogates) // only \u makes them; decoded bytes never give a lone one
        for (RtfRun &run : m_runs)
            repairSurrogates(run.text);
    return std::move(m_runs);
}

// Skips the rest of the current group, nested groups and binary data included.
void Reader::skipGroup() {
    flushBytes(false);
    m_fallbackLeft = 0;
    qsizetype depth = 1;
    while (m_p < m_end) {
        const char c = *m_p++;
        if (c == '{') {
            ++depth;
        } else if (c == '}') {
            if (--depth == 0)
                break;
        } else if (c == '\\' && m_p < m_end) {
            if (!isLetter(*m_p)) {
                ++m_p;
                continue;
            }
            const char *word = m_p;
            while (m_p < m_end && isLetter(*m_p))
                ++m_p;
            const std::string_view name(word, size_t(m_p - word));
            int param = 0;
            const bool hasParam = parseParam(&param);
            if (name == "bin" && hasParam)
                skipBinary(param);
        }
    }
    closeGroup(false);
}

// Reads an optional signed number, clamped to int, and the space that may end a word.
bool Reader::parseParam(int *param) {
    bool negative = false;
    if (m_p + 1 < m_end && *m_p == '-' && isDigit(m_p[1])) {
        negative = true;
        ++m_p;
    }
    bool has = false;
    long long value = 0;
    while (m_p < m_end && isDigit(*m_p)) {
        if (value <= INT_MAX)
            value = value * 10 + (*m_p - '0');
        ++m_p;
        has = true;
    }
    if (m_p < m_end && *m_p == ' ')
        ++m_p;
    value = std::min<long long>(value, negative ? -(long long)INT_MIN : INT_MAX);
    *param = has ? int(negative ? -value : value) : 0;
    return has;
}

void Reader::control() {
    if (m_p >= m_end)
        return;
    const char c = *m_p;
    if (!isLetter(c)) {
        ++m_p;
        symbol(c);
        return;
    }
    const char *word = m_p;
    while (m_p < m_end && isLetter(*m_p))
        ++m_p;
    const qsizetype length = m_p - word;
    int param = 0;
    const bool hasParam = parseParam(&param);
    flushBytes(false);
    const Keyword *keyword =
        length <= kMaxKeyword ? findKeyword(std::string_view(word, size_t(length))) : nullptr;
    if (m_fallbackLeft > 0) { // a word counts as one character of a \u fallback
        --m_fallbackLeft;
        if (keyword && keyword->kw == Kw::Bin && hasParam)
            skipBinary(param);
        return;
    }
    if (keyword)
        apply(*keyword, hasParam, param);
}

void Reader::symbol(char c) {
    switch (c) {
    case '\\':
    case '{':
    case '}':
        textByte(std::uint8_t(c));
        return;
    case '\'': {
        int value = 0;
        int digits = 0;
        while (digits < 2 && m_p < m_end && hexValue(*m_p) >= 0) {
            value = value * 16 + hexValue(*m_p++);
            ++digits;
        }
        if (digits == 2) // a broken escape is no text
            textByte(std::uint8_t(value));
        return;
    }
    default:
        break;
    }
    flushBytes(false);
    if (m_fallbackLeft > 0) {
        --m_fallbackLeft;
        return;
    }
    switch (c) {
    case '*':
        skipGroup(); // an ignorable destination: none of them is ours
        return;
    case '~':
        appendUnit(0x00a0);
        return;
    case '-':
        appendUnit(0x00ad);
        return;
    case '_':
        appendUnit(0x2011);
        return;
    case '\r':
    case '\n':
        if (m_state.dest == Dest::Body)
            appendUnit('\n');
        return;
    default:
        return;
    }
}

void Reader::literal() {
    const std::uint8_t c = std::uint8_t(*m_p);
    if (c == '\r' || c == '\n' || (c < 0x20 && c != '\t')) {
        ++m_p;
        return;
    }
    if (m_fallbackLeft > 0) {
        --m_fallbackLeft;
        ++m_p;
        return;
    }
    if (m_state.dest == Dest::ColorTable) {
        ++m_p;
        if (c == ';')
            commitColor();
        return;
    }
    if (m_state.dest == Dest::FontTable && c == ';') {
        ++m_p;
        flushBytes(false);
        commitFont();
        return;
    }
    if (c == '\t') {
        ++m_p;
        flushBytes(false);
        appendUnit('\t');
        return;
    }
    if (c >= 0x80) {
        ++m_p;
        textByte(c);
        return;
    }
    if (!m_bytes.isEmpty()) { // may end a double-byte character; after it, none is open
        ++m_p;
        textByte(c);
        flushBytes(true);
        return;
    }
    // Plain ASCII, which no open double-byte character waits for: taken as a block.
    const char *start = m_p++;
    while (m_p < m_end) {
        const auto d = std::uint8_t(*m_p);
        if (d < 0x20 || d >= 0x80 || d == '\\' || d == '{' || d == '}' ||
            (d == ';' && m_state.dest == Dest::FontTable))
            break;
        ++m_p;
    }
    if (QString *sink = text())
        sink->append(QLatin1String(start, m_p - start));
}

static const char *rtfStart(const QByteArray &bytes) {
    const char *p = bytes.constData();
    const char *end = p + bytes.size();
    while (p < end && isBlank(*p))
        ++p;
    return end - p >= 5 && memcmp(p, "{\\rtf", 5) == 0 ? p : nullptr;
}

// --- what an RTF group saves and its end restores, and the code page and
// format the current state gives the text

// Replaces unpaired surrogates, which no text may hold, with U+FFFD.
void repairSurrogates(QString &text) {
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (!c.isSurrogate())
            continue;
        if (c.isHighSurrogate() && i + 1 < n && text.at(i + 1).isLowSurrogate())
            ++i;
        else
            text[i] = QChar(QChar::ReplacementCharacter);
    }
}

void Reader::openGroup() {
    flushBytes(false);
    m_fallbackLeft = 0;
    if (m_saved.size() >= kMaxDepth)
        ++m_overflow;
    else
        m_saved.push_back(m_state);
}

// A table entry left open ends with its group, unless the group was skipped.
void Reader::closeGroup(bool endsEntry) {
    flushBytes(false);
    m_fallbackLeft = 0;
    if (endsEntry && m_state.dest == Dest::FontTable && m_entry.active)
        commitFont();
    if (endsEntry && m_state.dest == Dest::ColorTable && m_colorSet)
        commitColor();
    if (m_overflow > 0) {
        --m_overflow;
        return;
    }
    if (m_saved.empty()) {
        m_done = true;
        return;
    }
    m_state = m_saved.back();
    m_saved.pop_back();
    m_formatDirty = m_codePageDirty = true;
    if (m_saved.empty())
        m_done = true; // the document's own group has ended
}

void Reader::setDocumentCodePage(int codePage) {
    m_documentCodePage = codePage;
    m_codePageDirty = true;
}

int Reader::currentCodePage() {
    if (m_state.dest == Dest::FontTable)
        return codePageOf(m_entry.font);
    if (m_codePageDirty) {
        m_codePageDirty = false;
        const auto it = m_fonts.constFind(currentFontNumber());
        m_codePage = it == m_fonts.constEnd() ? m_documentCodePage : codePageOf(*it);
    }
    return m_codePage;
}

int Reader::codePageOf(const Font &font) const {
    if (font.codePage > 0)
        return font.codePage;
    const int codePage = codePageOfCharset(font.charset);
    return codePage ? codePage : m_documentCodePage;
}

FormatKey Reader::currentFormat() const {
    FormatKey key;
    const auto it = m_fonts.constFind(currentFontNumber());
    if (it != m_fonts.constEnd())
        key.nameId = it->nameId;
    key.halfPoints = m_state.halfPoints;
    key.bold = m_state.bold;
    key.italic = m_state.italic;
    key.underline = m_state.underline;
    if (m_state.color >= 0 && size_t(m_state.color) < m_colors.size() &&
        m_colors[size_t(m_state.color)].isValid())
        key.color = m_colors[size_t(m_state.color)].rgb();
    return key;
}

} // namespace editing::rtf_reading

namespace editing {

using rtf_reading::Reader;
using rtf_reading::rtfStart;

bool looksLikeRtf(const QByteArray &bytes) {
    return rtfStart(bytes) != nullptr;
}

RtfReadResult readRtf(const QByteArray &bytes) {
    RtfReadResult result;
    const char *start = rtfStart(bytes);
    if (!start)
        return result;
    result.ok = true;
    result.runs = Reader(start, bytes.constData() + bytes.size()).read();
    return result;
}

} // namespace editing
