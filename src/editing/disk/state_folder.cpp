/*
 * Hands out the state folder and its subfolders, and tells by flock which process owns the files
 * in them. stateOwner makes a lock file on first use and keeps its descriptor open; the kernel
 * frees that lock when the process ends, however it ends. deadOwners gathers the owners found to
 * have stopped from the names of the files present, and an OwnerClaim holds one of them while its
 * files are handled. The mutex is not recursive, so functions that hold it call usableFolder, not
 * stateFolder.
 */
#include "editing/disk/state_folder.h"

#include "editing/disk/private_folders.h"
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStandardPaths>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <mutex>

namespace editing {

namespace {

std::mutex &stateMutex() {
    static std::mutex m;
    return m;
}

QString &folderOverride() {
    static QString folder;
    return folder;
}

struct OwnLock {
    QString folder; // the state folder it was taken in
    QString owner;
    int fd = -1;
    pid_t pid = 0; // a forked child is another owner
};

OwnLock &ownLock() {
    static OwnLock lock;
    return lock;
}

QStringList &refused() {
    static QStringList folders;
    return folders;
}

QString baseFolder() {
    const QString folder = folderOverride();
    return folder.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation)
                            : folder;
}

// stateFolder under the mutex.
QString usableFolder(const QString &base, const QString &subfolder) {
    // The base may be reached through a link and keeps the mode it has; only the subfolder gets
    // the stricter check below.
    if (base.isEmpty() || !makePrivateFolders(base))
        return QString();
    if (subfolder.isEmpty())
        return base;
    QString folder = base + u'/' + subfolder;
    switch (preparePrivateFolder(folder)) {
    case FolderUse::Ready:
        return folder;
    case FolderUse::Link:
    case FolderUse::NotFolder:
        if (!refused().contains(folder))
            refused() << folder;
        return QString();
    case FolderUse::Failed:
        break;
    }
    return QString();
}

QString lockPath(const QString &folder, const QString &owner) {
    return folder + QStringLiteral("/locks/") + owner + QStringLiteral(".lock");
}

// Takes the lock of a file that exists; -1 when another holds it.
int lockExisting(const QString &path) {
    // Without O_CREAT, a lock file removed meanwhile is not made again. A failed open gives -1
    // too, so callers cannot tell it from a held lock.
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Creates this process's lock under a temporary name, locks it, then gives
// it its name: nobody ever sees the named file unlocked.
OwnLock makeOwnLock(const QString &folder) {
    OwnLock lock;
    lock.folder = folder;
    if (usableFolder(folder, QStringLiteral("locks")).isEmpty())
        return lock;
    // lock.fd stays -1 until an attempt succeeds; after ten failures the caller sees that and
    // falls back to a name without a lock.
    for (int attempt = 0; attempt < 10 && lock.fd < 0; ++attempt) {
        // Process 4321 with the random number 0x1a2b becomes "4321-00001a2b"; the zero padding
        // keeps to the eight digits that ownerOfStateFile expects.
        const QString owner =
            QStringLiteral("%1-%2")
                .arg(::getpid())
                .arg(QRandomGenerator::system()->generate(), 8, 16, QLatin1Char('0'));
        const QString path = lockPath(folder, owner);
        const QByteArray part = QFile::encodeName(path + QStringLiteral(".part"));
        const int fd = ::open(part.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0)
            continue;
        // A flock belongs to the open file, not to its name, so it survives the rename.
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0 ||
            ::rename(part.constData(), QFile::encodeName(path).constData()) != 0) {
            ::close(fd);
            ::unlink(part.constData());
            continue;
        }
        lock.owner = owner;
        lock.fd = fd;
    }
    return lock;
}

} // namespace

QString stateFolder(const QString &subfolder) {
    std::lock_guard<std::mutex> guard(stateMutex());
    return usableFolder(baseFolder(), subfolder);
}

// A lock already taken stays in the old folder until stateOwner next compares the folders.
void setStateFolder(const QString &folder) {
    std::lock_guard<std::mutex> guard(stateMutex());
    folderOverride() = folder;
}

QStringList refusedStateFolders() {
    std::lock_guard<std::mutex> guard(stateMutex());
    return refused();
}

QString stateOwner() {
    std::lock_guard<std::mutex> guard(stateMutex());
    const QString folder = baseFolder();
    OwnLock &lock = ownLock();
    // The child only closes its copy. An explicit LOCK_UN here would release the parent's lock
    // too, since both descriptors refer to one open file.
    if (lock.pid != ::getpid()) {
        if (lock.fd >= 0)
            ::close(lock.fd); // the parent's, shared by the fork: not ours to remove
        lock = OwnLock();
    }
    // After a failure fd is still -1, so each later call tries again, and the name can change from
    // "4321-nolock" to one with a lock.
    if (lock.fd < 0 || lock.folder != folder) {
        if (lock.fd >= 0) {
            // The folder was changed (tests): the old lock goes with it.
            ::unlink(QFile::encodeName(lockPath(lock.folder, lock.owner)).constData());
            ::close(lock.fd);
        }
        lock = makeOwnLock(folder);
        lock.pid = ::getpid();
        if (lock.fd < 0) // no lock could be made: a name all the same, never shared
            lock.owner = QStringLiteral("%1-nolock").arg(::getpid());
    }
    return lock.owner;
}

void releaseStateOwner() {
    std::lock_guard<std::mutex> guard(stateMutex());
    OwnLock &lock = ownLock();
    // Unlinked while still locked, so that nobody finds the named file free in between.
    if (lock.fd >= 0 && lock.pid == ::getpid()) {
        ::unlink(QFile::encodeName(lockPath(lock.folder, lock.owner)).constData());
        ::close(lock.fd);
    }
    lock = OwnLock();
}

QString ownerOfStateFile(const QString &subfolder, const QString &fileName) {
    // "<pid>-<8 hex digits>", or "<pid>-nolock" where no lock could be made.
    static const QString owner = QStringLiteral("(\\d{1,10}-(?:[0-9a-f]{8}|nolock))");
    static const struct {
        const char *folder;
        QRegularExpression name;
    } patterns[] = {
        {"locks", QRegularExpression(u'^' + owner + QStringLiteral("\\.lock(?:\\.part)?$"))},
        {"recovery", QRegularExpression(u'^' + owner + QStringLiteral("\\.recovery$"))},
        {"backups",
         QRegularExpression(u'^' + owner + QStringLiteral("-\\d{1,10}\\.backup(?:\\.part)?$"))},
        {"originals",
         QRegularExpression(u'^' + owner + QStringLiteral("-[a-z]{1,20}\\.original$"))},
    };
    // In "backups", "4321-00001a2b-3.backup" gives "4321-00001a2b"; the same name in "recovery"
    // gives "".
    for (const auto &pattern : patterns) {
        if (subfolder != QLatin1String(pattern.folder))
            continue;
        const QRegularExpressionMatch match = pattern.name.match(fileName);
        return match.hasMatch() ? match.captured(1) : QString();
    }
    return QString();
}

bool ownerRunning(const QString &owner) {
    // stateOwner takes the mutex itself, so this must not be called with it held.
    if (owner == stateOwner())
        return true;
    const QString path = lockPath(baseFolder(), owner);
    if (!QFile::exists(path))
        return false;
    // The test takes the lock for a moment and the close gives it back. A file that cannot be
    // opened counts as running, which leaves its owner's files alone.
    const int fd = lockExisting(path);
    if (fd < 0)
        return true;
    ::close(fd);
    return false;
}

QByteArray pathForStateFile(const QByteArray &nativePath) {
    // Slashes stay readable and a percent sign is itself encoded, so decoding is exact: "/a b%" is
    // kept as "/a%20b%25".
    return nativePath.toPercentEncoding("/");
}

QString pathFromStateFile(const QByteArray &kept) {
    const QByteArray native = QByteArray::fromPercentEncoding(kept);
    QString path = QFile::decodeName(native);
    // Bytes that are not valid text decode to replacement characters, which encode to other bytes,
    // so the comparison catches them.
    if (native.isEmpty() || QFile::encodeName(path) != native || !QDir::isAbsolutePath(path))
        return QString();
    for (const QChar c : path) {
        const char16_t u = c.unicode();
        // These reorder the text shown around them. Unicode classes them as format characters, so
        // the Other_Control test does not cover them.
        const bool bidiControl = u == 0x061C || u == 0x200E || u == 0x200F ||
                                 (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069);
        if (c.category() == QChar::Other_Control || bidiControl)
            return QString();
    }
    return path;
}

OwnerClaim OwnerClaim::take(const QString &owner) {
    OwnerClaim claim;
    // Asking for the locks folder also makes it when missing, which the O_CREAT below needs.
    if (owner == stateOwner() || stateFolder(QStringLiteral("locks")).isEmpty())
        return claim;
    const QString path = lockPath(baseFolder(), owner);
    if (!QFile::exists(path)) {
        // An owner whose lock is already gone: claim it by making one.
        const QByteArray p = QFile::encodeName(path);
        // O_EXCL lets only one of two copies create the file. The flock can still fail, when
        // another copy opens the new file and locks it first; the claim is then empty.
        const int fd = ::open(p.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0)
            return claim;
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd);
            return claim;
        }
        claim.m_fd = fd;
        claim.m_path = path;
        return claim;
    }
    claim.m_fd = lockExisting(path);
    if (claim.m_fd >= 0)
        claim.m_path = path;
    return claim;
}

// Dropping a claim without finish leaves the lock file in place, unlocked, so deadOwners can find
// this owner again.
OwnerClaim::~OwnerClaim() {
    if (m_fd >= 0)
        ::close(m_fd);
}

// The source gives up the descriptor; otherwise its destructor would close it and end the claim.
OwnerClaim::OwnerClaim(OwnerClaim &&o) noexcept : m_fd(o.m_fd), m_path(std::move(o.m_path)) {
    o.m_fd = -1;
}

OwnerClaim &OwnerClaim::operator=(OwnerClaim &&o) noexcept {
    if (this != &o) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = o.m_fd;
        m_path = std::move(o.m_path);
        o.m_fd = -1;
    }
    return *this;
}

// With m_fd back at -1, a second call and the destructor do nothing.
void OwnerClaim::finish() {
    if (m_fd < 0)
        return;
    ::unlink(QFile::encodeName(m_path).constData());
    ::close(m_fd);
    m_fd = -1;
}

QStringList deadOwners() {
    const QString own = stateOwner();
    QStringList owners;
    // Without the locks nobody can be told to have stopped.
    if (stateFolder(QStringLiteral("locks")).isEmpty())
        return owners;
    for (const QString &sub : {QStringLiteral("locks"), QStringLiteral("recovery"),
                               QStringLiteral("backups"), QStringLiteral("originals")}) {
        const QString folder = stateFolder(sub);
        if (folder.isEmpty())
            continue;
        const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
        for (const QString &name : names) {
            if (name.endsWith(QLatin1String(".part")))
                continue; // cut short before it had its name: its owner's other files tell
            const QString owner = ownerOfStateFile(sub, name);
            // The lock is tested last because that opens a file; an owner already listed is not
            // tested again for its other files.
            if (!owner.isEmpty() && owner != own && !owners.contains(owner) && !ownerRunning(owner))
                owners << owner;
        }
    }
    return owners;
}

} // namespace editing
