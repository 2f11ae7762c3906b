/*
 * Tells whether a file still holds the bytes last read or written. A state pairs stat data with a
 * hash of those bytes. Comparing checks the stat data first and reads the file only when that
 * differs but the size matches.
 */
#include "editing/disk/disk_state.h"

#include "editing/disk/file_io.h"
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <sys/stat.h>

namespace editing {

namespace {

bool statOf(const QString &path, struct stat *st) {
    return ::stat(QFile::encodeName(QFileInfo(path).absoluteFilePath()).constData(), st) == 0;
}

} // namespace

DiskState diskStateFromStat(const struct ::stat &st, quint64 hash) {
    DiskState s;
    s.known = true;
    s.size = st.st_size;
    s.mtimeNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    s.device = st.st_dev;
    s.inode = st.st_ino;
    s.hash = hash;
    return s;
}

// Fast (a fraction of a millisecond per 10 MB); only ever compared within one run.
quint64 bytesHash(const QByteArray &bytes) {
    return quint64(qHash(QByteArrayView(bytes), size_t(0x5bd1e995)));
}

DiskState diskStateOf(const QString &path, const QByteArray &bytes) {
    struct stat st;
    // A failed stat leaves known false, which compareWithDisk later answers with Same.
    if (!statOf(path, &st))
        return {};
    return diskStateFromStat(st, bytesHash(bytes));
}

DiskChange compareWithDisk(const QString &path, const DiskState &known, DiskState *current) {
    if (!known.known)
        return DiskChange::Same;
    struct stat st;
    if (!statOf(path, &st))
        return DiskChange::Missing;
    // Borrowing the known hash leaves only the stat fields to differ, so an untouched file is not
    // read.
    const DiskState now = diskStateFromStat(st, known.hash);
    if (now == known)
        return DiskChange::Same;
    // Another time or file: the bytes decide.
    if (now.size != known.size)
        return DiskChange::Changed;
    const ReadResult read = readFileBytes(path);
    if (!read.ok)
        return DiskChange::Changed;
    if (bytesHash(read.bytes) != known.hash)
        return DiskChange::Changed;
    // Only this path fills *current; the earlier Same returns leave it as it was.
    if (current)
        *current = read.disk;
    return DiskChange::Same;
}

} // namespace editing
