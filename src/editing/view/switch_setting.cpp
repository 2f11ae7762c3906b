/*
 * Keeps one on/off value in memory and in its settings file. The file is read once, on
 * construction; setOn() changes the value and writes the file each time, even if the value is the
 * same.
 */
#include "editing/view/switch_setting.h"

#include "editing/dialogs/dialog_host.h"
#include "editing/disk/file_io.h"
#include "editing/disk/settings_folder.h"
#include "editing/files/settings_line.h"
#include "editing/messages/messages.h"

namespace editing {

namespace {

bool readSwitch(const QString &fileName, bool whenMissing) {
    const std::optional<QString> line = readSettingsLine(settingsPath(fileName));
    // The default counts only when no line could be read; a line that is there is judged by
    // settingsTrue().
    return line ? settingsTrue(*line) : whenMissing;
}

void writeSwitch(QWidget *owner, const QString &fileName, bool on) {
    const QString path = settingsPath(fileName);
    const WriteResult written = writeFileBytes(path, settingsLine(on));
    // The message names the path and the reason.
    if (!written)
        showMessage(owner, translated(kSettingsWriteFailed) + u'\n' + path +
                               translated(kReasonOpen) + written.error + translated(kReasonClose));
}

} // namespace

SwitchSetting::SwitchSetting(const QString &fileName, bool whenMissing, QWidget *owner)
    : m_fileName(fileName), m_owner(owner), m_on(readSwitch(fileName, whenMissing)) {}

void SwitchSetting::setOn(bool on) {
    // Set before writing, so a failed write leaves the new value in force for isOn().
    m_on = on;
    writeSwitch(m_owner, m_fileName, on);
}

} // namespace editing
