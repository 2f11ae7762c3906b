// New, Open, Save and Save As: the document between the pane and plain
// text files, and the document path in the caption.
#include "common_dialog.h"
#include "dialog_host.h"
#include "file_loading.h"
#include "rich_text_box.h"
#include "script_form1.h"
#include "script_messages.h"

namespace script_editor {

// Asks nothing: unsaved text is discarded. A new document is UTF-8 with CR LF.
void Form1::FileNew() {
    RichTextBox1->setText(QString::fromUtf8(kBasicScriptElement));
    RichTextBox1->setEncoding(editing::TextEncoding());
    setCaption(QString::fromUtf8(kUntitledCaption));
}

void Form1::FileOpen() {
    const QString previous = Caption();
    if (!CommonDialog1->ShowOpen() || CommonDialog1->FileName.isEmpty())
        return;
    const QString path = CommonDialog1->FileName;
    setCaption(path);
    QString error;
    if (!RichTextBox1->LoadFile(path, editing::RichTextBox::rtfDefault, &error)) {
        const QString message = editing::loadFailureMessage(
            error, QStringLiteral("ファイルの読み取りに失敗しました！そのような名前の"
                                  "ファイルは存在しない可能性があります！"));
        if (!message.isEmpty())
            editing::showMessage(this, message);
        setCaption(previous);
    }
}

bool Form1::FileSave() {
    if (Caption() == QLatin1String(kUntitledCaption))
        return FileSaveAs();
    return writeDocument(Caption());
}

// The caption takes the new path even when the write fails.
bool Form1::FileSaveAs() {
    if (!CommonDialog1->ShowSave() || CommonDialog1->FileName.isEmpty())
        return false;
    const QString path = CommonDialog1->FileName;
    setCaption(path);
    return writeDocument(path);
}

bool Form1::writeDocument(const QString &path) {
    const editing::WriteResult written =
        RichTextBox1->SaveFile(path, editing::RichTextBox::rtfText);
    if (!written.ok)
        editing::showMessage(this, QStringLiteral("ファイルの書き込みに失敗しました！\r\n") +
                                       failureLine(path, written.error));
    return written.ok;
}

} // namespace script_editor
