// Import and export of the two settings files through CommonDialog2.
#include "editing/common_dialog.h"
#include "editing/dialog_host.h"
#include "editing/rich_text_box.h"
#include "editing/text_file.h"
#include "script_editor/form1.h"
#include "script_editor/settings.h"

namespace script_editor {

namespace {

enum class Direction { Import, Export };

// Describes one of the four menu actions, so that transfer holds the only copy of the steps and a
// row supplies what differs.
struct Transfer {
    Direction direction;
    const char *title;
    const char *presetName; // export only
    // A function and not a stored path, so the settings folder is looked up when a transfer runs
    // and not while these tables are initialised.
    QString (*settingsFile)();
    bool (*apply)(editing::RichTextBox &); // import only
    const char *success;
    const char *failure;
};

const Transfer kFontIn{Direction::Import,
                       "js.font ファイルのインポート",
                       nullptr,
                       fontSettingsPath,
                       applyFontSettings,
                       "js.font ファイルのインポートに成功しました！",
                       "js.font ファイルのインポートに失敗しました！"};
const Transfer kBackIn{Direction::Import,
                       "js.back ファイルのインポート",
                       nullptr,
                       backSettingsPath,
                       applyBackSettings,
                       "js.back ファイルのインポートに成功しました！",
                       "js.back ファイルのインポートに失敗しました！"};
// Exports change nothing in the editor and have no apply. The null is never called, because
// transfer tests the direction before it.
const Transfer kFontOut{Direction::Export,
                        "js.font ファイルのエクスポート",
                        kFontSettingsFile,
                        fontSettingsPath,
                        nullptr,
                        "js.font ファイルのエクスポートに成功しました！",
                        "js.font ファイルのエクスポートに失敗しました！"};
const Transfer kBackOut{Direction::Export,
                        "js.back ファイルのエクスポート",
                        kBackSettingsFile,
                        backSettingsPath,
                        nullptr,
                        "js.back ファイルのエクスポートに成功しました！",
                        "js.back ファイルのエクスポートに失敗しました！"};

// Reads the whole source first and replaces the target atomically, so a
// failed copy leaves the target as it was.
bool copyFile(const QString &from, const QString &to) {
    // The && keeps a failed read from reaching the write, so an unreadable source cannot empty the
    // target.
    const editing::ReadResult read = editing::readFileBytes(from);
    return read.ok && editing::writeFileBytes(to, read.bytes).ok;
}

// A failure from the copy onwards shows the failure message; a failed
// apply comes after the success message and leaves the copied file.
void transfer(Form1 &form, const Transfer &t) {
    // One dialog serves all four transfers, which is why the title is set anew each time.
    editing::CommonDialog &dialog = *form.CommonDialog2;
    dialog.DialogTitle = QString::fromUtf8(t.title);
    const bool isImport = t.direction == Direction::Import;
    if (!isImport)
        dialog.FileName = QString::fromLatin1(t.presetName);
    // Cancelling, or coming back without a name, ends the transfer with no message and no file
    // touched.
    if (!(isImport ? dialog.ShowOpen() : dialog.ShowSave()) || dialog.FileName.isEmpty())
        return;
    const QString settingsFile = t.settingsFile();
    // The direction only swaps the two ends: an import copies the chosen file over the settings
    // file, an export copies the settings file to the chosen name.
    const bool copied = isImport ? copyFile(dialog.FileName, settingsFile)
                                 : copyFile(settingsFile, dialog.FileName);
    if (copied) {
        editing::showMessage(&form, QString::fromUtf8(t.success));
        // An export is finished once copied. An import still has to be usable: a js.back whose
        // line reads "abc" is copied and reported as a success, then backColorFromLine finds no
        // colour in it, apply returns false, and the failure message follows.
        if (!isImport || t.apply(*form.RichTextBox1))
            return;
    }
    editing::showMessage(&form, QString::fromUtf8(t.failure));
}

} // namespace

// The four entry points differ only in the row they pass; order of steps and messages belong in
// transfer.
void Form1::fontIn() {
    transfer(*this, kFontIn);
}
void Form1::backin() {
    transfer(*this, kBackIn);
}
void Form1::fontout() {
    transfer(*this, kFontOut);
}
void Form1::backout() {
    transfer(*this, kBackOut);
}

} // namespace script_editor
