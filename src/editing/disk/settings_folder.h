#pragma once
// Each program keeps its settings files in its own per-user folder.
#include <QString>

namespace editing {

// The folder (created 0700 when missing): the application's config location,
// or the folder set by setSettingsFolder.
QString settingsFolder();
QString settingsPath(const QString &fileName);

// Tests point the settings at a temporary folder.
void setSettingsFolder(const QString &folder);

} // namespace editing
