/*
 * Records where the user is in a text control and puts them back after a command has changed the
 * text. One pair of functions works with document positions and scroll bar values, the other with
 * line numbers found by counting LFs, which still apply to a new text. Both restores set the caret
 * first and scroll last.
 */
#include "editing/view/text_place.h"

#include "editing/text/rich_text_box.h"
#include <QScrollBar>
#include <algorithm>

namespace editing {

std::pair<int, int> lineAt(const QString &text, int line) {
    qsizetype start = 0;
    for (int i = 0; i < line; ++i) {
        const qsizetype end = text.indexOf(u'\n', start);
        if (end < 0)
            break;
        start = end + 1;
    }
    qsizetype end = text.indexOf(u'\n', start);
    if (end < 0)
        end = text.size();
    return {int(start), int(end - start)};
}

ViewPlace viewPlace(const RichTextBox &box) {
    const QTextCursor caret = box.textCursor();
    return {caret.anchor(), caret.position(), box.verticalScrollBar()->value(),
            box.horizontalScrollBar()->value()};
}

void showViewPlace(RichTextBox &box, const ViewPlace &place) {
    box.verticalScrollBar()->setValue(place.top);
    box.horizontalScrollBar()->setValue(place.left);
}

void restoreViewPlace(RichTextBox &box, const ViewPlace &place) {
    QTextCursor caret = box.textCursor();
    // The count includes the final block separator, so an empty document gives 0.
    const int last = box.document()->characterCount() - 1;
    caret.setPosition(std::clamp(place.anchor, 0, last));
    // KeepAnchor moves only the position: anchor 8 with position 3 selects backwards again.
    caret.setPosition(std::clamp(place.position, 0, last), QTextCursor::KeepAnchor);
    box.setTextCursor(caret);
    showViewPlace(box, place);
}

LinePlace linePlace(const RichTextBox &box) {
    const QString text = box.Text();
    const int caret = box.SelStart();
    const qsizetype lineStart = text.lastIndexOf(u'\n', caret - 1) + 1;
    LinePlace place;
    place.caretLine = int(std::count(text.begin(), text.begin() + caret, u'\n'));
    place.caretColumn = caret - int(lineStart);
    place.firstLine = box.lineNumberOfBlock(box.firstShownBlock()) - 1;
    return place;
}

void restoreLinePlace(RichTextBox &box, const LinePlace &place) {
    const QString text = box.Text();
    // The first line's block, as the control keeps it (a long line is shown in pieces).
    box.setSelStart(lineAt(text, place.firstLine).first);
    // Must be read before the caret leaves this line below.
    const int top = box.textCursor().block().firstLineNumber();
    const auto [start, length] = lineAt(text, place.caretLine);
    // Column 10 on a line of 4 characters becomes that line's end.
    box.setSelStart(start + std::min(place.caretColumn, length));
    box.verticalScrollBar()->setValue(top);
}

} // namespace editing
