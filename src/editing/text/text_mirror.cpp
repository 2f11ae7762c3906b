// The text control's copy of its text (text_mirror.h): following the
// document's changes, and the lines and pieces found in its blocks.
#include "editing/text/text_mirror.h"

#include "editing/text/piece_document.h"

#include <QStringView>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace editing {

TextMirror::Edit TextMirror::apply(int position, int removed, int added,
                                   std::optional<TextEncoding> restored, bool tell) {
    Edit edit;
    // Document positions count the hidden breaks between pieces; m_text has none.
    const int newLength = m_doc->characterCount() - 1;
    const int oldLength = int(m_text.size()) + m_pieces.count();
    // The document may report its final block separator as part of the change.
    const int removedHere = qBound(0, removed, oldLength - position);
    const int addedHere = qBound(0, added, newLength - position);
    const bool consistent =
        position >= 0 && position <= oldLength && oldLength - removedHere + addedHere == newLength;
    const bool whole =
        m_wholeText && position == 0 && removedHere == oldLength && addedHere == newLength;
    const int textPosition = consistent ? m_pieces.toText(position) : 0;
    const int textRemoved = consistent ? m_pieces.toText(position + removedHere) - textPosition : 0;
    if (!consistent)
        m_pieces.assign(findPieceBreaks(m_doc, 0, newLength));
    else if (whole && m_wholeText->size() == newLength)
        m_pieces.assign({});
    else
        m_pieces.replace(position, removedHere, addedHere,
                         findPieceBreaks(m_doc, position, position + addedHere));
    if (consistent)
        edit.touched = std::make_pair(textPosition, m_pieces.toText(position + addedHere));
    // An undo or redo brings the line ends of the text it gives back.
    const bool isRestore = restored.has_value();
    if (restored)
        m_encoding = std::move(*restored);
    if (whole && m_wholeText->size() == newLength - m_pieces.count()) {
        // The whole text was written: share the caller's string instead of copying it back.
        if (*m_wholeText == m_text)
            return edit;
        if (!isRestore)
            dropEnds(edit);
        if (tell) {
            edit.removed = m_text;
            edit.inserted = *m_wholeText;
        }
        noteChange(TextChange::whole(m_text.size(), m_wholeText->size()));
        m_text = *m_wholeText;
    } else if (!consistent) {
        const QString text = documentText(0, newLength);
        if (text == m_text)
            return edit;
        if (!isRestore)
            dropEnds(edit);
        if (tell) {
            edit.removed = m_text;
            edit.inserted = text;
        }
        noteChange(TextChange::whole(m_text.size(), text.size()));
        m_text = text;
    } else {
        QString inserted = documentText(position, position + addedHere);
        if (textRemoved == inserted.size() &&
            QStringView(m_text).mid(textPosition, textRemoved) == QStringView(inserted))
            return edit; // formatting only, or pieces cut anew
        if (!isRestore && m_encoding.lineEnds.replace(m_text, textPosition, textRemoved, inserted))
            edit.lostEnds = true;
        if (tell) {
            edit.position = textPosition;
            edit.removed = m_text.mid(textPosition, textRemoved);
        }
        noteChange({textPosition, textRemoved, inserted.size(), isRestore});
        m_text.replace(textPosition, textRemoved, inserted);
        if (tell)
            edit.inserted = std::move(inserted);
    }
    edit.changed = true;
    return edit;
}

void TextMirror::dropEnds(Edit &edit) {
    edit.lostEnds = !m_encoding.lineEnds.isEmpty();
    m_encoding.lineEnds.clear();
}

void TextMirror::noteChange(const TextChange &change) {
    m_untaken = m_untaken ? m_untaken->then(change) : change;
}

TextChange TextMirror::takeChange() {
    const TextChange nothing{m_text.size(), 0, 0, false};
    const TextChange change =
        m_taken ? m_untaken.value_or(nothing) : TextChange::whole(m_text.size(), m_text.size());
    m_taken = true;
    m_untaken.reset();
    return change;
}

int TextMirror::lineNumberOfBlock(const QTextBlock &block) const {
    return block.blockNumber() + 1 - m_pieces.countBefore(block.position());
}

std::pair<int, int> TextMirror::lineAt(int textPosition) const {
    const QTextDocument *doc = m_doc;
    QTextBlock block = doc->findBlock(m_pieces.toDoc(qBound(0, textPosition, int(m_text.size()))));
    if (!block.isValid())
        block = doc->lastBlock();
    const std::vector<int> &breaks = m_pieces.breaks();
    // The hidden breaks of one line end blocks that follow each other: from
    // break i, break j is of the same line when their blocks are i - j apart
    // (never closer), so the first (or last) one is found by halving.
    const auto numberOfBlockEndingAt = [doc](int separator) {
        return doc->findBlock(separator).blockNumber();
    };
    int first = block.position();
    if (isPieceBreak(block)) {
        const int i =
            int(std::lower_bound(breaks.begin(), breaks.end(), first - 1) - breaks.begin());
        const int gap = block.blockNumber() - 1 - i;
        int low = 0;
        int high = i;
        while (low < high) {
            const int mid = (low + high) / 2;
            if (numberOfBlockEndingAt(breaks[size_t(mid)]) - mid == gap)
                high = mid;
            else
                low = mid + 1;
        }
        first = doc->findBlock(breaks[size_t(low)]).position();
    }
    int last = block.position() + block.length() - 1;
    if (isPieceBreak(block.next())) {
        const int i = int(std::lower_bound(breaks.begin(), breaks.end(), last) - breaks.begin());
        const int gap = block.blockNumber() - i;
        int low = i;
        int high = int(breaks.size()) - 1;
        while (low < high) {
            const int mid = (low + high + 1) / 2;
            if (numberOfBlockEndingAt(breaks[size_t(mid)]) - mid == gap)
                low = mid;
            else
                high = mid - 1;
        }
        const QTextBlock end = doc->findBlock(breaks[size_t(low)] + 1);
        last = end.position() + end.length() - 1;
    }
    return {m_pieces.toText(first), m_pieces.toText(last)};
}

// The document's text of [from, to) as Text() holds it: without the hidden
// breaks, and '\n' for the line breaks. Called inside contentsChange, where
// cursors take no measure of the line.
QString TextMirror::documentText(int from, int to) const {
    QTextCursor c(m_doc);
    c.setPosition(from);
    c.setPosition(to, QTextCursor::KeepAnchor);
    const QString held = c.selectedText();
    const std::vector<int> &breaks = m_pieces.breaks();
    auto next = std::lower_bound(breaks.begin(), breaks.end(), from);
    QString text;
    text.resize(held.size() - (std::lower_bound(next, breaks.end(), to) - next));
    QChar *out = text.data();
    for (qsizetype i = 0; i < held.size(); ++i) {
        if (next != breaks.end() && *next == from + i) {
            ++next;
            continue;
        }
        const QChar c = held.at(i);
        *out++ =
            (c == QChar::ParagraphSeparator || c == QChar::LineSeparator) ? QLatin1Char('\n') : c;
    }
    return text;
}

} // namespace editing
