// New, Open, Save and Save As: the commands that move the window between
// documents. The caption is the document path.
#include "page_editor/form1.h"

#include "editing/dialogs/common_dialog.h"
#include "editing/dialogs/dialog_host.h"
#include "editing/disk/file_io.h"
#include "editing/files/recovery_files.h"
#include "editing/files/text_file.h"
#include "editing/session/document_files.h"
#include "editing/session/recent_files.h"
#include "editing/text/rich_text_box.h"
#include <QAction>
#include <QLabel>

namespace page_editor {

namespace {
const char *const kTemplateQuestion = "基本ひな型を生成しますか？";
const char *const kQuestionTitle = "質問";
const char *const kChooseWhereToSave = "ファイルの保存先を指定してください！";
const char *const kReadFailed = "ファイルの読み取りに失敗しました！"
                                "そのような名前のファイルは存在しない可能性があります！";
const char *const kWriteFailed = "ファイルの書き込みに失敗しました！";
} // namespace

// The editor fills the source itself while this lives: no preview refresh.
class Form1::LoadGuardScope {
public:
    explicit LoadGuardScope(Form1 &form) : m_form(form) { m_form.m_loadGuard = true; }
    ~LoadGuardScope() { m_form.m_loadGuard = false; }
    LoadGuardScope(const LoadGuardScope &) = delete;
    LoadGuardScope &operator=(const LoadGuardScope &) = delete;

private:
    Form1 &m_form;
};

void Form1::newDocument() {
    using editing::MessageAnswer;
    if (!documentFiles().mayReplace())
        return;
    setWindowTitle(QString::fromUtf8(kUntitledCaption));
    forgetFile();
    // A new page is UTF-8 with CR LF, whatever the last file was.
    RichTextBox1->setEncoding(editing::TextEncoding());
    RichTextBox1->setText(QString());
    const MessageAnswer answer = editing::showMessage(
        this, QString::fromUtf8(kTemplateQuestion), editing::MessageButtons::YesNoCancel,
        editing::MessageIcon::Question, QString::fromUtf8(kQuestionTitle));
    if (answer == MessageAnswer::Yes) {
        LoadGuardScope guard(*this);
        if (QAction *basicTemplate = findChild<QAction *>(QStringLiteral("mnuHina")))
            basicTemplate->trigger();
    } else if (answer != MessageAnswer::No) {
        return;
    }
    m_unsaved = false; // nothing typed yet: a template needs no recovery
    editing::showMessage(this, QString::fromUtf8(kChooseWhereToSave));
    saveDocument();
    navigatePreview(isUntitled() ? QString() : documentPath());
}

// The shared open and save flow, with this program's texts and its own
// steps: the page as opened is remembered and the preview follows the file.
editing::DocumentFiles Form1::documentFiles() {
    editing::DocumentFiles files(this, RichTextBox1, CommonDialog1, m_recent,
                                 QString::fromUtf8(kUntitledCaption));
    files.readFailed = QString::fromUtf8(kReadFailed);
    files.write = [this](const QString &path) { return writeDocument(path); };
    files.opened = [this](const QString &path, const QByteArray &bytes) {
        rememberFile(path, RichTextBox1->loadedFrom());
        m_unsaved = false;
        m_recovery->discard();
        showInPreview(path, bytes); // what was just read: not read again
    };
    files.savedAs = [this](const QString &path) { navigatePreview(path); };
    files.notOnDisk = [this] {
        finishPreviewWrites(); // a write that fails marks the text as not on disk
        return m_unsaved;
    };
    return files;
}

void Form1::openDocument() {
    LoadGuardScope guard(*this);
    documentFiles().open();
}

bool Form1::openFile(const QString &path) {
    LoadGuardScope guard(*this);
    return documentFiles().openFile(path);
}

bool Form1::saveDocument() {
    return documentFiles().save();
}

bool Form1::saveDocumentAs() {
    return documentFiles().saveAs();
}

bool Form1::writeDocument(const QString &path) {
    const editing::WriteResult written = writeSource(path, editing::Durability::Flushed, true);
    if (written) {
        rememberFile(path, written.disk); // the page as last saved
        return true;
    }
    if (written.error.isEmpty())
        return false; // changed elsewhere and answered: reloaded, or both kept
    QString where = path;
    if (!written.error.isEmpty())
        where += QStringLiteral("：") + written.error;
    editing::showMessage(this, QString::fromUtf8(kWriteFailed) + u'\n' + where);
    return false;
}

} // namespace page_editor
