#include "editing/files/background_writer.h"

#include "editing/files/text_codec.h"

#include <QCoreApplication>
#include <QEvent>

namespace editing {

namespace {
const QEvent::Type kDeliverEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

std::mutex seamMutex;
DiskSeam seam;

DiskSeam currentSeam() {
    std::lock_guard<std::mutex> lock(seamMutex);
    return seam;
}

bool supersedes(const SnapshotWritten &newer, const SnapshotWritten &older) {
    if (newer.snapshot.path != older.snapshot.path)
        return false;
    // A question about a change made elsewhere waits for the owner's answer.
    return !older.result.changedElsewhere || newer.result.changedElsewhere;
}
} // namespace

SnapshotWritten writeDocumentSnapshot(const DocumentSnapshot &snapshot) {
    SnapshotWritten out;
    out.snapshot = snapshot;
    EncodeResult encoded;
    if (!snapshot.bytes.isNull()) {
        encoded.ok = true;
        encoded.bytes = snapshot.bytes;
    } else {
        encoded = encodeText(snapshot.text, snapshot.encoding);
    }
    if (!encoded.ok) {
        out.result.error = encoded.error;
        return out;
    }
    out.result = writeFileBytes(snapshot.path, encoded.bytes, snapshot.durability);
    if (out.result)
        out.bytes = std::move(encoded.bytes);
    return out;
}

void setDiskSeam(DiskSeam disk) {
    std::lock_guard<std::mutex> lock(seamMutex);
    seam = std::move(disk);
}

BackgroundWriter::BackgroundWriter(WriteGuard guard, QObject *parent)
    : QObject(parent), m_guard(std::move(guard)) {
    m_worker = std::thread([this] { run(); });
}

BackgroundWriter::~BackgroundWriter() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    m_worker.join();
}

void BackgroundWriter::submit(const DocumentSnapshot &snapshot) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_waiting.empty() && m_waiting.back().path == snapshot.path)
            m_waiting.back() = snapshot;
        else
            m_waiting.push_back(snapshot);
    }
    m_wake.notify_one();
}

void BackgroundWriter::finish() {
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_idle.wait(lock, [this] { return m_waiting.empty() && !m_writing; });
    }
    deliver();
}

bool BackgroundWriter::busy() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return !m_waiting.empty() || m_writing;
}

void BackgroundWriter::run() {
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stopping || !m_waiting.empty(); });
        if (m_waiting.empty())
            return; // stopping, and everything handed over is written
        const DocumentSnapshot snapshot = m_waiting.front();
        m_waiting.pop_front();
        m_writing = true;
        lock.unlock();

        SnapshotWritten done;
        done.snapshot = snapshot;
        const auto toDisk = [&] {
            done = writeDocumentSnapshot(snapshot);
            return done.result;
        };
        const auto write = [&] {
            const DiskSeam disk = currentSeam();
            return disk ? disk(snapshot.path, toDisk) : toDisk();
        };
        done.result = m_guard ? m_guard(snapshot.path, write) : write();

        // The result keeps the bytes now in the file, not the text they came
        // from: a burst of writes faster than the owner takes the results
        // must not hold a copy of the document for each.
        done.snapshot.text = QString();
        done.snapshot.bytes = QByteArray();

        lock.lock();
        // Only the newest result for a file waits for the owner: the file
        // holds its text, whatever the older writes gave.
        if (!m_done.empty() && supersedes(done, m_done.back()))
            m_done.back() = std::move(done);
        else
            m_done.push_back(std::move(done));
        m_writing = false;
        // Delivered by the owner's event loop, unless finish() takes them
        // first; ahead of repaints waiting there, as the preview waits on it.
        QCoreApplication::postEvent(this, new QEvent(kDeliverEvent), Qt::HighEventPriority);
        if (m_waiting.empty())
            m_idle.notify_all();
    }
}

bool BackgroundWriter::event(QEvent *e) {
    if (e->type() != kDeliverEvent)
        return QObject::event(e);
    deliver();
    return true;
}

void BackgroundWriter::deliver() {
    for (;;) {
        SnapshotWritten next;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_done.empty())
                return;
            next = std::move(m_done.front());
            m_done.pop_front();
        }
        emit written(next);
    }
}

} // namespace editing
