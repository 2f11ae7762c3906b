#pragma once
// Folders that hold copies of the user's pages, or files that name them: only
// the user may enter them. Each folder made on the way is 0700; a folder of
// ours found wider is narrowed. (The files in them are written 0600: see
// FileAccess::Private in text_file.h.) No GUI: usable from any thread.
#include <QString>

namespace editing {

// Makes path and every missing folder above it, each 0700; true when path is
// a folder afterwards.
bool makePrivateFolders(const QString &path);

enum class FolderUse {
    Ready,     // a folder, ours to use (narrowed to 0700 where we own it)
    Link,      // a symbolic link stands in its place: not followed
    NotFolder, // something else stands in its place
    Failed,    // it could not be made
};

// The folder at path for files of ours: made 0700 when missing, narrowed to
// 0700 when others may enter it. Whatever stands in its place that is not a
// folder is refused and left as it is.
FolderUse preparePrivateFolder(const QString &path);

} // namespace editing
