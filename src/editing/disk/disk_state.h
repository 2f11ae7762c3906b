#pragma once
// What a document last read from or wrote to its file, to tell a change made
// by another program from our own. Plain values and functions without any
// GUI: usable from any thread, before any write.
#include <QByteArray>
#include <QString>

struct stat;

namespace editing {

struct DiskState {
    bool known = false; // nothing read or written yet: nothing to compare
    qint64 size = 0;
    qint64 mtimeNs = 0;
    quint64 device = 0;
    quint64 inode = 0;
    quint64 hash = 0; // of the bytes
    bool operator==(const DiskState &o) const {
        return known == o.known && size == o.size && mtimeNs == o.mtimeNs && device == o.device &&
               inode == o.inode && hash == o.hash;
    }
};

quint64 bytesHash(const QByteArray &bytes);
DiskState diskStateFromStat(const struct ::stat &st, quint64 hash);

// The state of the file at path (links followed) holding these bytes.
DiskState diskStateOf(const QString &path, const QByteArray &bytes);

enum class DiskChange {
    Same,    // as remembered (or only touched: the bytes are the same)
    Changed, // other bytes, written by someone else
    Missing, // the file is gone
};

// Compares the file with what was remembered. When the file is only touched
// (new time, same bytes), *current receives its new state to remember.
DiskChange compareWithDisk(const QString &path, const DiskState &known,
                           DiskState *current = nullptr);

// Whether another program changed the file (a missing file counts as no change).
inline bool changedOnDisk(const QString &path, const DiskState &known) {
    return compareWithDisk(path, known) == DiskChange::Changed;
}

} // namespace editing
