/*
 * Keeps unsaved text on disk while it is edited and offers it again once the owner that wrote it
 * is dead. RecoveryKeeper gathers changes behind a timer, takes a snapshot, and writes it as a
 * short text header followed by the body. documentFromRecovery reads that format back, so a change
 * to one side needs the same change in the other. The owner in each file name ties the two halves
 * together: offerRecovery handles just the files of dead owners it has claimed.
 */
#include "editing/recovery_files.h"

#include "editing/dialog_host.h"
#include "editing/write_backups.h"
#include <QDir>
#include <QFile>

namespace editing {

namespace {

// An array, not a pointer, so that sizeof gives 12: the 11 characters and the terminator, which
// the reader subtracts again.
const char kMagic[] = "recovery 1\n";
const char *const kOffer = "前回、保存されていない編集内容があります。復元しますか？";

// Indexed by the value of LineEndKind, so the order must follow that enum; endKind searches the
// same five names.
const char *const kEndNames[] = {"crlf", "lf", "cr", "ls", "ps"};

QByteArray endName(LineEndKind kind) {
    return kEndNames[int(kind)];
}

std::optional<LineEndKind> endKind(const QByteArray &name) {
    for (int i = 0; i < 5; ++i)
        if (name == kEndNames[i])
            return LineEndKind(i);
    return std::nullopt;
}

QString recoveryFolder() {
    return stateFolder(QStringLiteral("recovery"));
}

} // namespace

QByteArray recoveryBytes(const RecoveredDocument &d) {
    QByteArray out(kMagic);
    out += "path=" + d.path.toUtf8() + '\n';
    out += "encoding=" + d.encoding.name + '\n';
    out += QByteArray("bom=") + (d.encoding.bom ? "1" : "0") + '\n';
    const LineEndKind main = d.encoding.lineEnd == LineEnd::Lf   ? LineEndKind::Lf
                             : d.encoding.lineEnd == LineEnd::Cr ? LineEndKind::Cr
                                                                 : LineEndKind::CrLf;
    out += "main=" + endName(main) + '\n';
    // Breaks 3 and 7 ending in LF and CR give "ends=3:lf,7:cr,". The item after the last comma is
    // empty, and the reader drops it for want of a colon.
    out += "ends=";
    for (const LineEnds::Exception &e : d.encoding.lineEnds.exceptions())
        out += QByteArray::number(e.breakIndex) + ':' + endName(e.kind) + ',';
    out += "\n\n";
    out += d.text.toUtf8();
    return out;
}

// Read as outside input: anything malformed is no document.
std::optional<RecoveredDocument> documentFromRecovery(const QByteArray &bytes) {
    if (!bytes.startsWith(kMagic))
        return std::nullopt;
    // The first blank line ends the header, so blank lines within the text itself do no harm.
    const qsizetype bodyAt = bytes.indexOf("\n\n");
    if (bodyAt < 0)
        return std::nullopt;
    RecoveredDocument d;
    const QList<QByteArray> lines =
        bytes.mid(qsizetype(sizeof kMagic) - 1, bodyAt - qsizetype(sizeof kMagic) + 1).split('\n');
    for (const QByteArray &line : lines) {
        const qsizetype eq = line.indexOf('=');
        if (eq < 0)
            continue;
        const QByteArray key = line.left(eq), value = line.mid(eq + 1);
        if (key == "path") {
            d.path = QString::fromUtf8(value);
        } else if (key == "encoding") {
            d.encoding.name = value;
        } else if (key == "bom") {
            d.encoding.bom = value == "1";
        } else if (key == "main") {
            const auto kind = endKind(value);
            // An unknown name, or a separator kind that LineEnd cannot express, falls back to
            // CrLf.
            d.encoding.lineEnd = kind == LineEndKind::Lf   ? LineEnd::Lf
                                 : kind == LineEndKind::Cr ? LineEnd::Cr
                                                           : LineEnd::CrLf;
        } else if (key == "ends") {
            qsizetype last = -1;
            for (const QByteArray &item : value.split(',')) {
                const qsizetype colon = item.indexOf(':');
                bool ok = false;
                const qsizetype index = item.left(colon).toLongLong(&ok);
                const auto kind = endKind(item.mid(colon + 1));
                // Indexes must rise strictly, as LineEndWriter finds its start by binary search.
                // From "3:lf,3:cr,2:cr" just the first item is kept.
                if (colon > 0 && ok && kind && index > last) {
                    d.encoding.lineEnds.append(index, *kind);
                    last = index;
                }
            }
        }
    }
    d.text = QString::fromUtf8(bytes.mid(bodyAt + 2));
    return d;
}

RecoveryKeeper::RecoveryKeeper(Snapshot snapshot, QObject *parent)
    : QObject(parent), m_snapshot(std::move(snapshot)) {
    m_timer.setSingleShot(true);
    m_timer.setInterval(kDelayMs);
    connect(&m_timer, &QTimer::timeout, this, &RecoveryKeeper::writeNow);
}

RecoveryKeeper::~RecoveryKeeper() = default;

// A running timer is not restarted, so steady typing cannot keep putting the write off.
void RecoveryKeeper::changed() {
    if (!m_timer.isActive())
        m_timer.start();
}

// Also stops a pending timer, so a direct call is not followed by a second write of the same
// change. No document from the snapshot means nothing to recover, and the earlier file goes.
void RecoveryKeeper::writeNow() {
    m_timer.stop();
    const std::optional<RecoveredDocument> document = m_snapshot();
    if (!document) {
        discard();
        return;
    }
    const QString folder = recoveryFolder();
    if (folder.isEmpty())
        return;
    // Remembered before the write, so discard() can also remove a file whose write failed midway.
    m_file = folder + u'/' + stateOwner() + QStringLiteral(".recovery");
    writeFileBytes(m_file, recoveryBytes(*document), Durability::Cached);
}

// An empty m_file means nothing was written since the last discard, which makes repeated calls
// harmless.
void RecoveryKeeper::discard() {
    m_timer.stop();
    if (!m_file.isEmpty())
        QFile::remove(m_file);
    m_file.clear();
}

void offerRecovery(QWidget *owner, const std::function<void(const RecoveredDocument &)> &restore) {
    for (const QString &dead : deadOwners()) {
        OwnerClaim claim = OwnerClaim::take(dead);
        if (!claim.isValid())
            continue; // another copy starting now has it
        QDir originals(stateFolder(QStringLiteral("originals")));
        for (const QString &name : originals.entryList(QDir::Files | QDir::Hidden))
            if (ownerOfStateFile(name) == dead)
                originals.remove(name);

        struct Offer {
            QString file;
            RecoveredDocument document;
        };
        QList<Offer> offers;
        const QDir recovery(recoveryFolder());
        for (const QString &name : recovery.entryList(QDir::Files | QDir::Hidden)) {
            if (ownerOfStateFile(name) != dead || name.startsWith(u'.'))
                continue;
            const QString file = recovery.filePath(name);
            const ReadResult read = readFileBytes(file);
            const auto document = read.ok ? documentFromRecovery(read.bytes) : std::nullopt;
            if (document)
                offers.append({file, *document});
            else
                QFile::remove(file);
        }
        // If the target no longer equals the old bytes, or cannot be read, the old bytes are
        // decoded and offered as a document with the target's path.
        for (const InterruptedWrite &w : interruptedWrites(dead)) {
            const ReadResult now = readFileBytes(w.target);
            if (now.ok && now.bytes == w.oldBytes) {
                QFile::remove(w.backupFile); // the file was not touched yet
                continue;
            }
            const DecodedText decoded = decodeText(w.oldBytes);
            offers.append({w.backupFile, {w.target, decoded.text, decoded.encoding}});
        }
        for (const Offer &offer : std::as_const(offers)) {
            const MessageAnswer answer = showMessage(owner, QString::fromUtf8(kOffer),
                                                     MessageButtons::YesNo, MessageIcon::Question);
            if (answer == MessageAnswer::Yes) {
                // The document is already in memory, and its file is removed only after restore
                // returns. With three offers answered No then Yes, the first two files are gone
                // and the third stays.
                restore(offer.document);
                QFile::remove(offer.file);
                return; // the rest waits for the next start
            }
            QFile::remove(offer.file);
        }
        // Reached only when no offer was accepted; a Yes returns earlier without finishing the
        // claim.
        claim.finish();
    }
}

} // namespace editing
