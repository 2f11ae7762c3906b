#pragma once
// Reading and writing the bytes of a file: a read refuses what names no
// file exactly or is too large, a write replaces the file atomically and
// keeps what the user has (permissions, links, the old bytes until done).
#include "editing/disk/disk_state.h"
#include <QByteArray>
#include <QString>

namespace editing {

struct ReadResult {
    bool ok = false;
    QByteArray bytes;
    QString error;
    DiskState disk;        // the file as read
    bool tooLarge = false; // refused for its size, before any of it was read
    explicit operator bool() const { return ok; }
};

struct WriteResult {
    bool ok = false;
    QString error;  // the reason, for the message the caller shows
    DiskState disk; // the file as written, when ok
    // Not written because another program changed the file: a question, not a failure.
    bool changedElsewhere = false;
    explicit operator bool() const { return ok; }
};

// Files larger than this are refused rather than read into memory.
constexpr qint64 kMaxFileSize = qint64(512) * 1024 * 1024;

// A path is given as text; one whose text names no file exactly (it does
// not survive the round trip through the system's encoding of file names) is
// refused, never taken for another file. So by every read and write here.
ReadResult readFileBytes(const QString &path);

// For the program's own files (its state, read at start as outside input): a
// symbolic link is not followed, and a file over limit bytes is refused before
// any of it is read.
ReadResult readOwnFileBytes(const QString &path, qint64 limit);

// Flushed: the bytes are on the disk when the write returns (every save).
// Cached: left to the system to write back; the replace is still atomic. For
// the writes that follow every keystroke, where waiting on the disk each
// time would make typing lag and the next explicit save flushes anyway.
enum class Durability { Flushed, Cached };

// KeepMode: an existing file keeps its permissions, a new one gets the usual
// mode (0666 less the umask). Private: the file is the user's alone (0600),
// whatever it was before: for copies of pages and lists of them.
enum class FileAccess { KeepMode, Private };

// Replaces the file atomically (temporary file beside it, then rename),
// following a symbolic link to its target and keeping the permissions.
// A file that is not writable is refused; a failure leaves the old file as it was.
// Where a rename would lose something (several hard links, a folder we may not
// create files in) the file is written in place: the new bytes first, then the
// size, with the old bytes kept in the state folder until that is done
// (inPlaceBackups), so that a process killed meanwhile loses nothing.
// Our own temporary files that no running write holds any more are removed
// from the folder on the way.
WriteResult writeFileBytes(const QString &path, const QByteArray &bytes,
                           Durability durability = Durability::Flushed,
                           FileAccess access = FileAccess::KeepMode);

} // namespace editing
