#pragma once
// Text files on disk: the encoding and line-end style are detected on reading
// and kept on writing, so a file opened and saved unchanged keeps its bytes.
#include "editing/disk_state.h"
#include "editing/line_ends.h"
#include <QByteArray>
#include <QString>

namespace editing {

enum class LineEnd { CrLf, Lf, Cr };

struct TextEncoding {
    QByteArray name =
        "UTF-8"; // iconv name: "UTF-8", "CP932", "EUC-JP", "ISO-2022-JP", "UTF-16LE", ...
    bool bom = false;
    LineEnd lineEnd = LineEnd::CrLf; // the main style, which new lines take
    LineEnds lineEnds;               // the lines read with another end
    bool operator==(const TextEncoding &o) const {
        return name == o.name && bom == o.bom && lineEnd == o.lineEnd && lineEnds == o.lineEnds;
    }
};

// Text with every line break as one '\n', and the encoding it was read in.
struct DecodedText {
    QString text;
    TextEncoding encoding;
    // The file used more than one line-end style; each line keeps its own
    // (encoding.lineEnds), and the style used most is the main one.
    bool mixedLineEnds = false;
};

// A BOM decides; valid UTF-8 is UTF-8; otherwise the detector picks one.
// Bytes that no encoding explains are read as ISO-8859-1, which keeps them all.
DecodedText decodeText(const QByteArray &bytes);

struct EncodeResult {
    bool ok = false;
    QByteArray bytes;
    QString error; // names the character the encoding cannot hold
};

// Each '\n' becomes its line's end (encoding.lineEnds, else the main style); a character the
// encoding cannot hold fails the whole encoding instead of being dropped or replaced.
EncodeResult encodeText(const QString &text, const TextEncoding &encoding);
// The bytes of text[from, from + length) as they stand in encodeText's bytes
// of the whole text, given the index of the first break in it (the n-th '\n'
// of the whole text): for the encodings in which each character's bytes stand
// alone (encodesInParts). The byte order mark comes with a part at 0.
EncodeResult encodePart(const QString &text, qsizetype from, qsizetype length,
                        const TextEncoding &encoding, qsizetype firstBreak);
// Whether the bytes of a text in this encoding are the bytes of its parts one
// after another (no shift states, no combining of characters across a part).
bool encodesInParts(const QByteArray &encodingName);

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

// decodeText / encodeText over a file.
struct TextFileRead {
    bool ok = false;
    DecodedText content;
    QString error;
};
TextFileRead readTextFile(const QString &path);
WriteResult writeTextFile(const QString &path, const QString &text, const TextEncoding &encoding,
                          Durability durability = Durability::Flushed);

} // namespace editing
