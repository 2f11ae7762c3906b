#pragma once
// A file read and decoded as Open reads it, in one call, for the tests of
// the readers.
#include "editing/disk/file_io.h"
#include "editing/files/text_codec.h"

namespace editing {

struct TextFileRead {
    bool ok = false;
    DecodedText content;
    QString error;
};

inline TextFileRead readTextFile(const QString &path) {
    TextFileRead r;
    ReadResult read = readFileBytes(path);
    if (!read.ok) {
        r.error = read.error;
        return r;
    }
    r.content = decodeText(read.bytes);
    r.ok = true;
    return r;
}

} // namespace editing
