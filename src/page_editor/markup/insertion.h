#pragma once
// The two insertion primitives over a text control; Form1's V and s call
// these. Each write of SelText raises one Change.
#include <QString>

namespace editing {
class RichTextBox;
}

namespace page_editor {

// Puts opening before and closing after the selection.
void wrapSelection(editing::RichTextBox &box, const QString &opening, const QString &closing);
// Puts text in place of the selection.
void replaceSelection(editing::RichTextBox &box, const QString &text);

} // namespace page_editor
