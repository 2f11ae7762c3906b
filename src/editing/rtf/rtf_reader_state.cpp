// What an RTF group saves and its end restores, and the code page and
// format the current state gives the text.
#include "editing/rtf/rtf_reader_state.h"

namespace editing::rtf_reading {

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
