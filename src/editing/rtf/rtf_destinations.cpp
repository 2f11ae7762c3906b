// Where the RTF reader's words and text go: the document body as runs of
// one format, the font table and the colour table.
#include "editing/rtf/rtf_reader_state.h"

#include <algorithm>

namespace editing::rtf_reading {

// Carries out one control word on the current state. Words that change the character format leave
// the switch by break and mark the format dirty; the others return. No run is opened here:
// bodyText() does that when text comes, so a row of format words before some text costs one run at
// most.
void Reader::apply(const Keyword &keyword, bool hasParam, int param) {
    // \b and \b1 switch on, \b0 switches off.
    const bool on = !hasParam || param != 0;
    switch (keyword.kw) {
    case Kw::Unknown:
        return;
    case Kw::Skip:
        // skipGroup() reads past the closing brace and restores the saved state itself, so nothing
        // may follow it here.
        skipGroup();
        return;
    case Kw::FontTable:
        m_state.dest = Dest::FontTable;
        m_entry = FontEntry();
        return;
    case Kw::ColorTable:
        m_state.dest = Dest::ColorTable;
        m_colors.clear();
        m_colorSet = false;
        return;
    case Kw::Ansi:
        setDocumentCodePage(kCodePageAnsi);
        return;
    case Kw::Mac:
        setDocumentCodePage(10000);
        return;
    case Kw::Pc:
        setDocumentCodePage(437);
        return;
    case Kw::Pca:
        setDocumentCodePage(850);
        return;
    case Kw::AnsiCpg:
        if (hasParam && param > 0)
            setDocumentCodePage(param);
        return;
    case Kw::Deff:
        m_defaultFont = param;
        // The font decides both a run's font name and the code page of its bytes, so both must be
        // looked up again.
        m_formatDirty = m_codePageDirty = true;
        return;
    case Kw::Font:
        if (m_state.dest == Dest::FontTable) {
            // A new \f also ends an entry that had no semicolon.
            if (m_entry.active)
                commitFont();
            m_entry.active = true;
            m_entry.number = param;
        } else if (m_state.dest == Dest::Body) {
            m_state.font = param;
            m_formatDirty = m_codePageDirty = true;
        }
        return;
    case Kw::Charset:
        if (m_state.dest == Dest::FontTable)
            m_entry.font.charset = param;
        return;
    case Kw::Cpg:
        if (m_state.dest == Dest::FontTable)
            m_entry.font.codePage = param;
        return;
    case Kw::Red:
    case Kw::Green:
    case Kw::Blue:
        if (m_state.dest == Dest::ColorTable) {
            const int value = std::clamp(param, 0, 255);
            (keyword.kw == Kw::Red ? m_red : keyword.kw == Kw::Green ? m_green : m_blue) = value;
            m_colorSet = true;
        }
        return;
    case Kw::FontSize:
        // \fs0 and a bare \fs give 24 half points, and \fs5000 gives 3276.
        m_state.halfPoints =
            hasParam && param > 0 ? std::min(param, kMaxHalfPoints) : kDefaultHalfPoints;
        break;
    case Kw::Bold:
        m_state.bold = on;
        break;
    case Kw::Italic:
        m_state.italic = on;
        break;
    case Kw::Underline:
        m_state.underline = on;
        break;
    case Kw::UnderlineNone:
        m_state.underline = false;
        break;
    case Kw::Color:
        // Kept as it comes, even negative or past the table; currentFormat() checks the index and
        // falls back to the automatic colour.
        m_state.color = param;
        break;
    case Kw::Plain: {
        const State plain;
        m_state.font = plain.font;
        m_state.halfPoints = plain.halfPoints;
        m_state.bold = m_state.italic = m_state.underline = false;
        m_state.color = plain.color;
        m_codePageDirty = true;
        break;
    }
    case Kw::Unicode:
        if (hasParam)
            unicode(param);
        return;
    case Kw::UnicodeSkip:
        m_state.unicodeSkip = std::max(param, 0);
        return;
    case Kw::Bin:
        if (hasParam)
            skipBinary(param);
        return;
    case Kw::Par:
        if (m_state.dest == Dest::Body)
            appendUnit('\n');
        return;
    case Kw::Tab:
        if (m_state.dest == Dest::Body)
            appendUnit('\t');
        return;
    case Kw::Char:
        appendUnit(keyword.value);
        return;
    }
    m_formatDirty = true; // the character formatting words fall through to here
}

void Reader::unicode(int value) {
    if (value < 0)
        value += 0x10000;
    if (value >= 0 && value <= 0xffff) {
        m_surrogates = m_surrogates || QChar::isSurrogate(char32_t(value));
        appendUnit(char16_t(value));
    } else if (value > 0xffff && value <= 0x10ffff) { // seen from some writers
        appendUnit(QChar::highSurrogate(char32_t(value)));
        appendUnit(QChar::lowSurrogate(char32_t(value)));
    } else {
        appendUnit(QChar::ReplacementCharacter);
    }
    m_fallbackLeft = m_state.unicodeSkip;
    // The usual fallback, \'hh escapes, skipped here at once.
    while (m_fallbackLeft > 0 && m_end - m_p >= 4 && m_p[0] == '\\' && m_p[1] == '\'' &&
           hexValue(m_p[2]) >= 0 && hexValue(m_p[3]) >= 0) {
        // Four bytes count as one fallback character. What remains in m_fallbackLeft is counted
        // down by literal(), textByte(), symbol() and control() as they meet it.
        m_p += 4;
        --m_fallbackLeft;
    }
}

// The string the current destination's text goes to, if any.
QString *Reader::text() {
    switch (m_state.dest) {
    case Dest::Body:
        // Asking for the body's string can open a new run, so callers ask when they have text to
        // add.
        return &bodyText();
    case Dest::FontTable:
        return &m_entry.font.name;
    case Dest::ColorTable:
        break;
    }
    return nullptr;
}

QString &Reader::bodyText() {
    // Staged units belong to the run that was current when they came, so they go out before m_body
    // can move.
    flushStaged();
    if (m_formatDirty) {
        m_formatDirty = false;
        // Once m_plain is set, later text keeps the last run's format and joins that run, which
        // bounds the number of runs.
        const FormatKey key = m_runs.isEmpty() || !m_plain ? currentFormat() : m_runKey;
        if (!m_runs.isEmpty() && key != m_runKey && m_runs.size() >= kMaxRuns) {
            // The limit is reached: m_body stays on the last run and no further one is added.
            m_plain = true;
        } else if (m_runs.isEmpty() || key != m_runKey) {
            m_runKey = key;
            RtfFormat format;
            format.fontName = m_names.at(key.nameId);
            format.fontSize = key.halfPoints / 2.0;
            format.bold = key.bold;
            format.italic = key.italic;
            format.underline = key.underline;
            if (key.color >= 0)
                format.color = QColor::fromRgb(QRgb(key.color));
            m_runs.append(RtfRun{QString(), format});
        }
        m_body = &m_runs.last().text; // runs grow only here
    }
    return *m_body;
}

void Reader::appendUnit(char16_t c) {
    // Bytes still waiting stand before c in the text, so they are decoded first.
    flushBytes(false);
    // With a clean format m_body is the right run and c can be staged. Otherwise text() settles
    // the run first, and the units after it are staged.
    if (m_state.dest == Dest::Body && !m_formatDirty) { // the body's text, in blocks
        if (m_staged == kStage)
            flushStaged();
        m_stage[m_staged++] = c;
    } else if (QString *sink = text()) {
        sink->append(QChar(c));
    }
}

void Reader::flushStaged() {
    if (m_staged) {
        m_body->append(QStringView(m_stage, m_staged));
        m_staged = 0;
    }
}

// A byte of text in the current code page, waiting for the bytes that may follow it.
void Reader::textByte(std::uint8_t c) {
    if (m_fallbackLeft > 0) {
        --m_fallbackLeft;
        return;
    }
    if (m_state.dest == Dest::ColorTable)
        return;
    const int codePage = currentCodePage();
    // A double-byte character cannot go on in another code page, so an unfinished one is closed as
    // U+FFFD.
    if (!m_bytes.isEmpty() && codePage != m_bytesCodePage)
        flushBytes(false);
    // ASCII skips the decoder just when no byte is waiting: in 932, 83 5C is one character
    // although 5C alone is a backslash.
    if (c < 0x80 && m_bytes.isEmpty()) {
        if (QString *sink = text())
            sink->append(QChar(c));
        return;
    }
    m_bytesCodePage = codePage;
    m_bytes.append(char(c));
    // Partial, because the chunk may end between a lead byte and its trail byte.
    if (m_bytes.size() >= kDecodeChunk)
        flushBytes(true);
}

void Reader::flushBytes(bool partial) {
    if (m_bytes.isEmpty())
        return;
    QString *sink = text();
    if (!sink) {
        m_bytes.clear();
        return;
    }
    m_decoders.decode(m_bytesCodePage, m_bytes, *sink, partial);
}

void Reader::commitFont() {
    // Entries are counted even when they repeat a number. Past the limit this entry and the later
    // ones are thrown away.
    if (m_entry.active && ++m_fontEntries > kMaxFonts)
        m_plain = true;
    if (m_plain) {
        m_entry = FontEntry();
        return;
    }
    QString &name = m_entry.font.name;
    qsizetype first = 0;
    qsizetype last = name.size();
    while (first < last && (name.at(first) == u' ' || name.at(first) == u'\t'))
        ++first;
    while (last > first && (name.at(last - 1) == u' ' || name.at(last - 1) == u'\t'))
        --last;
    name = name.mid(first, last - first);
    // Must come before the name is stored: read() repairs the text of the runs but not their font
    // names.
    repairSurrogates(name);
    if (m_entry.active) {
        // Equal names share one id, so \f0 and \f3 both naming the same font give equal format
        // keys and do not split a run.
        const auto known = m_nameIds.constFind(name);
        if (known != m_nameIds.constEnd()) {
            m_entry.font.nameId = *known;
        } else {
            m_entry.font.nameId = int(m_names.size());
            m_nameIds.insert(name, m_entry.font.nameId);
            m_names.append(name);
        }
        m_fonts.insert(m_entry.number, m_entry.font);
    }
    m_entry = FontEntry();
    m_formatDirty = m_codePageDirty = true;
}

void Reader::commitColor() {
    if (qsizetype(m_colors.size()) >= kMaxColors)
        m_plain = true;
    // An entry without components is the automatic colour but still takes an index: in ";\red255;"
    // index 0 is automatic and \cf1 is red.
    if (!m_plain)
        m_colors.push_back(m_colorSet ? QColor(m_red, m_green, m_blue) : QColor());
    // Components left out of the next entry count as 0.
    m_red = m_green = m_blue = 0;
    m_colorSet = false;
}

} // namespace editing::rtf_reading
