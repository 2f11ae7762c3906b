#include "page_editor/preview/isolation/served_files.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#ifdef __linux__
#include <linux/magic.h>
#endif

namespace page_editor {

namespace {

// The kernel's views of itself: regular files to stat(), but they hold the
// system's state (environment, memory maps, settings), not documents.
bool onKernelFileSystem(const struct statfs &fs) {
#ifdef __linux__
    switch (static_cast<unsigned long>(fs.f_type)) {
    case PROC_SUPER_MAGIC:
    case SYSFS_MAGIC:
    case DEBUGFS_MAGIC:
    case TRACEFS_MAGIC:
    case SECURITYFS_MAGIC:
    case SELINUX_MAGIC:
    case SMACK_MAGIC:
    case CGROUP_SUPER_MAGIC:
    case CGROUP2_SUPER_MAGIC:
    case BPF_FS_MAGIC:
    case PSTOREFS_MAGIC:
    case EFIVARFS_MAGIC:
    case BINFMTFS_MAGIC:
    case DEVPTS_SUPER_MAGIC:
    case 0x62656570: // configfs
    case 0x65735543: // fusectl
        return true;
    default:
        return false;
    }
#else
    Q_UNUSED(fs);
    return false;
#endif
}

} // namespace

QIODevice *openServedFile(const QString &path, QObject *parent) {
    // Non-blocking, so that a named pipe does not wait for a writer; it is refused below.
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return nullptr;
    struct stat st;
    struct statfs fs;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || ::fstatfs(fd, &fs) != 0 ||
        onKernelFileSystem(fs)) {
        ::close(fd);
        return nullptr;
    }
    auto *file = new QFile(parent);
    if (!file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        delete file;
        return nullptr;
    }
    return file;
}

bool isServableFile(const QString &path) {
    const QByteArray native = QFile::encodeName(path);
    struct stat st;
    struct statfs fs;
    return ::stat(native.constData(), &st) == 0 && S_ISREG(st.st_mode) &&
           ::statfs(native.constData(), &fs) == 0 && !onKernelFileSystem(fs);
}

} // namespace page_editor
