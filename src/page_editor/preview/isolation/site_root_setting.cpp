#include "page_editor/preview/isolation/site_root_setting.h"

#include "editing/dialogs/dialog_host.h"
#include "editing/disk/settings_folder.h"
#include "editing/files/settings_line.h"
#include "editing/files/text_file.h"

namespace page_editor {

namespace {

const char *const kFileName = "SiteRoot.ini";

QString settingPath() {
    return editing::settingsPath(QString::fromLatin1(kFileName));
}

} // namespace

SiteRootSetting::SiteRootSetting() {
    if (const std::optional<QString> line = editing::readSettingsLine(settingPath()))
        m_folder = *line;
}

bool SiteRootSetting::choose(QWidget *owner, const QString &start) {
    editing::FileRequest request;
    request.owner = owner;
    request.folder = true;
    request.initialFolder = m_folder.isEmpty() ? start : m_folder;
    const std::optional<QString> chosen = editing::dialogHost().file(request);
    if (!chosen || chosen->isEmpty())
        return false;
    // It holds for this run even where it cannot be kept: a line break in
    // the name would not survive a one-line file.
    m_folder = *chosen;
    const QString path = settingPath();
    const bool oneLine = !chosen->contains(u'\n') && !chosen->contains(u'\r');
    if (!oneLine || !editing::writeFileBytes(path, editing::settingsLine(*chosen)))
        editing::showMessage(owner,
                             editing::translated(editing::kSettingsWriteFailed) + u'\n' + path);
    return true;
}

} // namespace page_editor
