#include "editing/disk/private_folders.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace editing {

namespace {

bool isFolder(const QByteArray &path) {
    struct stat st;
    return ::stat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace

bool makePrivateFolders(const QString &path) {
    const QByteArray native = QFile::encodeName(path);
    if (native.isEmpty())
        return false;
    if (isFolder(native))
        return true;
    // Each missing folder from the top down, as mkdir -p would, but 0700.
    for (qsizetype slash = native.indexOf('/', 1); slash != -1;
         slash = native.indexOf('/', slash + 1)) {
        const QByteArray part = native.left(slash);
        if (::mkdir(part.constData(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    return isFolder(native);
}

FolderUse preparePrivateFolder(const QString &path) {
    const QByteArray native = QFile::encodeName(path);
    for (int attempt = 0; attempt < 2; ++attempt) {
        struct stat st;
        if (::lstat(native.constData(), &st) != 0) {
            if (errno != ENOENT)
                return FolderUse::Failed;
            const qsizetype slash = native.lastIndexOf('/');
            if (slash > 0 && !makePrivateFolders(QFile::decodeName(native.left(slash))))
                return FolderUse::Failed;
            if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
                return FolderUse::Failed;
            continue; // made (or made by another copy meanwhile): look again
        }
        if (S_ISLNK(st.st_mode))
            return FolderUse::Link;
        if (!S_ISDIR(st.st_mode))
            return FolderUse::NotFolder;
        if ((st.st_mode & 077) == 0)
            return FolderUse::Ready;
        // Through a descriptor of the folder itself, so that a link put in
        // its place meanwhile is not followed.
        const int fd = ::open(native.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            return errno == ELOOP ? FolderUse::Link : FolderUse::Failed;
        // Another user's folder stays as it is; our files in it are 0600 all the same.
        if (::fstat(fd, &st) == 0 && st.st_uid == ::geteuid()) {
            [[maybe_unused]] const int narrowed = ::fchmod(fd, 0700);
        }
        ::close(fd);
        return FolderUse::Ready;
    }
    return FolderUse::Failed;
}

} // namespace editing
