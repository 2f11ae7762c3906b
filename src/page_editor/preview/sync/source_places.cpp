#include "page_editor/preview/sync/source_places.h"

#include "editing/text/rich_text_box.h"
#include <QScrollBar>
#include <QTextBlock>

// Lines are found through the document's blocks, never by reading the text:
// a caret move in a 10 MB line costs a few lookups, not a scan of the line.
namespace page_editor {

namespace {

// The number of the line a block shows, from 0.
int lineOf(const editing::RichTextBox &box, const QTextBlock &block) {
    return box.lineNumberOfBlock(block) - 1;
}

// The text position where a block begins: its document position less the
// hidden breaks between pieces of long lines before it.
int textPositionOf(const editing::RichTextBox &box, const QTextBlock &block) {
    const int hiddenBefore = block.blockNumber() - lineOf(box, block);
    return block.position() - hiddenBefore;
}

// The first block of a line: block numbers grow with line numbers.
QTextBlock firstBlockOf(const editing::RichTextBox &box, int line) {
    const QTextDocument *document = box.document();
    int low = 0;
    int high = document->blockCount() - 1;
    while (low < high) {
        const int middle = (low + high) / 2;
        if (lineOf(box, document->findBlockByNumber(middle)) < line)
            low = middle + 1;
        else
            high = middle;
    }
    return document->findBlockByNumber(low);
}

// Where a line begins and ends (before its break) in the text.
std::pair<int, int> lineExtent(const editing::RichTextBox &box, int line) {
    const int start = textPositionOf(box, firstBlockOf(box, line));
    const int end = line + 1 < lineCount(box) ? textPositionOf(box, firstBlockOf(box, line + 1)) - 1
                                              : int(box.Text().size());
    return {start, end};
}

int caretPosition(const editing::RichTextBox &box) {
    const QTextCursor c = box.textCursor();
    return c.position() >= c.anchor() ? box.SelStart() + box.SelLength() : box.SelStart();
}

} // namespace

SourcePlace caretPlace(const editing::RichTextBox &box) {
    const int line = lineOf(box, box.textCursor().block());
    return {line, caretPosition(box) - lineExtent(box, line).first};
}

int lineCount(const editing::RichTextBox &box) {
    return lineOf(box, box.document()->lastBlock()) + 1;
}

int caretLineLength(const editing::RichTextBox &box) {
    const auto [start, end] = lineExtent(box, lineOf(box, box.textCursor().block()));
    return end - start;
}

int positionOf(const editing::RichTextBox &box, SourcePlace place) {
    const int line = qBound(0, place.line, lineCount(box) - 1);
    const auto [start, end] = lineExtent(box, line);
    return place.line > line ? end : start + qBound(0, place.column, end - start);
}

SourcePlace topShownPlace(const editing::RichTextBox &box) {
    const QTextBlock block = box.firstShownBlock();
    const int line = lineOf(box, block);
    return {line, textPositionOf(box, block) - textPositionOf(box, firstBlockOf(box, line))};
}

void showAtTop(editing::RichTextBox &box, SourcePlace place) {
    QTextBlock block = firstBlockOf(box, place.line);
    // The piece that holds the column.
    const int at = textPositionOf(box, block) + place.column;
    while (block.next().isValid() && box.isContinuationPiece(block.next()) &&
           textPositionOf(box, block.next()) <= at)
        block = block.next();
    box.verticalScrollBar()->setValue(block.blockNumber());
}

QRect caretLineRect(const editing::RichTextBox &box) {
    const QRect caret = box.cursorRect();
    return {0, caret.top(), box.viewport()->width(), caret.height()};
}

} // namespace page_editor
