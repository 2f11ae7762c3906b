/*
 * Keeps an on/off setting in a one-line file of its own; reader and writer build the path the same
 * way, so both meet in the same file, and a failed write is shown to the user with that path.
 */
#include "editing/settings_switch.h"

#include "editing/dialog_host.h"
#include "editing/settings_folder.h"
#include "editing/settings_line.h"
#include "editing/text_file.h"

namespace editing {

namespace {
const char *const kWriteFailed = "設定ファイルの書き込みに失敗しました！";
} // namespace

bool readSettingsSwitch(const char *fileName, bool whenMissing) {
    const std::optional<QString> line =
        readSettingsLine(settingsPath(QString::fromLatin1(fileName)));
    return line ? settingsTrue(*line) : whenMissing;
}

void writeSettingsSwitch(QWidget *owner, const char *fileName, bool on) {
    const QString path = settingsPath(QString::fromLatin1(fileName));
    if (!writeFileBytes(path, settingsLine(on)))
        showMessage(owner, QString::fromUtf8(kWriteFailed) + u'\n' + path);
}

} // namespace editing
