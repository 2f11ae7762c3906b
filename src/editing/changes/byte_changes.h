#pragma once
// How the bytes of a file change from one version to the next: what a
// keystroke changed, a few bytes of a page of megabytes.
#include <QByteArray>

namespace editing {

// Bytes [start, start + removed) of the old version are `inserted` in the new one.
struct ByteChange {
    qsizetype start = 0;
    qsizetype removed = 0;
    QByteArray inserted;
    bool operator==(const ByteChange &o) const {
        return start == o.start && removed == o.removed && inserted == o.inserted;
    }
};

// Where two versions differ: their common start and end kept out.
ByteChange byteChange(const QByteArray &before, const QByteArray &after);

} // namespace editing
