// New, Open, Save and Save As: the document between the pane and plain
// text files, and the document path in the caption.
#include "editing/common_dialog.h"
#include "editing/dialog_host.h"
#include "editing/external_changes.h"
#include "editing/recent_files.h"
#include "editing/file_loading.h"
#include "editing/rich_text_box.h"
#include "script_editor/form1.h"
#include "script_editor/messages.h"

namespace script_editor {

// Asks nothing: unsaved text is discarded. A new document is UTF-8 with CR LF.
void Form1::FileNew() {
    RichTextBox1->setText(QString::fromUtf8(kBasicScriptElement));
    RichTextBox1->setEncoding(editing::TextEncoding());
    setCaption(QString::fromUtf8(kUntitledCaption));
    m_external->forget();
    documentOnDisk(); // the basic element alone needs no recovery
}

void Form1::FileOpen() {
    CommonDialog1->InitDir = dialogFolder();
    if (!CommonDialog1->ShowOpen() || CommonDialog1->FileName.isEmpty())
        return;
    openFile(CommonDialog1->FileName);
}

bool Form1::openFile(const QString &path) {
    const QString previous = Caption();
    setCaption(path);
    QString error;
    if (!RichTextBox1->LoadFile(path, editing::RichTextBox::rtfDefault, &error)) {
        const QString message = editing::loadFailureMessage(
            error, QStringLiteral("ファイルの読み取りに失敗しました！そのような名前の"
                                  "ファイルは存在しない可能性があります！"));
        if (!message.isEmpty())
            editing::showMessage(this, message);
        setCaption(previous);
        return false;
    }
    documentOnDisk();
    m_external->remember(path, RichTextBox1->loadedFrom());
    m_recent->add(path);
    return true;
}

QString Form1::dialogFolder() const {
    const bool untitled = Caption() == QLatin1String(kUntitledCaption);
    return m_recent->dialogFolder(untitled ? QString() : Caption());
}

bool Form1::FileSave() {
    if (Caption() == QLatin1String(kUntitledCaption))
        return FileSaveAs();
    return writeDocument(Caption());
}

// The caption takes the new path even when the write fails.
bool Form1::FileSaveAs() {
    CommonDialog1->InitDir = dialogFolder();
    if (!CommonDialog1->ShowSave() || CommonDialog1->FileName.isEmpty())
        return false;
    const QString path = CommonDialog1->FileName;
    setCaption(path);
    const bool written = writeDocument(path);
    if (written)
        m_recent->add(path);
    return written;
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
