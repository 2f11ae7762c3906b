#pragma once
// Marks of matching pairs in the text control (a tag and its partner, a
// bracket and its partner) and of a lone one that has none: display only,
// drawn over the text like the selection, never part of the text.
#include <QList>
#include <utility>

namespace editing {

class RichTextBox;

using TextRange = std::pair<int, int>; // text positions: start, end

class MatchMarks {
public:
    explicit MatchMarks(RichTextBox &box) : m_box(box) {}

    void show(const QList<TextRange> &matched, const QList<TextRange> &unmatched);
    void clear() { show({}, {}); }
    const QList<TextRange> &matched() const { return m_matched; }
    const QList<TextRange> &unmatched() const { return m_unmatched; }

private:
    RichTextBox &m_box;
    QList<TextRange> m_matched;
    QList<TextRange> m_unmatched;
};

} // namespace editing
