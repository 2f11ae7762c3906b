#include "editing/session/recovery_offer.h"

#include "editing/dialogs/dialog_host.h"
#include "editing/disk/state_folder.h"
#include "editing/disk/write_backups.h"
#include "editing/files/document_files.h"
#include "editing/messages/messages.h"
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>

namespace editing {

namespace {

// The name a question calls the file by: its own name in brackets.
QString quotedName(const QString &path) {
    return translated(kQuotedNameOpen) + QFileInfo(path).fileName() + translated(kQuotedNameClose);
}

QString fileLine(const QString &path) {
    return translated(kFileLine) + QDir::toNativeSeparators(path);
}

QString megabytes(qint64 bytes) {
    return QString::number((bytes + (1 << 20) - 1) >> 20);
}

// Characters as the user counts them: a pair of surrogates is one.
qsizetype characterCount(const QString &s) {
    return s.size() -
           std::count_if(s.cbegin(), s.cend(), [](QChar c) { return c.isLowSurrogate(); });
}

MessageAnswer ask(QWidget *owner, const QString &question, bool defaultNo = false) {
    MessageRequest request;
    request.owner = owner;
    request.text = question;
    request.buttons = MessageButtons::YesNo;
    request.icon = MessageIcon::Question;
    if (defaultNo)
        request.defaultAnswer = MessageAnswer::No;
    return dialogHost().message(request);
}

QString recoveryQuestion(const RecoveredDocument &d, qint64 mtimeNs) {
    QString question = translated(kRecoveryQuestion)
                           .arg(d.path.isEmpty() ? translated(kUntitled) : quotedName(d.path)) +
                       QStringLiteral("\n");
    if (!d.path.isEmpty())
        question += u'\n' + fileLine(d.path);
    question += u'\n' + translated(kSizeLine).arg(
                            QLocale(QLocale::Japanese).toString(characterCount(d.text)));
    const QDateTime when = QDateTime::fromMSecsSinceEpoch(mtimeNs / 1000000);
    question += u'\n' + translated(kTimeLine) + when.toString(QStringLiteral("yyyy/MM/dd HH:mm"));
    return question;
}

QStringList &reportedFolders() {
    static QStringList folders;
    return folders;
}

// Each refused folder is told of once in a run.
void tellRefusedFolders(QWidget *owner) {
    QStringList fresh;
    for (const QString &folder : refusedStateFolders()) {
        if (!reportedFolders().contains(folder)) {
            reportedFolders() << folder;
            fresh << QDir::toNativeSeparators(folder);
        }
    }
    if (!fresh.isEmpty())
        showMessage(owner, translated(kFolderRefused).arg(fresh.join(u'\n')));
}

void removeOriginals(const QString &owner) {
    const QString folder = stateFolder(QStringLiteral("originals"));
    if (folder.isEmpty())
        return;
    QDir originals(folder);
    for (const QString &name : originals.entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (ownerOfStateFile(QStringLiteral("originals"), name) == owner)
            originals.remove(name);
}

// What the start does with what one dead copy left.
class DeadCopyOffer {
public:
    DeadCopyOffer(QWidget *owner, const RecoveryActions &actions)
        : m_owner(owner), m_actions(actions) {}

    // False: a restored document ends the offers of this start.
    bool offerTornWrite(const InterruptedWrite &w);
    bool offerRecoveryFile(const QString &file);
    // Something of the copy is kept for the next start.
    bool kept() const { return m_kept; }

private:
    bool offerDocument(const QString &file, const RecoveredDocument &document, qint64 mtimeNs);

    QWidget *m_owner;
    const RecoveryActions &m_actions;
    bool m_kept = false;
};

bool DeadCopyOffer::offerTornWrite(const InterruptedWrite &w) {
    if (w.target.isEmpty()) {
        // No file can be named: the old bytes come back as untitled text.
        const DecodedText decoded = decodeText(w.oldBytes);
        const QFileInfo backup(w.backupFile);
        return offerDocument(w.backupFile, {QString(), decoded.text, decoded.encoding, {}},
                             backup.lastModified().toMSecsSinceEpoch() * 1000000);
    }
    const ReadResult now = readFileBytes(w.target);
    if (now.ok && now.bytes == w.oldBytes) {
        QFile::remove(w.backupFile); // the file was not touched yet
        return true;
    }
    const QString name = quotedName(w.target);
    if (ask(m_owner, translated(kTornQuestion).arg(name) + QStringLiteral("\n\n") +
                         fileLine(w.target)) == MessageAnswer::Yes) {
        const WriteResult back = writeFileBytes(w.target, w.oldBytes);
        if (!back) {
            showMessage(m_owner, translated(kTornNotPutBack).arg(name, back.error) +
                                     QStringLiteral("\n\n") + fileLine(w.target));
            m_kept = true;
            return true;
        }
        QFile::remove(w.backupFile);
        if (m_actions.open)
            m_actions.open(w.target);
        return true;
    }
    // The page stays as it is; its only good copy goes only when the user says so twice.
    if (ask(m_owner, translated(kTornDelete).arg(name), true) == MessageAnswer::Yes)
        QFile::remove(w.backupFile);
    else
        m_kept = true;
    return true;
}

bool DeadCopyOffer::offerRecoveryFile(const QString &file) {
    const ReadResult read = readOwnFileBytes(file, kMaxDocumentSize);
    if (read.tooLarge) {
        // Never read: text of that size would take several GiB in the window.
        const QString question =
            translated(kRecoveryTooLarge)
                .arg(megabytes(QFileInfo(file).size()), megabytes(kMaxDocumentSize)) +
            QStringLiteral("\n\n") +
            translated(kRecoveryTooLargeKeep).arg(QDir::toNativeSeparators(file));
        if (ask(m_owner, question, true) == MessageAnswer::Yes)
            QFile::remove(file);
        else
            m_kept = true;
        return true;
    }
    if (!read.ok)
        return true; // a link or another thing in our file's place: left alone
    const std::optional<RecoveredDocument> document = documentFromRecovery(read.bytes);
    if (!document) {
        QFile::remove(file);
        return true;
    }
    return offerDocument(file, *document, read.disk.mtimeNs);
}

bool DeadCopyOffer::offerDocument(const QString &file, const RecoveredDocument &document,
                                  qint64 mtimeNs) {
    const MessageAnswer answer = ask(m_owner, recoveryQuestion(document, mtimeNs));
    if (answer == MessageAnswer::Yes && m_actions.restore)
        m_actions.restore(document);
    QFile::remove(file);
    return answer != MessageAnswer::Yes;
}

} // namespace

void offerRecovery(QWidget *owner, const RecoveryActions &actions) {
    const QStringList dead = deadOwners(); // looks at every state folder first
    tellRefusedFolders(owner);
    for (const QString &copy : dead) {
        OwnerClaim claim = OwnerClaim::take(copy);
        if (!claim.isValid())
            continue; // another copy starting now has it
        removeOriginals(copy);
        DeadCopyOffer offer(owner, actions);
        // The files on disk first: a torn page is put back before any text is restored.
        for (const InterruptedWrite &w : interruptedWrites(copy))
            offer.offerTornWrite(w);
        const QString folder = stateFolder(QStringLiteral("recovery"));
        const QStringList names =
            folder.isEmpty() ? QStringList()
                             : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
        for (const QString &name : names) {
            if (ownerOfStateFile(QStringLiteral("recovery"), name) != copy)
                continue;
            if (!offer.offerRecoveryFile(folder + u'/' + name))
                return; // the rest waits for the next start
        }
        if (!offer.kept())
            claim.finish();
    }
}

} // namespace editing
