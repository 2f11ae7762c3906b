/*
 * Keeps the marked lines as text cursors, which Qt moves with the text, so a mark follows its line
 * without renumbering. setLines turns line numbers into cursors, isMarked and lines read them, and
 * edited, run on each contentsChange, drops those in the touched lines. The cursors stay in
 * ascending order, which the search in isMarked depends on.
 */
#include "page_editor/markup_help/problem_lines.h"

#include "editing/text/rich_text_box.h"
#include "editing/view/syntax_painter.h"
#include <QTextDocument>
#include <algorithm>

namespace page_editor {

namespace {

// The first block of the line the block is a piece of.
QTextBlock lineStart(QTextBlock block) {
    while (block.isValid() && editing::continuesLine(block) && block.previous().isValid())
        block = block.previous();
    return block;
}

} // namespace

ProblemLines::ProblemLines(editing::RichTextBox &box) : QObject(&box), m_box(box) {
    connect(box.document(), &QTextDocument::contentsChange, this, &ProblemLines::edited);
}

void ProblemLines::setLines(QList<int> lines) {
    std::sort(lines.begin(), lines.end());
    // Sorted and without duplicates (3, 1, 3 becomes 1, 3), the lines are found in one pass down
    // the text.
    lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
    m_starts.clear();
    const QString text = m_box.Text();
    int line = 1;
    qsizetype at = 0;
    for (const int wanted : lines) {
        while (line < wanted && at >= 0) {
            at = text.indexOf(u'\n', at);
            if (at >= 0)
                ++at, ++line;
        }
        // The text has fewer lines than wanted; the lines after it are higher still, so they get
        // no mark either.
        if (at < 0)
            break;
        QTextCursor c(m_box.document());
        c.beginEditBlock(); // placed without measuring the line
        c.setPosition(m_box.documentPosition(int(at)));
        c.endEditBlock();
        m_starts.append(c);
    }
    emit changed();
}

bool ProblemLines::isMarked(const QTextBlock &block) const {
    const int position = block.position();
    const auto it = std::lower_bound(m_starts.begin(), m_starts.end(), position,
                                     [](const QTextCursor &c, int p) { return c.position() < p; });
    return it != m_starts.end() && it->position() == position;
}

QList<int> ProblemLines::lines() const {
    QList<int> numbers;
    for (const QTextCursor &c : m_starts)
        numbers << m_box.lineNumberOfBlock(c.block());
    return numbers;
}

// An edited line loses its mark; a removed one too.
void ProblemLines::edited(int position, int removed, int added) {
    if (m_starts.isEmpty())
        return;
    QTextDocument *doc = m_box.document();
    const int from = lineStart(doc->findBlock(position)).position();
    // The change may end inside a long line cut into blocks; the range runs to the last piece of
    // that line.
    QTextBlock last = doc->findBlock(position + qMax(added, 0));
    while (last.next().isValid() && editing::continuesLine(last.next()))
        last = last.next();
    const int to = last.position() + last.length();
    Q_UNUSED(removed);
    const qsizetype before = m_starts.size();
    // The cursors of removed text have already collapsed to position, which lies in the range, so
    // removed lines lose their marks here too. The end is exclusive: a mark at the start of the
    // next line stays.
    m_starts.erase(std::remove_if(m_starts.begin(), m_starts.end(),
                                  [&](const QTextCursor &c) {
                                      return c.position() >= from && c.position() < to;
                                  }),
                   m_starts.end());
    if (m_starts.size() != before)
        emit changed();
}

} // namespace page_editor
