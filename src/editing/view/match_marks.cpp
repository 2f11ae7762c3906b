/*
 * Turns two lists of text ranges into coloured extra selections of the box, one look for pairs and
 * another for lone marks. The last lists are kept, so a repeated call with the same ranges, or
 * clear() with nothing marked, does no work.
 */
#include "editing/view/match_marks.h"

#include "editing/text/rich_text.h"
#include "editing/text/rich_text_box.h"

namespace editing {

void MatchMarks::show(const QList<TextRange> &matched, const QList<TextRange> &unmatched) {
    if (matched == m_matched && unmatched == m_unmatched)
        return;
    m_matched = matched;
    m_unmatched = unmatched;
    // A light tint on a light back, a deep one on a dark back: the colours
    // of the text stay readable over it.
    const bool dark = m_box.palette().color(QPalette::Base).lightnessF() < 0.5;
    QTextCharFormat pair;
    pair.setBackground(dark ? QColor(0x5a, 0x4a, 0x10) : QColor(0xff, 0xe4, 0x8a));
    QTextCharFormat lone;
    lone.setBackground(dark ? QColor(0x70, 0x20, 0x20) : QColor(0xff, 0xb8, 0xb8));
    lone.setUnderlineStyle(QTextCharFormat::WaveUnderline);
    lone.setUnderlineColor(QColor(0xc0, 0x10, 0x10));
    QList<QTextEdit::ExtraSelection> selections;
    const int length = int(m_box.Text().size());
    const auto add = [&](const QList<TextRange> &ranges, const QTextCharFormat &format) {
        for (const TextRange &r : ranges) {
            QTextCursor c(m_box.document());
            // Bounds are clamped to the text: in a text of 5 characters the range 5 to 7 becomes
            // an empty one at 5.
            rich_text::place(c, m_box.documentPosition(qBound(0, r.first, length)),
                             m_box.documentPosition(qBound(0, r.second, length), true));
            selections.append({c, format});
        }
    };
    add(matched, pair);
    add(unmatched, lone);
    // This call replaces the box's whole list of extra selections, so both kinds go in together.
    m_box.setExtraSelections(selections);
}

} // namespace editing
