/*
 * Removes temporary files that ended writes left in a folder, judging each by its name, kind,
 * owner, age and lock. The kernel drops a flock once the last descriptor of that open file is
 * closed, so a killed write lets go of its file by itself. removeStaleTemporaries limits how often
 * a folder is scanned; the scan passes each matching name to removeIfStale.
 */
#include "editing/disk/stale_temporaries.h"

#include <QElapsedTimer>
#include <QHash>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <ctime>
#include <mutex>

namespace editing {

namespace {

// A file younger than this may be one that its write has created but not
// locked yet.
constexpr int kGraceSeconds = 2;
constexpr qint64 kRescanMs = qint64(60) * 1000;

bool isOurTemporaryName(const char *name) {
    // The shortest match has 15 characters, as .a.k3x9q0zz.tmp: its second dot stands at n - 13 =
    // 2 and the eight characters at 3 to 10.
    const size_t n = std::strlen(name);
    // ".x." + 8 + ".tmp"
    if (n < 15 || name[0] != '.' || std::strcmp(name + n - 4, ".tmp") != 0 || name[n - 13] != '.')
        return false;
    for (size_t i = n - 12; i < n - 4; ++i) {
        const char c = name[i];
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')))
            return false;
    }
    return true;
}

void removeIfStale(int dirFd, const char *name) {
    // O_NONBLOCK keeps the open from waiting on a FIFO that bears such a name.
    const int fd = ::openat(dirFd, name, O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return;
    struct stat st;
    timespec now;
    ::clock_gettime(CLOCK_REALTIME, &now);
    const auto ns = [](const timespec &t) { return qint64(t.tv_sec) * 1000000000 + t.tv_nsec; };
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
        ns(now) - ns(st.st_mtim) > qint64(kGraceSeconds) * 1000000000 &&
        ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        // Still the same file under that name: then nobody holds it.
        struct stat named;
        if (::fstatat(dirFd, name, &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_ino == st.st_ino &&
            named.st_dev == st.st_dev)
            ::unlinkat(dirFd, name, 0);
    }
    ::close(fd);
}

} // namespace

void holdTemporary(int fd) {
    [[maybe_unused]] const int held = ::flock(fd, LOCK_EX | LOCK_NB);
}

void removeStaleTemporariesNow(const QByteArray &folder) {
    const int dirFd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0)
        return;
    DIR *dir = ::fdopendir(dirFd);
    if (!dir) {
        ::close(dirFd);
        return;
    }
    // The stream owns dirFd from here on, so closedir closes it as well.
    while (const dirent *entry = ::readdir(dir)) {
        if (isOurTemporaryName(entry->d_name))
            removeIfStale(dirFd, entry->d_name);
    }
    ::closedir(dir);
}

void removeStaleTemporaries(const QByteArray &folder) {
    static std::mutex mutex;
    static QHash<QByteArray, QElapsedTimer> looked;
    {
        // The time is noted before the scan, which runs outside the mutex: another thread writing
        // to this folder skips it without waiting.
        std::lock_guard<std::mutex> guard(mutex);
        auto it = looked.find(folder);
        if (it != looked.end() && it->elapsed() < kRescanMs)
            return;
        QElapsedTimer timer;
        timer.start();
        looked.insert(folder, timer);
    }
    removeStaleTemporariesNow(folder);
}

} // namespace editing
