#pragma once
// Where the user is in a text control, kept across a command that changes
// the whole text's formatting (exactly) or replaces the whole text (by lines).
#include <QString>
#include <QtGlobal>
#include <utility>

namespace editing {

class RichTextBox;

// The position of line `line` (from 0) in a text of LF line ends, and that
// line's length; a line past the last is the last.
std::pair<int, int> lineAt(const QString &text, int line);

// The caret with its selection (either direction) and the part shown.
struct ViewPlace {
    int anchor = 0; // positions in the control's document
    int position = 0;
    int top = 0; // the scroll bars
    int left = 0;
};

ViewPlace viewPlace(const RichTextBox &box);
// Scrolls back to the part shown; the caret stays where it is.
void showViewPlace(RichTextBox &box, const ViewPlace &place);
// The caret, the selection and the part shown as they were; for a text that
// kept its characters.
void restoreViewPlace(RichTextBox &box, const ViewPlace &place);

// The caret's line and column and the first line shown, counted from 0.
struct LinePlace {
    int caretLine = 0;
    int caretColumn = 0;
    int firstLine = 0;
};

LinePlace linePlace(const RichTextBox &box);
// After the whole text was replaced: the caret on its line and column and
// the same first line shown, or as near as the new text has them.
void restoreLinePlace(RichTextBox &box, const LinePlace &place);

} // namespace editing
