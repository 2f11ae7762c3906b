#include "editing/disk/settings_folder.h"

#include "editing/disk/private_folders.h"
#include <QDir>
#include <QStandardPaths>

namespace editing {

namespace {
QString &folderOverride() {
    static QString folder;
    return folder;
}
} // namespace

QString settingsFolder() {
    QString folder = folderOverride();
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    // A folder that cannot be made shows up later as a failed read or write.
    // Made 0700, as a per-user folder is; one that exists keeps its mode.
    makePrivateFolders(folder);
    return folder;
}

QString settingsPath(const QString &fileName) {
    return QDir(settingsFolder()).filePath(fileName);
}

void setSettingsFolder(const QString &folder) {
    folderOverride() = folder;
}

} // namespace editing
