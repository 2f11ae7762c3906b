#pragma once
// What one change of a text touched, in positions of the text: enough for
// whoever keeps something made from the text (its bytes) to follow it.
#include <QtGlobal>

#include <algorithm>

namespace editing {

// Characters [position, position + removed) of the old text became
// [position, position + added) of the new one. The line ends outside that
// range are those they were, unless lineEndsReplaced.
struct TextChange {
    qsizetype position = 0;
    qsizetype removed = 0;
    qsizetype added = 0;
    bool lineEndsReplaced = false;

    // The whole text replaced.
    static TextChange whole(qsizetype removed, qsizetype added) {
        return {0, removed, added, true};
    }

    // This change, then `later` on the text it gave: one change covering both.
    TextChange then(const TextChange &later) const {
        const qsizetype from = std::min(position, later.position);
        const qsizetype to = std::max(position + added, later.position + later.removed);
        return {from, to - added + removed - from, to + later.added - later.removed - from,
                lineEndsReplaced || later.lineEndsReplaced};
    }
};

} // namespace editing
