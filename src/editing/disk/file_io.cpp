// Reading and writing whole files. Writes go to a temporary file beside the
// target and replace it by rename, so a failed write leaves the old file as it was.
#include "editing/disk/file_io.h"

#include "editing/disk/replaced_files.h"
#include "editing/disk/stale_temporaries.h"
#include "editing/disk/write_backups.h"
#include "editing/messages/messages.h"
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>

namespace editing {
namespace {

enum class Access { Read, Write };

QString reason(int err, Access access) {
    switch (err) {
    case ENOENT:
        return translated(kNoSuchFile);
    case EACCES:
    case EPERM:
        return access == Access::Read ? translated(kReadNotAllowed) : translated(kWriteNotAllowed);
    case EISDIR:
        return translated(kIsFolder);
    case ENOTDIR:
        return translated(kNotFolderOnPath);
    case ENOSPC:
    case EDQUOT:
        return translated(kDiskFull);
    case EROFS:
        return translated(kReadOnlyFileSystem);
    case ELOOP:
        return translated(kLinkLoop);
    case ENAMETOOLONG:
        return translated(kNameTooLong);
    case EFBIG:
        return translated(kFileTooBig);
    case EIO:
        return translated(kDiskError);
    case EMFILE:
    case ENFILE:
        return translated(kTooManyOpenFiles);
    case EBUSY:
    case ETXTBSY:
        return translated(kFileBusy);
    default:
        return translated(kOtherError).arg(QString::fromLocal8Bit(strerror(err)));
    }
}

QString unnamedByBytes() {
    return translated(kNameNotEncodable);
}

// A name that comes back as other text names another file: refused.
bool namesOneFile(const QString &path) {
    return QFile::decodeName(QFile::encodeName(path)) == path;
}

QString notRegular() {
    return translated(kNotRegularFile);
}

QString tooLarge() {
    return translated(kFileTooBigFor).arg(kMaxFileSize >> 20);
}

QByteArray folderOf(const QByteArray &path) {
    const qsizetype slash = path.lastIndexOf('/');
    return slash <= 0 ? QByteArray("/") : path.left(slash);
}

// What is wrong with the folder a path is in, or nothing.
QString folderProblem(const QByteArray &path, Access access) {
    struct stat st;
    if (::stat(folderOf(path).constData(), &st) != 0)
        return errno == ENOENT ? translated(kNoSuchFolder) : reason(errno, access);
    if (!S_ISDIR(st.st_mode))
        return reason(ENOTDIR, access);
    return {};
}

// Why a path that could not be opened is missing: the file, or its folder.
QString missingReason(const QByteArray &path, Access access) {
    const QString folder = folderProblem(path, access);
    return folder.isEmpty() ? reason(ENOENT, access) : folder;
}

int closeChecked(int fd) {
    return ::close(fd) == 0 || errno == EINTR ? 0 : errno;
}

// Writes all of data at offset; returns 0 or the errno.
int writeAll(int fd, const char *data, qint64 size, qint64 offset) {
    while (size > 0) {
        const ssize_t n = ::pwrite(fd, data, size_t(std::min<qint64>(size, 1 << 30)), offset);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        if (n == 0)
            return ENOSPC;
        data += n;
        size -= n;
        offset += n;
    }
    return 0;
}

// resolveLinks' error for a link that is not followed (see foreignLinkInSharedFolder).
constexpr int kForeignLink = -1;

QString foreignLink() {
    return translated(kForeignLinkRefused);
}

// A link in a world-writable sticky folder (a shared temporary folder) that
// neither we nor the folder's owner made: another user may have put it there
// to have us overwrite a file of ours. The kernel's protected_symlinks
// refuses such links; a write that follows links itself refuses them too.
bool foreignLinkInSharedFolder(const QByteArray &link, const struct stat &linkSt) {
    if (linkSt.st_uid == ::geteuid())
        return false;
    struct stat folder;
    if (::stat(folderOf(link).constData(), &folder) != 0)
        return false;
    return (folder.st_mode & S_ISVTX) && (folder.st_mode & S_IWOTH) &&
           linkSt.st_uid != folder.st_uid;
}

// The file a path names once symbolic links are followed; it need not exist
// yet (a link whose target is still to be created).
bool resolveLinks(const QString &path, QByteArray *target, int *err) {
    QByteArray p = QFile::encodeName(QFileInfo(path).absoluteFilePath());
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st;
        if (::lstat(p.constData(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            *target = p;
            return true;
        }
        if (foreignLinkInSharedFolder(p, st)) {
            *err = kForeignLink;
            return false;
        }
        char buf[PATH_MAX];
        const ssize_t n = ::readlink(p.constData(), buf, sizeof buf);
        if (n < 0 || n == ssize_t(sizeof buf)) {
            *err = n < 0 ? errno : ENAMETOOLONG;
            return false;
        }
        const QByteArray link(buf, n);
        p = link.startsWith('/') ? link : folderOf(p) + '/' + link;
    }
    *err = ELOOP;
    return false;
}

// Root may write anything, so for root a file with no write bit for anyone
// counts as read-only: the user made it so on purpose.
int writeRefusal(const QByteArray &path, const struct stat &st) {
    if (::faccessat(AT_FDCWD, path.constData(), W_OK, AT_EACCESS) != 0)
        return errno;
    if (::geteuid() == 0 && (st.st_mode & 0222) == 0)
        return EACCES;
    return 0;
}

// The mode open() gives a new file: 0666 less the umask. Read from the
// kernel, since umask() can only be read by changing it, for every thread.
mode_t newFileMode() {
    const int fd = ::open("/proc/self/status", O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        char buf[4096];
        const ssize_t n = ::read(fd, buf, sizeof buf - 1);
        ::close(fd);
        const QByteArray status(buf, n > 0 ? n : 0);
        const qsizetype at = status.indexOf("\nUmask:");
        if (at >= 0) {
            bool ok = false;
            const qsizetype from = at + 7;
            const uint mask =
                status.mid(from, status.indexOf('\n', from) - from).trimmed().toUInt(&ok, 8);
            if (ok)
                return 0666 & ~mode_t(mask);
        }
    }
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return 0666 & ~mask;
}

// A new file beside target, private to us (0600) until the caller gives it
// the target's mode, so no other user reads the new text before the target's
// own permissions apply; the caller removes it unless it is renamed over the target.
int createTemporary(const QByteArray &target, QByteArray *name) {
    const QByteArray folder = folderOf(target);
    QByteArray base = target.mid(target.lastIndexOf('/') + 1);
    // Keep the name within the 255-byte limit, cut at a UTF-8 character boundary.
    if (base.size() > 120) {
        qsizetype cut = 120;
        while (cut > 0 && (static_cast<unsigned char>(base[cut]) & 0xC0) == 0x80)
            --cut;
        base.truncate(cut);
    }
    static const char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        QByteArray suffix(8, Qt::Uninitialized);
        for (char &c : suffix)
            c = letters[QRandomGenerator::global()->bounded(int(sizeof letters - 1))];
        *name = folder + "/." + base + '.' + suffix + ".tmp";
        const int fd = ::open(name->constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

// Reads all of the open file from the start; returns 0 or the errno.
int readAll(int fd, qint64 size, QByteArray *out) {
    out->resize(qsizetype(size));
    qint64 used = 0;
    while (used < size) {
        const ssize_t n = ::pread(fd, out->data() + used, size_t(size - used), used);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        if (n == 0)
            break;
        used += n;
    }
    out->truncate(qsizetype(used));
    return 0;
}

// For a file with several hard links or in a folder we may not create files
// in: overwrite its bytes, then set its size. No space is reserved ahead (that
// would put zeros in the file); instead the old bytes are kept in the state
// folder until the write is complete, and put back if it fails.
WriteResult writeInPlace(const QByteArray &target, const QByteArray &bytes, Durability durability,
                         FileAccess access) {
    WriteResult r;
    const int fd = ::open(target.constData(), O_RDWR | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        r.error = reason(errno, Access::Write);
        return r;
    }
    struct stat st;
    QByteArray old;
    int err = ::fstat(fd, &st) != 0 ? errno : readAll(fd, st.st_size, &old);
    if (err) {
        ::close(fd);
        r.error = reason(err, Access::Write);
        return r;
    }
    if (access == FileAccess::Private && (st.st_mode & 077) && ::fchmod(fd, 0600) != 0) {
        r.error = reason(errno, Access::Write);
        ::close(fd);
        return r;
    }
    if (old == bytes) {
        ::close(fd);
        r.ok = true;
        return r;
    }
    const bool flush = durability == Durability::Flushed;
    const QByteArray backup = saveWriteBackup(target, old, flush);
    if (backup.isEmpty()) {
        ::close(fd);
        r.error = translated(kNoBackup);
        return r;
    }
    err = writeAll(fd, bytes.constData(), bytes.size(), 0);
    if (!err && ::ftruncate(fd, bytes.size()) != 0)
        err = errno;
    if (!err && flush && ::fdatasync(fd) != 0)
        err = errno;
    if (err) {
        // The old bytes fit where they were: put them back.
        const bool restored = writeAll(fd, old.constData(), old.size(), 0) == 0 &&
                              ::ftruncate(fd, old.size()) == 0 && (!flush || ::fdatasync(fd) == 0);
        ::close(fd);
        r.error = reason(err, Access::Write);
        if (restored)
            dropWriteBackup(backup);
        else
            r.error += translated(kOldContentKept).arg(QFile::decodeName(backup));
        return r;
    }
    const int closeErr = closeChecked(fd);
    dropWriteBackup(backup);
    if (closeErr) {
        r.error = reason(closeErr, Access::Write);
        return r;
    }
    r.ok = true;
    return r;
}

} // namespace

namespace {

ReadResult readBytes(const QString &path, int flags, qint64 limit) {
    ReadResult r;
    if (path.isEmpty()) {
        r.error = translated(kNoFileName);
        return r;
    }
    if (!namesOneFile(path)) {
        r.error = unnamedByBytes();
        return r;
    }
    const QByteArray native = QFile::encodeName(QFileInfo(path).absoluteFilePath());
    // Non-blocking so that opening a named pipe does not wait for a writer.
    const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | flags);
    if (fd < 0) {
        r.error = errno == ENOENT  ? missingReason(native, Access::Read)
                  : errno == ELOOP ? notRegular()
                                   : reason(errno, Access::Read);
        return r;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        r.error = reason(errno, Access::Read);
    } else if (S_ISDIR(st.st_mode)) {
        r.error = reason(EISDIR, Access::Read);
    } else if (!S_ISREG(st.st_mode)) {
        r.error = notRegular();
    } else if (st.st_size > limit) {
        r.error = tooLarge();
        r.tooLarge = true;
    } else {
        // Read to the end even if the file grows meanwhile, up to the limit.
        QByteArray bytes(qsizetype(st.st_size) + 1, Qt::Uninitialized);
        qsizetype used = 0;
        for (;;) {
            if (used == bytes.size()) {
                if (bytes.size() > limit)
                    break;
                bytes.resize(std::min<qsizetype>(bytes.size() * 2, limit + 1));
            }
            const ssize_t n = ::read(fd, bytes.data() + used, size_t(bytes.size() - used));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                r.error = reason(errno, Access::Read);
                break;
            }
            if (n == 0)
                break;
            used += n;
        }
        if (r.error.isEmpty() && used > limit) {
            r.error = tooLarge();
            r.tooLarge = true;
        } else if (r.error.isEmpty()) {
            bytes.truncate(used);
            r.bytes = std::move(bytes);
            r.disk = diskStateFromStat(st, bytesHash(r.bytes));
            r.ok = true;
        }
    }
    ::close(fd);
    return r;
}

WriteResult writeResolved(const QString &path, const QByteArray &bytes, Durability durability,
                          FileAccess access, QByteArray *written);

} // namespace

ReadResult readFileBytes(const QString &path) {
    return readBytes(path, 0, kMaxFileSize);
}

ReadResult readOwnFileBytes(const QString &path, qint64 limit) {
    return readBytes(path, O_NOFOLLOW, std::min(limit, kMaxFileSize));
}

WriteResult writeFileBytes(const QString &path, const QByteArray &bytes, Durability durability,
                           FileAccess access) {
    QByteArray target;
    WriteResult r = writeResolved(path, bytes, durability, access, &target);
    if (r.ok)
        r.disk = diskStateOf(QFile::decodeName(target), bytes);
    return r;
}

namespace {

WriteResult writeResolved(const QString &path, const QByteArray &bytes, Durability durability,
                          FileAccess access, QByteArray *written) {
    WriteResult r;
    if (path.isEmpty()) {
        r.error = translated(kNoFileName);
        return r;
    }
    if (!namesOneFile(path)) {
        r.error = unnamedByBytes();
        return r;
    }
    QByteArray &target = *written;
    int err = 0;
    if (!resolveLinks(path, &target, &err)) {
        r.error = err == kForeignLink ? foreignLink() : reason(err, Access::Write);
        return r;
    }
    struct stat st;
    const bool exists = ::stat(target.constData(), &st) == 0;
    if (!exists) {
        r.error =
            errno == ENOENT ? folderProblem(target, Access::Write) : reason(errno, Access::Write);
        if (!r.error.isEmpty())
            return r;
    } else if (S_ISDIR(st.st_mode)) {
        r.error = reason(EISDIR, Access::Write);
        return r;
    } else if (!S_ISREG(st.st_mode)) {
        r.error = notRegular();
        return r;
    } else if ((err = writeRefusal(target, st))) {
        r.error = reason(err, Access::Write);
        return r;
    }

    // A rename would split a hard-linked file from its other names.
    if (exists && st.st_nlink > 1)
        return writeInPlace(target, bytes, durability, access);

    removeStaleTemporaries(folderOf(target));
    waitForReplacedFiles(); // their space is free before this write takes more
    QByteArray temp;
    const int fd = createTemporary(target, &temp);
    if (fd < 0) {
        err = errno;
        if (exists && (err == EACCES || err == EPERM))
            return writeInPlace(target, bytes, durability, access);
        r.error = reason(err, Access::Write);
        return r;
    }
    holdTemporary(fd);
    if (exists) {
        // A file of another owner that we may write keeps its owner only in place.
        if ((st.st_uid != ::geteuid() || st.st_gid != ::getegid()) &&
            ::fchown(fd, st.st_uid, st.st_gid) != 0) {
            ::close(fd);
            ::unlink(temp.constData());
            return writeInPlace(target, bytes, durability, access);
        }
        if (::fchmod(fd, access == FileAccess::Private ? 0600 : st.st_mode & 07777) != 0)
            err = errno;
    } else if (::fchmod(fd, access == FileAccess::Private ? 0600 : newFileMode()) != 0) {
        err = errno;
    }
    if (!err)
        err = writeAll(fd, bytes.constData(), bytes.size(), 0);
    if (!err && durability == Durability::Flushed && ::fdatasync(fd) != 0)
        err = errno;
    const int closeErr = closeChecked(fd);
    if (!err)
        err = closeErr;
    // The old file is freed after the write is done, not inside the rename.
    const ReplacedFile replaced(exists && !err ? target : QByteArray());
    if (!err && ::rename(temp.constData(), target.constData()) != 0)
        err = errno;
    if (err) {
        ::unlink(temp.constData());
        r.error = reason(err, Access::Write);
        return r;
    }
    r.ok = true;
    return r;
}

} // namespace

} // namespace editing
