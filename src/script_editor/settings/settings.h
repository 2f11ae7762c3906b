#pragma once
// The two settings files: "js.font", an RTF document of one space carrying
// the editor's font and font colour, and "js.back", one line holding the
// background colour number.
#include "editing/files/colors.h"
#include <QString>
#include <optional>

class QWidget;

namespace editing {
class RichTextBox;
}

namespace script_editor {

inline constexpr char kFontSettingsFile[] = "js.font";
inline constexpr char kBackSettingsFile[] = "js.back";

// Full paths in the settings folder, as the texts that name them show them.
QString fontSettingsPath();
QString backSettingsPath();

// The colour number on a settings line, blanks around it ignored: nothing
// when the line is no 32-bit integer or the control would refuse the colour.
std::optional<editing::ColorNumber> backColorFromLine(const QString &line);

// Applies "js.font" to the box: its text stays (with the encoding it is
// saved in) and takes the file's formatting. False when the file cannot be
// read or is no RTF document; the box is then unchanged.
bool applyFontSettings(editing::RichTextBox &box);

// Applies the first line of "js.back" as the box's background colour.
// False when the file cannot be read or its line is no usable colour.
bool applyBackSettings(editing::RichTextBox &box);

// At start: both files applied to the box, each step going on when the one
// before it failed; nothing is shown.
void loadSettings(editing::RichTextBox &box);
// At a normal close: both files written from the box (its text becomes the
// one space whose format the font file records); failures are reported over owner.
void saveSettings(editing::RichTextBox &box, QWidget *owner);
// After a command that may have changed the font or a colour: the files
// that no longer hold them are written now, the document untouched.
void updateSettings(const editing::RichTextBox &box, QWidget *owner);

} // namespace script_editor
