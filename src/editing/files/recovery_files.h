#pragma once
// Crash recovery: text that is not on disk is kept in a recovery file in the
// state folder, written atomically at most every 2 s after a change and
// removed when the text reaches its file or the program closes normally.
// At the next start it is offered back (recovery_offer.h).
#include "editing/disk/disk_state.h"
#include "editing/disk/state_folder.h"
#include "editing/files/text_file.h"
#include <QObject>
#include <QTimer>
#include <functional>
#include <optional>

namespace editing {

struct RecoveredDocument {
    QString path; // the document path; empty for an untitled document
    QString text;
    TextEncoding encoding;
    DiskState disk; // what the document last read from or wrote to its file
};

QByteArray recoveryBytes(const RecoveredDocument &document);
// Read as outside input: anything malformed is no document, and a path that
// names no file exactly (pathFromStateFile) gives an untitled one.
std::optional<RecoveredDocument> documentFromRecovery(const QByteArray &bytes);

// What a restored document knows of its file: what it knew before the crash;
// or, when the recovery file does not say and a file is there, nothing that
// file could match, so that the first write asks before writing over it.
DiskState restoredDiskState(const RecoveredDocument &document);

// Keeps this process's recovery file. The snapshot is the text to keep, or
// nothing when it is all on disk.
class RecoveryKeeper : public QObject {
    Q_OBJECT
public:
    using Snapshot = std::function<std::optional<RecoveredDocument>()>;
    explicit RecoveryKeeper(Snapshot snapshot, QObject *parent = nullptr);
    ~RecoveryKeeper() override;

    static constexpr int kDelayMs = 2000;
    // The delay of keepers made from now on (kDelayMs unless set): tests
    // wait milliseconds, not seconds, for a recovery file.
    static void setDelay(int ms);

    // The text changed: written within 2 s, at most once in 2 s.
    void changed();
    // Written now (after restoring a document).
    void writeNow();
    // The text is on disk, or closed normally: the file goes.
    void discard();
    QString file() const { return m_file; }

private:
    Snapshot m_snapshot;
    QTimer m_timer;
    QString m_file;
};

} // namespace editing
