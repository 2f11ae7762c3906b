#pragma once
// A check item kept in a one-line settings file of the program: "True" or
// "False", read at start and written when the item is switched.
class QWidget;

namespace editing {

// Only exactly "True" is on; a missing or unreadable file gives whenMissing.
bool readSettingsSwitch(const char *fileName, bool whenMissing);
// Writes the line; a file that cannot be written is reported over owner.
void writeSettingsSwitch(QWidget *owner, const char *fileName, bool on);

} // namespace editing
