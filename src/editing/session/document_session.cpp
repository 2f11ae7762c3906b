#include "editing/session/document_session.h"

#include "editing/dialogs/common_dialog.h"
#include "editing/dialogs/dialog_host.h"
#include "editing/disk/state_folder.h"
#include "editing/files/document_files.h"
#include "editing/files/recovery_files.h"
#include "editing/files/text_codec.h"
#include "editing/messages/messages.h"
#include "editing/session/external_changes.h"
#include "editing/session/recent_files.h"
#include "editing/session/recovery_offer.h"
#include "editing/text/rich_text_box.h"
#include "editing/view/text_place.h"
#include <QFile>
#include <QWidget>

namespace editing {

DocumentSession::Loading::Loading(DocumentSession &session)
    : m_session(session), m_before(session.m_loading) {
    m_session.m_loading = true;
}

DocumentSession::Loading::~Loading() {
    m_session.m_loading = m_before;
}

DocumentSession::DocumentSession(QWidget *window, RichTextBox &box, CommonDialog &dialog,
                                 const DocumentProgram &program)
    : QObject(window), m_window(window), m_box(box), m_dialog(dialog), m_program(program),
      m_recent(new RecentFiles(this)) {
    ExternalChangeActions actions;
    actions.reload = [this] { reload(); };
    actions.overwrite = [this] { writeDocument(path(), true); };
    actions.cancelled = [this] {
        emit statusChanged(DiskStatus::KeptBoth, path(), QString());
        noteNotOnDisk();
    };
    actions.missing = [this] { emit statusChanged(DiskStatus::Deleted, path(), QString()); };
    m_external = new ExternalChanges(window, actions);
    m_recovery = new RecoveryKeeper(
        [this]() -> std::optional<RecoveredDocument> {
            if (!m_unsaved || (isUntitled() && m_box.Text().trimmed().isEmpty()))
                return std::nullopt;
            const bool known = !isUntitled() && m_external->path() == path();
            return RecoveredDocument{isUntitled() ? QString() : path(), m_box.Text(),
                                     m_box.encoding(), known ? m_external->known() : DiskState()};
        },
        this);
}

DocumentSession::~DocumentSession() = default;

QString DocumentSession::path() const {
    return m_window->windowTitle();
}

bool DocumentSession::isUntitled() const {
    return path() == QCoreApplication::translate(m_program.textContext, m_program.untitledCaption);
}

void DocumentSession::setPath(const QString &path) {
    m_window->setWindowTitle(path);
}

void DocumentSession::setPendingWrites(std::function<void()> finish) {
    m_finishPending = std::move(finish);
}

bool DocumentSession::unsaved() {
    // A pending write that fails marks the text as not on disk.
    if (m_finishPending)
        m_finishPending();
    return m_unsaved;
}

void DocumentSession::textChanged() {
    if (!m_loading)
        noteNotOnDisk();
}

void DocumentSession::noteNotOnDisk() {
    m_unsaved = true;
    m_recovery->changed();
}

void DocumentSession::onDisk() {
    m_unsaved = false;
    m_recovery->discard();
}

bool DocumentSession::newDocument(const QString &text) {
    if (!mayReplace())
        return false;
    setPath(QCoreApplication::translate(m_program.textContext, m_program.untitledCaption));
    forgetFile();
    // A new document is UTF-8 with CR LF, whatever the last file was.
    m_box.setEncoding(TextEncoding());
    {
        const Loading loading(*this);
        m_box.setText(text);
    }
    onDisk(); // nothing typed yet: no recovery
    return true;
}

bool DocumentSession::mayReplace() {
    if (!unsaved() || m_box.Text().trimmed().isEmpty())
        return true;
    switch (showMessage(m_window, translated(kReplaceQuestion), MessageButtons::YesNoCancel,
                        MessageIcon::Question)) {
    case MessageAnswer::Yes:
        return save(); // a text that was not written is not thrown away
    case MessageAnswer::No:
        return true;
    default:
        return false;
    }
}

void DocumentSession::open() {
    if (!mayReplace())
        return;
    m_dialog.InitDir = m_recent->dialogFolder(isUntitled() ? QString() : path());
    if (!m_dialog.ShowOpen() || m_dialog.FileName.isEmpty())
        return;
    load(m_dialog.FileName);
}

bool DocumentSession::openFile(const QString &path) {
    return mayReplace() && load(path);
}

bool DocumentSession::load(const QString &path) {
    const QString previous = this->path();
    setPath(path);
    QString error;
    QByteArray bytes;
    bool loaded = false;
    {
        const Loading loading(*this);
        loaded = m_box.LoadFile(path, RichTextBox::rtfDefault, &error, &bytes);
    }
    if (!loaded) {
        const QString message = loadFailureMessage(
            error, QCoreApplication::translate(m_program.textContext, m_program.readFailed));
        if (!message.isEmpty())
            showMessage(m_window, message);
        setPath(previous);
        return false;
    }
    rememberFile(path, m_box.loadedFrom());
    onDisk();
    emit fileShown(path, bytes); // what was just read: not read again
    m_recent->add(path);
    return true;
}

bool DocumentSession::save() {
    if (isUntitled())
        return saveAs();
    return writeDocument(path());
}

bool DocumentSession::saveAs() {
    m_dialog.InitDir = m_recent->dialogFolder(isUntitled() ? QString() : path());
    if (!m_dialog.ShowSave() || m_dialog.FileName.isEmpty())
        return false;
    const QString path = m_dialog.FileName;
    setPath(path);
    const bool written = writeDocument(path);
    emit fileShown(path, QByteArray());
    if (written)
        m_recent->add(path);
    return written;
}

// A write the user asked for (Save, Save As, 上書き); a failure is told in the
// program's words. A save is the page as last saved from then on.
bool DocumentSession::writeDocument(const QString &path, bool force) {
    const WriteResult written = write(path, Durability::Flushed, true, force);
    if (written) {
        if (!force)
            rememberFile(path, written.disk);
        return true;
    }
    if (!written.error.isEmpty()) // else changed elsewhere and answered: reloaded, or both kept
        showMessage(m_window, m_program.writeFailed(path, written.error));
    return false;
}

WriteResult DocumentSession::write(const QString &path, Durability durability, bool command,
                                   bool force) {
    // A write still running elsewhere would land after this one.
    if (m_finishPending)
        m_finishPending();
    if (force)
        keepOriginal(path);
    else if (!mayWrite(path, command))
        return {};
    WriteResult written = m_box.SaveFile(path, RichTextBox::rtfText, durability);
    if (!written) {
        failed(DiskStatus::WriteFailed, path, written.error);
        return written;
    }
    emit statusChanged(DiskStatus::InStep, path, QString());
    onDisk();
    if (path == this->path())
        m_external->remember(path, written.disk);
    return written;
}

// Looks for changes made elsewhere before a write; false: write nothing.
bool DocumentSession::mayWrite(const QString &path, bool command) {
    using Verdict = ExternalChanges::Verdict;
    const Verdict verdict = m_external->beforeWrite(path, command);
    if (verdict == Verdict::Stop) {
        // A command's question was answered (reloaded, or both kept, which
        // notes the text); an automatic write asks later and keeps the text.
        if (!command)
            noteNotOnDisk();
        return false;
    }
    if (verdict == Verdict::Write)
        keepOriginal(path);
    else if (verdict == Verdict::WriteAgain && m_originalPending)
        forgetOriginal(); // deleted elsewhere: nothing to go back to
    return true;
}

void DocumentSession::failed(DiskStatus status, const QString &path, const QString &reason) {
    emit statusChanged(status, path, reason);
    noteNotOnDisk();
}

bool DocumentSession::mayWriteAutomatically() {
    if (isUntitled() || m_external->conflict()) {
        noteNotOnDisk(); // kept for recovery instead
        return false;
    }
    // The first write after opening keeps the page as it was; it looks for
    // changes here. The others are looked at beside the GUI thread, just
    // before they write.
    return !m_originalPending || mayWrite(path(), false);
}

BackgroundWriter::WriteGuard DocumentSession::writeGuard() const {
    ExternalChanges *external = m_external;
    return [external](const QString &path, const std::function<WriteResult()> &write) {
        return external->writeIfUnchanged(path, write);
    };
}

void DocumentSession::automaticallyWritten(const QString &path, const WriteResult &result,
                                           bool settled) {
    if (result.changedElsewhere) {
        noteNotOnDisk();
        m_external->check(); // the question, now that the keystroke is over
        return;
    }
    // A failed write must not stop the typing; the status says why.
    if (!result) {
        failed(DiskStatus::WriteFailed, path, result.error);
        return;
    }
    emit statusChanged(DiskStatus::InStep, path, QString());
    if (settled) // else a newer text is still on its way
        onDisk();
}

void DocumentSession::replaceText(const QByteArray &bytes) {
    const DecodedText decoded = decodeText(bytes);
    const LinePlace place = linePlace(m_box);
    {
        // Undo brings the window's text back, each line with its own end.
        const Loading loading(*this);
        m_box.replaceAllText(decoded.text, decoded.encoding);
    }
    restoreLinePlace(m_box, place);
}

void DocumentSession::reload() {
    const QString path = this->path();
    const ReadResult read = readFileBytes(path);
    if (!read.ok) {
        failed(DiskStatus::ReadFailed, path, read.error);
        return;
    }
    replaceText(read.bytes);
    rememberFile(path, read.disk);
    onDisk();
    emit statusChanged(DiskStatus::InStep, path, QString());
    emit fileShown(path, read.bytes);
}

bool DocumentSession::canRevert() const {
    return !isUntitled() && (!m_originalFile.isEmpty() || m_originalPending);
}

void DocumentSession::revert() {
    if (!canRevert())
        return;
    if (showMessage(m_window, translated(kRevertQuestion), MessageButtons::YesNo,
                    MessageIcon::Question) != MessageAnswer::Yes)
        return;
    // Nothing written since: the file itself is the page as opened.
    const ReadResult original = readFileBytes(m_originalPending ? path() : m_originalFile);
    if (!original.ok) {
        showMessage(m_window, translated(kRevertReadFailed) + u'\n' + original.error);
        return;
    }
    replaceText(original.bytes);
    const QString path = this->path();
    if (write(path, Durability::Flushed, true))
        emit fileShown(path, QByteArray());
}

void DocumentSession::restore(const RecoveredDocument &document) {
    setPath(document.path.isEmpty()
                ? QCoreApplication::translate(m_program.textContext, m_program.untitledCaption)
                : document.path);
    {
        const Loading loading(*this);
        m_box.setText(document.text);
    }
    m_box.setEncoding(document.encoding);
    forgetFile();
    if (!document.path.isEmpty()) {
        // The file as the text last knew it: one changed since (or never
        // known) is not written over without the user's answer.
        const DiskState known = restoredDiskState(document);
        if (known.known)
            rememberFile(document.path, known);
        emit fileShown(document.path, QByteArray());
    }
    m_unsaved = true;
    m_recovery->writeNow();
}

void DocumentSession::rememberFile(const QString &path, const DiskState &state) {
    m_external->remember(path, state);
    if (!m_program.keepsOriginal)
        return;
    // The file holds the page as opened or saved; it is copied aside before
    // the first write changes it, so opening costs nothing more.
    m_originalPending = true;
    if (!m_originalFile.isEmpty())
        QFile::remove(m_originalFile);
    m_originalFile.clear();
    emit revertAvailable(true);
}

void DocumentSession::keepOriginal(const QString &path) {
    if (!m_originalPending || path != m_external->path())
        return;
    m_originalPending = false;
    const QString folder = stateFolder(QStringLiteral("originals"));
    const ReadResult now = readFileBytes(path);
    if (!folder.isEmpty() && now.ok) {
        m_originalFile = folder + u'/' + stateOwner() + QStringLiteral("-page.original");
        // A copy of the page: never more readable than the page.
        if (writeFileBytes(m_originalFile, now.bytes, Durability::Cached, FileAccess::Private))
            return;
    }
    m_originalFile.clear();
    emit revertAvailable(false);
}

void DocumentSession::forgetFile() {
    m_external->forget();
    forgetOriginal();
}

void DocumentSession::forgetOriginal() {
    if (!m_program.keepsOriginal)
        return;
    if (!m_originalFile.isEmpty())
        QFile::remove(m_originalFile);
    m_originalFile.clear();
    m_originalPending = false;
    emit revertAvailable(false);
}

void DocumentSession::checkFileOnDisk() {
    m_external->check();
}

void DocumentSession::offerRecovery() {
    RecoveryActions actions;
    actions.restore = [this](const RecoveredDocument &d) { restore(d); };
    actions.open = [this](const QString &path) { return openFile(path); };
    editing::offerRecovery(m_window, actions);
}

void DocumentSession::closedNormally() {
    m_recovery->discard();
    forgetFile();
    releaseStateOwner(); // nothing of this run is left to claim
}

} // namespace editing
