/*
 * Finds the one range in which two byte arrays differ by measuring their common head, then their
 * common tail, and taking what lies between.
 */
#include "editing/changes/byte_changes.h"

#include <algorithm>
#include <cstring>

namespace editing {

ByteChange byteChange(const QByteArray &before, const QByteArray &after) {
    const qsizetype common = std::min(before.size(), after.size());
    const char *a = before.constData();
    const char *b = after.constData();
    // Word-sized steps first: the pages are megabytes and the change a few bytes.
    qsizetype head = 0;
    while (head + 8 <= common && std::memcmp(a + head, b + head, 8) == 0)
        head += 8;
    while (head < common && a[head] == b[head])
        ++head;
    qsizetype tail = 0;
    // The tail must not reach into the head, or bytes would count twice. From "aa" to "aaa" the
    // head is 2 and this limit 0, giving start 2, removed 0, inserted "a".
    const qsizetype tailLimit = common - head;
    while (tail + 8 <= tailLimit &&
           std::memcmp(a + before.size() - tail - 8, b + after.size() - tail - 8, 8) == 0)
        tail += 8;
    while (tail < tailLimit && a[before.size() - tail - 1] == b[after.size() - tail - 1])
        ++tail;
    ByteChange change;
    change.start = head;
    change.removed = before.size() - head - tail;
    change.inserted = after.mid(head, after.size() - head - tail);
    return change;
}

} // namespace editing
