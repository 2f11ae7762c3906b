/*
 * Keeps the recorded line ends in step with an edit: breaks are counted before and inside the
 * replaced range, and each recorded index is kept, dropped or shifted accordingly.
 */
#include "editing/files/line_ends.h"

#include <algorithm>

namespace editing {

bool LineEnds::replace(QStringView oldText, qsizetype position, qsizetype removed,
                       QStringView added) {
    if (m_exceptions.isEmpty())
        return false; // the usual file: every line ends in the main style
    const QStringView gone = oldText.mid(position, removed);
    const qsizetype goneBreaks = gone.count(u'\n');
    const qsizetype addedBreaks = added.count(u'\n');
    if (goneBreaks == 0 && addedBreaks == 0)
        return false; // no line moved
    const qsizetype first = oldText.first(std::min(position, oldText.size())).count(u'\n');
    // With exceptions at 1 and 4, removing breaks 1 and 2 and adding one gives shift -1: 1 is
    // dropped and 4 becomes 3.
    const qsizetype shift = addedBreaks - goneBreaks;
    QList<Exception> kept;
    kept.reserve(m_exceptions.size());
    for (const Exception &e : std::as_const(m_exceptions)) {
        if (e.breakIndex < first)
            kept.append(e);
        else if (e.breakIndex >= first + goneBreaks)
            kept.append({e.breakIndex + shift, e.kind});
    }
    const bool lost = kept.size() < m_exceptions.size();
    m_exceptions = std::move(kept);
    return lost;
}

} // namespace editing
