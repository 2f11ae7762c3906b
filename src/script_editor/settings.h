#pragma once
// The two settings files: "js.font", an RTF document of one space carrying
// the editor's font and font colour, and "js.back", one line holding the
// background colour number.
#include "editing/files/colors.h"
#include <QString>
#include <optional>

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

} // namespace script_editor
