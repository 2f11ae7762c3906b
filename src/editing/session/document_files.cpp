/*
 * Runs the open and save commands of an editor window, with the window title as the record of the
 * document's path. Opening passes through mayReplace, which may save first, and then load; saving
 * ends in the caller's write step. That step must be set before a save, while opened, savedAs and
 * notOnDisk may stay empty.
 */
#include "editing/session/document_files.h"

#include "editing/dialogs/common_dialog.h"
#include "editing/dialogs/dialog_host.h"
#include "editing/session/recent_files.h"
#include "editing/text/file_loading.h"
#include "editing/text/rich_text_box.h"

#include <QWidget>

namespace editing {

namespace {
// The close prompt's question, without its "before the program ends".
const char *const kReplaceQuestion = "現在編集中のファイルを保存しますか？";
} // namespace

bool DocumentFiles::untitled() const {
    return window->windowTitle() == untitledCaption;
}

QString DocumentFiles::dialogFolder() const {
    return recent->dialogFolder(untitled() ? QString() : window->windowTitle());
}

bool DocumentFiles::mayReplace() const {
    if (!notOnDisk || !notOnDisk() || box->Text().trimmed().isEmpty())
        return true;
    switch (showMessage(window, QString::fromUtf8(kReplaceQuestion), MessageButtons::YesNoCancel,
                        MessageIcon::Question)) {
    case MessageAnswer::Yes:
        return save(); // a text that was not written is not thrown away
    case MessageAnswer::No:
        return true;
    // Any answer other than Yes or No counts as Cancel, so the text stays.
    default:
        return false;
    }
}

void DocumentFiles::open() const {
    if (!mayReplace())
        return;
    // Worked out after mayReplace, because a Yes there on an untitled document runs Save As and
    // changes the caption the folder comes from.
    dialog->InitDir = dialogFolder();
    if (!dialog->ShowOpen() || dialog->FileName.isEmpty())
        return;
    load(dialog->FileName);
}

bool DocumentFiles::openFile(const QString &path) const {
    return mayReplace() && load(path);
}

bool DocumentFiles::load(const QString &path) const {
    const QString previous = window->windowTitle();
    window->setWindowTitle(path);
    QString error;
    QByteArray bytes;
    if (!box->LoadFile(path, RichTextBox::rtfDefault, &error, &bytes)) {
        const QString message = loadFailureMessage(error, readFailed);
        if (!message.isEmpty())
            showMessage(window, message);
        // The old caption returns only after the message is closed or skipped.
        window->setWindowTitle(previous);
        return false;
    }
    if (opened)
        opened(path, bytes);
    recent->add(path);
    return true;
}

bool DocumentFiles::save() const {
    if (untitled())
        return saveAs();
    return write(window->windowTitle());
}

bool DocumentFiles::saveAs() const {
    dialog->InitDir = dialogFolder();
    if (!dialog->ShowSave() || dialog->FileName.isEmpty())
        return false;
    const QString path = dialog->FileName;
    // Set before the write, so a save after a failed write goes to this path without asking again.
    window->setWindowTitle(path);
    const bool written = write(path);
    if (savedAs)
        savedAs(path);
    if (written)
        recent->add(path);
    return written;
}

} // namespace editing
