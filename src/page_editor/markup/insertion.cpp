// The two insertion primitives behind every markup command. Each write of
// SelText raises one Change, so the preview follows every step.
#include "page_editor/markup/insertion.h"

#include "editing/text/rich_text_box.h"

namespace page_editor {

void wrapSelection(editing::RichTextBox &box, const QString &opening, const QString &closing) {
    // The caret shows once, after both writes, so the line is laid out once.
    const editing::RichTextBox::DeferredCaret caret(box);
    // Both writes undo together; the preview still sees each.
    const editing::RichTextBox::UndoStep step(box);
    const int start = box.SelStart();
    const int end = start + box.SelLength();
    // The closing text goes in first, so that start still marks the selection.
    box.setSelStart(end);
    box.setSelLength(0);
    box.setSelText(closing);
    box.setSelStart(start);
    box.setSelLength(0);
    // The control leaves the caret after what it inserted, counting a CR LF as
    // the one position it became: right after the opening text.
    box.setSelText(opening);
}

void replaceSelection(editing::RichTextBox &box, const QString &text) {
    box.setSelText(text);
}

} // namespace page_editor
