#pragma once
// Crash recovery: text that is not on disk is kept in a recovery file in the
// state folder, written atomically at most every 2 s after a change and
// removed when the text reaches its file or the program closes normally.
// At the next start, what a process that is no longer running left (its
// recovery file, or the backup of a write it did not finish) is offered back.
#include "editing/state_folder.h"
#include "editing/text_file.h"
#include <QObject>
#include <QTimer>
#include <functional>
#include <optional>

class QWidget;

namespace editing {

struct RecoveredDocument {
    QString path; // the document path; empty for an untitled document
    QString text;
    TextEncoding encoding;
};

QByteArray recoveryBytes(const RecoveredDocument &document);
std::optional<RecoveredDocument> documentFromRecovery(const QByteArray &bytes);

// Keeps this process's recovery file. The snapshot is the text to keep, or
// nothing when it is all on disk.
class RecoveryKeeper : public QObject {
    Q_OBJECT
public:
    using Snapshot = std::function<std::optional<RecoveredDocument>()>;
    explicit RecoveryKeeper(Snapshot snapshot, QObject *parent = nullptr);
    ~RecoveryKeeper() override;

    static constexpr int kDelayMs = 2000;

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

// Offers, one by one, what processes no longer running left behind, with
// "前回、保存されていない編集内容があります。復元しますか？" (Yes / No). Yes hands the
// document to restore and asks no more (the rest waits for the next start);
// No deletes it. Copies of pages as opened that such processes kept are
// removed without a question.
void offerRecovery(QWidget *owner, const std::function<void(const RecoveredDocument &)> &restore);

} // namespace editing
