#include "editing/disk/write_backups.h"

#include "editing/disk/file_io.h"
#include "editing/disk/state_folder.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <unistd.h>

#include <atomic>

namespace editing {

namespace {

// Version 2 keeps the file's path percent-encoded, so that a name with a
// line break comes back whole; version 1 (the path's bytes as a line) is
// still read.
const char kMagic[] = "in-place backup 2\n";
const char kMagicV1[] = "in-place backup 1\n";

bool writeWhole(int fd, const QByteArray &bytes) {
    const char *p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        left -= n;
    }
    return true;
}

// A backup is written under a temporary name and renamed when complete, so
// that a named backup always holds all the old bytes.
QByteArray saveIn(const QString &folder, const QByteArray &target, const QByteArray &oldBytes,
                  bool flush) {
    static std::atomic<int> counter{0};
    const QString name =
        QStringLiteral("%1-%2.backup").arg(stateOwner()).arg(counter.fetch_add(1) + 1);
    QByteArray path = QFile::encodeName(folder + u'/' + name);
    const QByteArray part = path + ".part";
    const int fd = ::open(part.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return {};
    bool ok = writeWhole(fd, QByteArray(kMagic) + pathForStateFile(target) + '\n') &&
              writeWhole(fd, oldBytes);
    if (ok && flush)
        ok = ::fdatasync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (!ok || ::rename(part.constData(), path.constData()) != 0) {
        ::unlink(part.constData());
        return {};
    }
    return path;
}

} // namespace

QByteArray saveWriteBackup(const QByteArray &target, const QByteArray &oldBytes, bool flush) {
    const QString folder = stateFolder(QStringLiteral("backups"));
    QByteArray path;
    if (!folder.isEmpty())
        path = saveIn(folder, target, oldBytes, flush);
    if (path.isEmpty()) {
        // A state folder we cannot write (another user's home): the system's
        // temporary folder still keeps a kill from tearing the file.
        path = saveIn(QDir::tempPath(), target, oldBytes, flush);
    }
    return path;
}

void dropWriteBackup(const QByteArray &backup) {
    if (!backup.isEmpty())
        ::unlink(backup.constData());
}

QList<InterruptedWrite> interruptedWrites(const QString &owner) {
    QList<InterruptedWrite> found;
    const QString folder = stateFolder(QStringLiteral("backups"));
    if (folder.isEmpty())
        return found;
    const QDir dir(folder);
    for (const QString &name :
         dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name)) {
        if (ownerOfStateFile(QStringLiteral("backups"), name) != owner)
            continue; // not a name we give: not ours to read or remove
        const QString file = dir.filePath(name);
        if (name.endsWith(QLatin1String(".part"))) {
            // The backup itself was cut short: the file was not touched yet.
            QFile::remove(file);
            continue;
        }
        const ReadResult read = readOwnFileBytes(file, kMaxFileSize);
        if (!read.ok)
            continue; // a link or another thing in our file's place: left alone
        const bool v1 = read.bytes.startsWith(kMagicV1);
        const qsizetype end = read.bytes.indexOf('\n', qsizetype(sizeof kMagic) - 1);
        if ((!v1 && !read.bytes.startsWith(kMagic)) || end < 0) {
            QFile::remove(file);
            continue;
        }
        const QByteArray kept =
            read.bytes.mid(qsizetype(sizeof kMagic) - 1, end - qsizetype(sizeof kMagic) + 1);
        InterruptedWrite w;
        w.backupFile = file;
        w.target = pathFromStateFile(v1 ? kept.toPercentEncoding("/") : kept);
        w.oldBytes = read.bytes.mid(end + 1);
        found << w;
    }
    return found;
}

} // namespace editing
