// New, Open, Save and Save As: the document between the pane and plain
// text files, and the document path in the caption.
#include "editing/dialogs/common_dialog.h"
#include "editing/dialogs/dialog_host.h"
#include "editing/session/document_files.h"
#include "editing/session/external_changes.h"
#include "editing/session/recent_files.h"
#include "editing/text/rich_text_box.h"
#include "script_editor/form1.h"
#include "script_editor/messages.h"

namespace script_editor {

// Unsaved text is asked about first, as Open asks. A new document is UTF-8 with CR LF.
void Form1::FileNew() {
    if (!documentFiles().mayReplace())
        return;
    RichTextBox1->setText(QString::fromUtf8(kBasicScriptElement));
    RichTextBox1->setEncoding(editing::TextEncoding());
    setCaption(QString::fromUtf8(kUntitledCaption));
    m_external->forget();
    documentOnDisk(); // the basic element alone needs no recovery
}

// The shared open and save flow, with this program's texts and its own
// steps: the file as read is remembered for the look for outside changes.
editing::DocumentFiles Form1::documentFiles() {
    editing::DocumentFiles files(this, RichTextBox1, CommonDialog1, m_recent,
                                 QString::fromUtf8(kUntitledCaption));
    files.readFailed = QStringLiteral("ファイルの読み取りに失敗しました！そのような名前の"
                                      "ファイルは存在しない可能性があります！");
    files.write = [this](const QString &path) { return writeDocument(path); };
    files.opened = [this](const QString &path, const QByteArray &) {
        documentOnDisk();
        m_external->remember(path, RichTextBox1->loadedFrom());
    };
    files.notOnDisk = [this] { return m_unsaved; };
    return files;
}

void Form1::FileOpen() {
    documentFiles().open();
}

bool Form1::openFile(const QString &path) {
    return documentFiles().openFile(path);
}

bool Form1::FileSave() {
    return documentFiles().save();
}

// The caption takes the new path even when the write fails.
bool Form1::FileSaveAs() {
    return documentFiles().saveAs();
}

bool Form1::writeDocument(const QString &path, bool force) {
    // A file another program changed is written only after the user's answer.
    if (!force && m_external->beforeWrite(path, true) == editing::ExternalChanges::Verdict::Stop)
        return false;
    const editing::WriteResult written =
        RichTextBox1->SaveFile(path, editing::RichTextBox::rtfText);
    if (!written.ok) {
        editing::showMessage(this, QStringLiteral("ファイルの書き込みに失敗しました！\r\n") +
                                       failureLine(path, written.error));
        return false;
    }
    documentOnDisk();
    m_external->remember(path, written.disk);
    return true;
}

} // namespace script_editor
