#pragma once
// What assistive technology (a screen reader) reads of the text control: the
// document's text as Text() holds it, with positions as in the file. The
// pieces of long lines are display only, so they are no breaks here either.
// Every answer comes from the control's text mirror and costs what it
// returns, however large the document (and while a large file loads).
#include <QString>

namespace editing {

class RichTextBox;

// Our interface for every RichTextBox from now on (once per program).
void installAccessibleRichTextBox();

// Tells assistive technology that [position, position + removed.size()) of
// the text became inserted (text positions, as the interface has them).
void announceTextChange(RichTextBox *box, int position, const QString &removed,
                        const QString &inserted);

} // namespace editing
