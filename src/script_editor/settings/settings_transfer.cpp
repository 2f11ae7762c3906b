#include "script_editor/settings/settings_transfer.h"

#include "editing/dialogs/common_dialog.h"
#include "editing/dialogs/dialog_host.h"
#include "editing/disk/file_io.h"
#include "editing/text/rich_text_box.h"
#include "script_editor/messages.h"
#include "script_editor/settings/settings.h"

namespace script_editor {

namespace {

enum class Direction { Import, Export };

struct Transfer {
    Direction direction;
    const char *title;
    const char *presetName; // export only
    QString (*settingsFile)();
    bool (*apply)(editing::RichTextBox &); // import only
    const char *unusable;                  // why a copied file could not be applied
    const char *success;
    const char *failure;
};

const Transfer kFontIn{Direction::Import, kFontImportTitle, nullptr,       fontSettingsPath,
                       applyFontSettings, kFontUnusable,    kFontImported, kFontImportFailed};
const Transfer kBackIn{Direction::Import, kBackImportTitle, nullptr,       backSettingsPath,
                       applyBackSettings, kBackUnusable,    kBackImported, kBackImportFailed};
const Transfer kFontOut{Direction::Export, kFontExportTitle, kFontSettingsFile, fontSettingsPath,
                        nullptr,           nullptr,          kFontExported,     kFontExportFailed};
const Transfer kBackOut{Direction::Export, kBackExportTitle, kBackSettingsFile, backSettingsPath,
                        nullptr,           nullptr,          kBackExported,     kBackExportFailed};

// Reads the whole source first and replaces the target atomically, so a
// failed copy leaves the target as it was. The file that failed and why;
// empty when copied.
QString copyFile(const QString &from, const QString &to) {
    const editing::ReadResult read = editing::readFileBytes(from);
    if (!read.ok)
        return failureLine(from, read.error);
    const editing::WriteResult written = editing::writeFileBytes(to, read.bytes);
    return written.ok ? QString() : failureLine(to, written.error);
}

// A failure from the copy onwards shows the failure message; a failed
// apply comes after the success message and leaves the copied file.
void transfer(editing::RichTextBox &box, editing::CommonDialog &dialog, QWidget *owner,
              const Transfer &t) {
    dialog.DialogTitle = translated(t.title);
    const bool isImport = t.direction == Direction::Import;
    if (!isImport)
        dialog.FileName = QString::fromLatin1(t.presetName);
    if (!(isImport ? dialog.ShowOpen() : dialog.ShowSave()) || dialog.FileName.isEmpty())
        return;
    const QString settingsFile = t.settingsFile();
    QString why = isImport ? copyFile(dialog.FileName, settingsFile)
                           : copyFile(settingsFile, dialog.FileName);
    if (why.isEmpty()) {
        editing::showMessage(owner, translated(t.success));
        if (!isImport || t.apply(box))
            return;
        why = failureLine(settingsFile, translated(t.unusable));
    }
    editing::showMessage(owner, translated(t.failure) + QStringLiteral("\r\n") + why);
}

} // namespace

SettingsTransfer::SettingsTransfer(editing::RichTextBox &box, editing::CommonDialog &dialog,
                                   QWidget *owner)
    : m_box(box), m_dialog(dialog), m_owner(owner) {}

void SettingsTransfer::fontIn() {
    transfer(m_box, m_dialog, m_owner, kFontIn);
}
void SettingsTransfer::backIn() {
    transfer(m_box, m_dialog, m_owner, kBackIn);
}
void SettingsTransfer::fontOut() {
    transfer(m_box, m_dialog, m_owner, kFontOut);
}
void SettingsTransfer::backOut() {
    transfer(m_box, m_dialog, m_owner, kBackOut);
}

} // namespace script_editor
