// Keeping the user's page safe: the one write path with its look for
// changes made by other programs, crash recovery of text not on disk, and
// the way back to the page as opened.
#include "page_editor/form1.h"

#include "editing/dialogs/dialog_host.h"
#include "editing/disk/state_folder.h"
#include "editing/files/text_codec.h"
#include "editing/session/external_changes.h"
#include "editing/session/recovery_offer.h"
#include "editing/text/rich_text_box.h"
#include "editing/text/text_place.h"
#include "page_editor/preview/preview_controller.h"
#include <QAction>
#include <QFile>
#include <QLabel>

namespace page_editor {

namespace {
const char *const kPreviewWriteFailed = "プレビュー用のファイルに書き込めません：";
const char *const kKeptBoth = "他のプログラムによる変更があるため、保存するか再読み込みするまで"
                              "自動では書き込みません：";
const char *const kDeleted = "ファイルが他のプログラムによって削除されました。次の変更で書き込み"
                             "直します：";
const char *const kRevertQuestion =
    "ファイルを開いたとき（または最後に保存したとき）の内容に戻しますか？";
const char *const kRevertReadFailed = "開いたときの内容を読み取れませんでした！";
} // namespace

// The editor fills the source itself: no preview refresh meanwhile.
template <typename Fill> void Form1::fillSource(Fill fill) {
    const bool guard = m_loadGuard;
    m_loadGuard = true;
    fill();
    m_loadGuard = guard;
}

void Form1::setUpFileSafety() {
    editing::ExternalChangeActions actions;
    actions.reload = [this] { reloadFromDisk(); };
    actions.overwrite = [this] {
        writeSource(documentPath(), editing::Durability::Flushed, true, true);
    };
    actions.cancelled = [this] {
        m_statusLine->setText(QString::fromUtf8(kKeptBoth) + documentPath());
        noteNotOnDisk();
    };
    actions.missing = [this] {
        m_statusLine->setText(QString::fromUtf8(kDeleted) + documentPath());
    };
    m_external = new editing::ExternalChanges(this, actions);
    m_recovery = new editing::RecoveryKeeper(
        [this]() -> std::optional<editing::RecoveredDocument> {
            if (!m_unsaved || (isUntitled() && RichTextBox1->Text().trimmed().isEmpty()))
                return std::nullopt;
            const bool known = !isUntitled() && m_external->path() == documentPath();
            return editing::RecoveredDocument{isUntitled() ? QString() : documentPath(),
                                              RichTextBox1->Text(), RichTextBox1->encoding(),
                                              known ? m_external->known() : editing::DiskState()};
        },
        this);
}

bool Form1::mayWrite(const QString &path, bool command) {
    using Verdict = editing::ExternalChanges::Verdict;
    const Verdict verdict = m_external->beforeWrite(path, command);
    if (verdict == Verdict::Stop) {
        noteNotOnDisk();
        return false; // not written, and no failure to report: the user answered
    }
    if (verdict == Verdict::Write)
        keepOriginal(path);
    else if (verdict == Verdict::WriteAgain && m_originalPending)
        forgetOriginal(); // deleted elsewhere: nothing to go back to
    return true;
}

void Form1::guardPreviewWrites() {
    editing::ExternalChanges *external = m_external;
    m_preview->writer().setWriteGuard(
        [external](const QString &path, const std::function<editing::WriteResult()> &write) {
            return external->writeIfUnchanged(path, write);
        });
}

editing::WriteResult Form1::writeSource(const QString &path, editing::Durability durability,
                                        bool command, bool force) {
    // A preview write still running would land after this one.
    finishPreviewWrites();
    if (force)
        keepOriginal(path);
    else if (!mayWrite(path, command))
        return {};
    const editing::WriteResult written =
        RichTextBox1->SaveFile(path, editing::RichTextBox::rtfText, durability);
    if (!written) {
        showWriteFailure(path, written.error);
        return written;
    }
    m_statusLine->clear();
    m_unsaved = false;
    m_recovery->discard();
    if (path == documentPath())
        m_external->remember(path, written.disk);
    return written;
}

void Form1::showPreviewWritten(const QString &path, const editing::WriteResult &written) {
    if (written.changedElsewhere) {
        noteNotOnDisk();
        m_external->check(); // the question, now that the keystroke is over
        return;
    }
    // A failed write must not stop the typing; the preview then shows the
    // file as it was, and the status line says why.
    if (!written) {
        showWriteFailure(path, written.error);
        return;
    }
    m_statusLine->clear();
    if (!m_preview->writer().busy()) { // else a newer text is still on its way
        m_unsaved = false;
        m_recovery->discard();
    }
}

void Form1::showWriteFailure(const QString &path, const QString &reason) {
    // Stays until a write succeeds.
    m_statusLine->setText(QString::fromUtf8(kPreviewWriteFailed) + path + QStringLiteral("（") +
                          reason + QStringLiteral("）"));
    noteNotOnDisk();
}

void Form1::noteNotOnDisk() {
    m_unsaved = true;
    m_recovery->changed();
}

void Form1::rememberFile(const QString &path, const editing::DiskState &state) {
    m_external->remember(path, state);
    // The file holds the page as opened or saved; it is copied aside before
    // the first write changes it, so opening costs nothing more.
    m_originalPending = true;
    if (!m_originalFile.isEmpty())
        QFile::remove(m_originalFile);
    m_originalFile.clear();
    if (m_revertAction)
        m_revertAction->setEnabled(true);
}

void Form1::keepOriginal(const QString &path) {
    if (!m_originalPending || path != m_external->path())
        return;
    m_originalPending = false;
    const QString folder = editing::stateFolder(QStringLiteral("originals"));
    const editing::ReadResult now = editing::readFileBytes(path);
    if (!folder.isEmpty() && now.ok) {
        m_originalFile = folder + u'/' + editing::stateOwner() + QStringLiteral("-page.original");
        // A copy of the page: never more readable than the page.
        if (editing::writeFileBytes(m_originalFile, now.bytes, editing::Durability::Cached,
                                    editing::FileAccess::Private))
            return;
    }
    m_originalFile.clear();
    if (m_revertAction)
        m_revertAction->setEnabled(false);
}

void Form1::forgetFile() {
    m_external->forget();
    forgetOriginal();
}

void Form1::forgetOriginal() {
    if (!m_originalFile.isEmpty())
        QFile::remove(m_originalFile);
    m_originalFile.clear();
    m_originalPending = false;
    if (m_revertAction)
        m_revertAction->setEnabled(false);
}

void Form1::fileClosedNormally() {
    m_recovery->discard();
    forgetFile();
    editing::releaseStateOwner(); // nothing of this run is left to claim
}

void Form1::checkFileOnDisk() {
    m_external->check();
}

void Form1::reloadFromDisk() {
    const QString path = documentPath();
    const editing::ReadResult read = editing::readFileBytes(path);
    if (!read.ok) {
        showWriteFailure(path, read.error);
        return;
    }
    const editing::DecodedText decoded = editing::decodeText(read.bytes);
    const editing::LinePlace place = editing::linePlace(*RichTextBox1);
    fillSource([&] { RichTextBox1->replaceAllText(decoded.text, decoded.encoding); });
    editing::restoreLinePlace(*RichTextBox1, place);
    rememberFile(path, read.disk);
    m_unsaved = false;
    m_recovery->discard();
    m_statusLine->clear();
    showInPreview(path, read.bytes);
}

void Form1::revertToOriginal() {
    if (isUntitled() || (m_originalFile.isEmpty() && !m_originalPending))
        return;
    if (editing::showMessage(this, QString::fromUtf8(kRevertQuestion),
                             editing::MessageButtons::YesNo,
                             editing::MessageIcon::Question) != editing::MessageAnswer::Yes)
        return;
    // Nothing written since: the file itself is the page as opened.
    const editing::ReadResult original =
        editing::readFileBytes(m_originalPending ? documentPath() : m_originalFile);
    if (!original.ok) {
        editing::showMessage(this, QString::fromUtf8(kRevertReadFailed) + u'\n' + original.error);
        return;
    }
    const editing::DecodedText decoded = editing::decodeText(original.bytes);
    const editing::LinePlace place = editing::linePlace(*RichTextBox1);
    fillSource([&] { RichTextBox1->replaceAllText(decoded.text, decoded.encoding); });
    editing::restoreLinePlace(*RichTextBox1, place);
    const QString path = documentPath();
    if (writeSource(path, editing::Durability::Flushed, true))
        navigatePreview(path);
}

void Form1::restoreDocument(const editing::RecoveredDocument &document) {
    setWindowTitle(document.path.isEmpty() ? QString::fromUtf8(kUntitledCaption) : document.path);
    fillSource([&] { RichTextBox1->setText(document.text); });
    RichTextBox1->setEncoding(document.encoding);
    forgetFile();
    if (!document.path.isEmpty()) {
        // The file as the text last knew it: one changed since (or never
        // known) is not written over without the user's answer.
        const editing::DiskState known = editing::restoredDiskState(document);
        if (known.known)
            rememberFile(document.path, known);
        navigatePreview(document.path);
    }
    m_unsaved = true;
    m_recovery->writeNow();
}

void Form1::offerRecovery() {
    editing::RecoveryActions actions;
    actions.restore = [this](const editing::RecoveredDocument &d) { restoreDocument(d); };
    actions.open = [this](const QString &path) { return openFile(path); };
    editing::offerRecovery(this, actions);
}

} // namespace page_editor
