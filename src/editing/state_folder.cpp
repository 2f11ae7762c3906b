/*
 * Tells which process owns the files in the state folder through flock locks, one lock file per
 * owner. stateOwner names this process and takes its lock; deadOwners gathers the owner names
 * found on files and keeps those not running; OwnerClaim::take then locks one of them while its
 * files are handled. The system drops a flock when the last descriptor for it closes, so a crashed
 * copy counts as dead without any cleanup. The mutex is not recursive: code holding it must not
 * call stateFolder or stateOwner.
 */
#include "editing/state_folder.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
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

QString baseFolder() {
    const QString folder = folderOverride();
    return folder.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation)
                            : folder;
}

QString lockPath(const QString &folder, const QString &owner) {
    return folder + QStringLiteral("/locks/") + owner + QStringLiteral(".lock");
}

// Takes the lock of a file that exists; -1 when another holds it.
int lockExisting(const QString &path) {
    // O_NOFOLLOW makes a link under the lock's name fail to open, and O_CLOEXEC keeps a started
    // program from inheriting the descriptor and with it the lock.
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
    if (!QDir().mkpath(folder + QStringLiteral("/locks")))
        return lock;
    for (int attempt = 0; attempt < 10 && lock.fd < 0; ++attempt) {
        // Process 4711 with the random number 0x2a becomes "4711-0000002a"; the random part tells
        // apart processes that get the same pid at different times.
        const QString owner =
            QStringLiteral("%1-%2")
                .arg(::getpid())
                .arg(QRandomGenerator::system()->generate(), 8, 16, QLatin1Char('0'));
        const QString path = lockPath(folder, owner);
        const QByteArray part = QFile::encodeName(path + QStringLiteral(".part"));
        const int fd = ::open(part.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0)
            continue;
        // A flock belongs to the open file, not to its name, so it survives the rename. On failure
        // the temporary file goes and the next attempt draws a new name.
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
    QString folder = baseFolder();
    if (!subfolder.isEmpty())
        folder += u'/' + subfolder;
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return QString();
    return folder;
}

void setStateFolder(const QString &folder) {
    std::lock_guard<std::mutex> guard(stateMutex());
    folderOverride() = folder;
}

QString stateOwner() {
    std::lock_guard<std::mutex> guard(stateMutex());
    const QString folder = baseFolder();
    OwnLock &lock = ownLock();
    // After a fork the child still sees the parent's entry. Closing its copy of the descriptor
    // leaves the parent's lock held, and the child goes on to make its own.
    if (lock.pid != ::getpid()) {
        if (lock.fd >= 0)
            ::close(lock.fd); // the parent's, shared by the fork: not ours to remove
        lock = OwnLock();
    }
    // While no lock could be made, fd stays -1 and each call tries again, so the name can change
    // from "-nolock" to a locked one.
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

// Cuts at the first dot, or at a second dash before it: "4711-0000002a-3.txt" and
// "4711-0000002a.lock" both give "4711-0000002a". A dash after the dot does not count.
QString ownerOfStateFile(const QString &fileName) {
    qsizetype end = fileName.indexOf(u'.');
    if (end < 0)
        end = fileName.size();
    // "<pid>-<hex>", then an optional "-<n>".
    const qsizetype second = fileName.indexOf(u'-', fileName.indexOf(u'-') + 1);
    if (second >= 0 && second < end)
        end = second;
    return fileName.left(end);
}

bool ownerRunning(const QString &owner) {
    // Compared by name first, because an owner without a lock has no file to test.
    if (owner == stateOwner())
        return true;
    const QString path = lockPath(baseFolder(), owner);
    if (!QFile::exists(path))
        return false;
    // A lock file that exists but cannot be opened also counts as running, so that owner's files
    // are left alone.
    const int fd = lockExisting(path);
    if (fd < 0)
        return true;
    ::close(fd);
    return false;
}

OwnerClaim OwnerClaim::take(const QString &owner) {
    OwnerClaim claim;
    if (owner == stateOwner())
        return claim;
    const QString path = lockPath(baseFolder(), owner);
    if (!QFile::exists(path)) {
        // An owner whose lock is already gone: claim it by making one.
        const QByteArray p = QFile::encodeName(path);
        // O_EXCL lets only one of several copies create the missing file; the others get an empty
        // claim.
        const int fd = ::open(p.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0)
            return claim;
        // Another copy may open and lock the new file before this line does; the claim is then
        // that copy's.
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

// Gives up the lock but leaves its file, so an owner not finished is found again by deadOwners.
OwnerClaim::~OwnerClaim() {
    if (m_fd >= 0)
        ::close(m_fd);
}

// The source must lose its descriptor, or its destructor would close it and drop the lock now held
// here.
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

// The name is removed while the lock is still held; closing first would let another copy lock a
// file that is about to vanish.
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
    const QString base = stateFolder();
    if (base.isEmpty())
        return owners;
    // All four subfolders are searched, since an owner may have left files in one of them and no
    // lock file.
    for (const QString &sub : {QStringLiteral("locks"), QStringLiteral("recovery"),
                               QStringLiteral("backups"), QStringLiteral("originals")}) {
        const QStringList names = QDir(base + u'/' + sub).entryList(QDir::Files | QDir::Hidden);
        for (const QString &name : names) {
            // A ".part" file is a lock still being made and has no owner name yet.
            if (name.endsWith(QLatin1String(".part")) || name.startsWith(u'.'))
                continue;
            const QString owner = ownerOfStateFile(name);
            if (owner != own && !owners.contains(owner) && !ownerRunning(owner))
                owners << owner;
        }
    }
    return owners;
}

} // namespace editing
