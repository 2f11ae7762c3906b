#pragma once
// Writes the document beside the GUI thread: each change hands over a value
// snapshot, the worker encodes and writes it, and while a write runs only the
// newest snapshot waits. Results come back to the GUI thread in order; while
// the GUI thread is busy, only the newest result for a file waits for it.
#include "editing/disk/file_io.h"
#include "editing/files/text_file.h"
#include <QObject>
#include <QString>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace editing {

// What one write needs, copied by value (the text is implicitly shared).
struct DocumentSnapshot {
    QString path;
    QString text;
    TextEncoding encoding;
    Durability durability = Durability::Cached;
    quint64 serial = 0; // the caller's count of changes; results carry it back
    QByteArray bytes;   // the text already encoded, when the caller has done it
};

struct SnapshotWritten {
    DocumentSnapshot snapshot; // as handed over, without its text and bytes
    WriteResult result;
    QByteArray bytes; // what is now in the file (empty when the write failed)
};

// Encodes the snapshot's text (unless it comes encoded) and replaces the
// file with it, atomically.
// The one place where a document snapshot becomes bytes on disk.
SnapshotWritten writeDocumentSnapshot(const DocumentSnapshot &snapshot);

// What every write of every writer passes through on its way to the disk,
// inside the writer's guard: the product's disk takes them at once. Tests
// slow the disk down or make it refuse here; an empty seam restores it.
using DiskSeam =
    std::function<WriteResult(const QString &path, const std::function<WriteResult()> &write)>;
void setDiskSeam(DiskSeam seam);

class BackgroundWriter : public QObject {
    Q_OBJECT
public:
    // Runs in the worker around every write, with the path to be written
    // and the write itself: it refuses (its result is then the write's) or
    // runs the write and returns what it gave.
    using WriteGuard =
        std::function<WriteResult(const QString &path, const std::function<WriteResult()> &write)>;

    explicit BackgroundWriter(WriteGuard guard = {}, QObject *parent = nullptr);
    // Ends after the writes that were handed over.
    ~BackgroundWriter() override;

    // Hands a snapshot to the worker. One still waiting for the same file is
    // replaced: the file ends with the newest text.
    void submit(const DocumentSnapshot &snapshot);
    // Blocks until every snapshot handed over is written, then reports them
    // (the newest of those for a file that the owner had not taken yet).
    void finish();
    // Whether a snapshot is still waiting or being written.
    bool busy() const;

signals:
    // On the thread that made the writer, once per snapshot written; of the
    // results the owner had not taken yet, the newest for a file stands for
    // the older ones.
    void written(const editing::SnapshotWritten &result);

private:
    bool event(QEvent *e) override;
    void run();
    void deliver();

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<DocumentSnapshot> m_waiting;
    std::deque<SnapshotWritten> m_done;
    const WriteGuard m_guard;
    bool m_writing = false;
    bool m_stopping = false;
    std::thread m_worker;
};

} // namespace editing

Q_DECLARE_METATYPE(editing::SnapshotWritten)
