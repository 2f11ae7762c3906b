#pragma once
// Places in the source pane as lines and columns (from 0), the way the
// preview's script counts them in the file, and the pane's scrolling to them.
#include <QRect>

namespace editing {
class RichTextBox;
}

namespace page_editor {

struct SourcePlace {
    int line = 0;
    int column = 0;
};

// The caret: the end of the selection that moves.
SourcePlace caretPlace(const editing::RichTextBox &box);
int lineCount(const editing::RichTextBox &box);
// The length of the caret's line.
int caretLineLength(const editing::RichTextBox &box);
// The text position of a place; a place past a line's end is at its end.
int positionOf(const editing::RichTextBox &box, SourcePlace place);
// Where the first line shown in the pane begins.
SourcePlace topShownPlace(const editing::RichTextBox &box);
// Scrolls the pane so that the place's line is the first shown.
void showAtTop(editing::RichTextBox &box, SourcePlace place);
// The caret's line across the pane's viewport.
QRect caretLineRect(const editing::RichTextBox &box);

} // namespace page_editor
