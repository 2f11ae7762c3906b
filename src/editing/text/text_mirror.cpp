// The text control's side of the pieces of long lines (line_pieces.h): the
// text of a document range, the evening of pieces after an edit from outside
// our members, and the keys beside a hidden break.
#include "editing/text/piece_document.h"
#include "editing/text/rich_text_box.h"

#include <QKeyEvent>
#include <QTextBlock>
#include <QTimer>

#include <algorithm>

namespace editing {

bool RichTextBox::isContinuationPiece(const QTextBlock &block) const {
    return isPieceBreak(block);
}

int RichTextBox::lineNumberOfBlock(const QTextBlock &block) const {
    return block.blockNumber() + 1 - m_pieces.countBefore(block.position());
}

std::pair<int, int> RichTextBox::lineAt(int textPosition) const {
    const QTextDocument *doc = document();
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
QString RichTextBox::documentText(int from, int to) const {
    QTextCursor c(document());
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

// An edit from outside our members (a key, the input method, a drop, undo)
// may leave a piece too long or too short: evened once the event is done,
// or at the latest when the event loop comes back.
void RichTextBox::noteTouched(int from, int to) {
    if (!m_touched) {
        m_touched = std::make_pair(from, to);
        QTimer::singleShot(0, this, &RichTextBox::evenTouchedPieces);
        return;
    }
    m_touched->first = qMin(m_touched->first, from);
    m_touched->second = qMax(m_touched->second, to);
}

void RichTextBox::evenTouchedPieces() {
    if (!m_touched)
        return;
    const int length = int(m_text.size());
    const int from = m_pieces.toDoc(qBound(0, m_touched->first, length), true);
    const int to = m_pieces.toDoc(qBound(0, m_touched->second, length));
    m_touched.reset();
    if (!piecesNeedEvening(document(), from, to))
        return;
    // Counted as one of our members: its own change of the document is no
    // outside edit, and it changes no text, so it raises no Change.
    ++m_scopeDepth;
    QTextCursor c(document());
    // Part of the edit that caused it: one undo step takes both back.
    c.joinPreviousEditBlock();
    evenPieces(document(), from, to);
    c.endEditBlock();
    --m_scopeDepth;
    if (!m_deferred)
        ensureCursorVisible();
}

// Backspace and Delete beside a hidden break act on the character beyond it.
void RichTextBox::stepOverPieceBreak(const QKeyEvent *event) {
    QTextCursor c = textCursor();
    if (c.hasSelection())
        return;
    const bool backward =
        event->matches(QKeySequence::DeleteStartOfWord) ||
        (event->key() == Qt::Key_Backspace && !(event->modifiers() & ~Qt::ShiftModifier));
    const bool forward =
        event->matches(QKeySequence::Delete) || event->matches(QKeySequence::DeleteEndOfWord);
    if (backward && c.atBlockStart() && isPieceBreak(c.block()))
        c.setPosition(c.position() - 1);
    else if (forward && c.atBlockEnd() && isPieceBreak(c.block().next()))
        c.setPosition(c.position() + 1);
    else
        return;
    setTextCursor(c);
}

bool RichTextBox::movedOnlyOverPieceBreak(const QKeyEvent *event, int textBefore, int docBefore,
                                          bool selectedBefore) const {
    using Key = QKeySequence::StandardKey;
    static const Key moves[] = {QKeySequence::MoveToNextChar, QKeySequence::MoveToPreviousChar,
                                QKeySequence::MoveToNextWord, QKeySequence::MoveToPreviousWord};
    static const Key selections[] = {QKeySequence::SelectNextChar, QKeySequence::SelectPreviousChar,
                                     QKeySequence::SelectNextWord,
                                     QKeySequence::SelectPreviousWord};
    const auto matches = [event](Key key) { return event->matches(key); };
    // A move over a selection only ends it; a selection always steps on.
    const bool step = std::any_of(std::begin(selections), std::end(selections), matches) ||
                      (!selectedBefore && std::any_of(std::begin(moves), std::end(moves), matches));
    if (!step)
        return false;
    const int now = textCursor().position();
    return now != docBefore && m_pieces.toText(now) == textBefore;
}

} // namespace editing
