/*
 * Translates between offsets in the box's text, places given as line and column from 0, and the
 * blocks of the Qt document. A long line may be spread over several blocks, a first one and its
 * continuation pieces, so block numbers and line numbers can differ. Code that works on the text
 * looks for line feeds, while code that works on the view walks the blocks and adds up the lengths
 * of the pieces.
 */
#include "page_editor/source_places.h"

#include "editing/rich_text_box.h"
#include <QScrollBar>
#include <QTextBlock>

namespace page_editor {

namespace {

// The text position where the line that holds `position` begins.
int lineStartOf(const QString &text, int position) {
    // In "ab\ncd" position 4 searches back from 3, finds the line feed at 2 and gives 3. Position
    // 0 is taken apart because a search from -1 would start at the last character.
    return position <= 0 ? 0 : int(text.lastIndexOf(u'\n', position - 1)) + 1;
}

int caretPosition(const editing::RichTextBox &box) {
    const QTextCursor c = box.textCursor();
    // The cursor only tells at which end of the selection the caret stands; the offset itself
    // comes from the box.
    return c.position() >= c.anchor() ? box.SelStart() + box.SelLength() : box.SelStart();
}

// The number of the line a block shows, from 0.
int lineOf(const editing::RichTextBox &box, const QTextBlock &block) {
    return box.lineNumberOfBlock(block) - 1;
}

} // namespace

SourcePlace caretPlace(const editing::RichTextBox &box) {
    const int position = caretPosition(box);
    return {lineOf(box, box.textCursor().block()), position - lineStartOf(box.Text(), position)};
}

int lineCount(const editing::RichTextBox &box) {
    return lineOf(box, box.document()->lastBlock()) + 1;
}

int caretLineLength(const editing::RichTextBox &box) {
    const QString text = box.Text();
    const int position = caretPosition(box);
    const qsizetype end = text.indexOf(u'\n', position);
    return int(end < 0 ? text.size() : end) - lineStartOf(text, position);
}

int positionOf(const editing::RichTextBox &box, SourcePlace place) {
    const QString text = box.Text();
    qsizetype start = 0;
    for (int line = 0; line < place.line; ++line) {
        const qsizetype end = text.indexOf(u'\n', start);
        if (end < 0)
            return int(text.size());
        start = end + 1;
    }
    qsizetype end = text.indexOf(u'\n', start);
    if (end < 0)
        end = text.size();
    return int(std::min(start + qMax(0, place.column), end));
}

SourcePlace topShownPlace(const editing::RichTextBox &box) {
    QTextBlock block = box.firstShownBlock();
    SourcePlace place{lineOf(box, block), 0};
    // A piece of a long line starts where the pieces before it end.
    while (block.isValid() && box.isContinuationPiece(block)) {
        block = block.previous();
        // A block's length counts its separator, which is no character of the line, hence the 1
        // taken off.
        place.column += block.length() - 1;
    }
    return place;
}

void showAtTop(editing::RichTextBox &box, SourcePlace place) {
    // The first block of the line: block numbers grow with line numbers.
    const QTextDocument *document = box.document();
    // Binary search for the first block whose line is not below the one asked for; a line past the
    // end leaves the last block.
    int low = 0;
    int high = document->blockCount() - 1;
    while (low < high) {
        const int middle = (low + high) / 2;
        if (lineOf(box, document->findBlockByNumber(middle)) < place.line)
            low = middle + 1;
        else
            high = middle;
    }
    QTextBlock block = document->findBlockByNumber(low);
    // The piece that holds the column.
    for (int column = place.column; block.next().isValid() &&
                                    box.isContinuationPiece(block.next()) &&
                                    column >= block.length() - 1;) {
        // With pieces of 100 characters, column 250 passes two of them and stops in the third with
        // 50 left. A column of exactly 100 belongs to the second piece.
        column -= block.length() - 1;
        block = block.next();
    }
    box.verticalScrollBar()->setValue(block.blockNumber());
}

QRect caretLineRect(const editing::RichTextBox &box) {
    const QRect caret = box.cursorRect();
    return {0, caret.top(), box.viewport()->width(), caret.height()};
}

} // namespace page_editor
