#include "editing/text/piece_document.h"

#include "editing/text/line_pieces.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <utility>

namespace editing {

bool isPieceBreak(const QTextBlock &block) {
    return block.isValid() && block.position() > 0 && block.charFormat().hasProperty(kPieceBreak);
}

QTextCharFormat withoutPieceBreak(QTextCharFormat format) {
    format.clearProperty(kPieceBreak);
    return format;
}

std::vector<int> findPieceBreaks(const QTextDocument *doc, int from, int to) {
    std::vector<int> out;
    QTextBlock block = doc->findBlock(from);
    if (!block.isValid() || from >= to)
        return out;
    // Blocks share few formats: look each format up once, not each block's.
    QList<QTextFormat> formats;
    std::vector<signed char> marked;
    // The separator before each next block, counted on rather than looked up.
    int separator = block.position() + block.length() - 1;
    for (QTextBlock next = block.next(); next.isValid() && separator < to;
         separator += next.length(), next = next.next()) {
        if (separator < from)
            continue;
        const int index = next.charFormatIndex();
        if (index < 0)
            continue;
        if (size_t(index) >= marked.size()) {
            if (formats.size() <= index)
                formats = doc->allFormats();
            marked.resize(size_t(formats.size()), -1);
        }
        signed char &m = marked[size_t(index)];
        if (m < 0)
            m = static_cast<signed char>(index < formats.size() &&
                                         formats.at(index).hasProperty(kPieceBreak));
        if (m)
            out.push_back(separator);
    }
    return out;
}

namespace {

// The blocks touched by [from, to] and the piece on either side of them.
std::pair<QTextBlock, QTextBlock> touchedBlocks(const QTextDocument *doc, int from, int to) {
    QTextBlock first = doc->findBlock(qMax(0, from));
    QTextBlock last = doc->findBlock(qMax(0, to));
    if (!first.isValid())
        first = doc->lastBlock();
    if (!last.isValid())
        last = doc->lastBlock();
    if (isPieceBreak(first))
        first = first.previous();
    if (isPieceBreak(last.next()))
        last = last.next();
    return {first, last};
}

bool uneven(const QTextBlock &block) {
    const int length = block.length() - 1;
    const bool linked = isPieceBreak(block) || isPieceBreak(block.next());
    if (!linked)
        return length > kLongLine;
    return length > 2 * kPieceLength || length < kPieceLength / 2;
}

// Replaces the hidden breaks of [start, end), which holds no line break, by new cuts.
void cutAgain(QTextCursor &c, int start, int end) {
    c.setPosition(start);
    c.setPosition(end, QTextCursor::KeepAnchor);
    QString text = c.selectedText();
    std::vector<int> old;
    if (text.contains(QChar::ParagraphSeparator)) {
        const QString held = std::exchange(text, QString());
        text.reserve(held.size());
        for (const QChar ch : held) {
            if (ch == QChar::ParagraphSeparator)
                old.push_back(int(text.size()));
            else
                text.append(ch);
        }
    }
    const std::vector<int> cuts = pieceCuts(text);
    if (cuts == old)
        return;
    for (int i = int(old.size()) - 1; i >= 0; --i) {
        const int at = start + old[size_t(i)] + i;
        c.setPosition(at);
        c.setPosition(at + 1, QTextCursor::KeepAnchor);
        c.removeSelectedText();
    }
    for (int i = int(cuts.size()) - 1; i >= 0; --i) {
        c.setPosition(start + cuts[size_t(i)]);
        QTextCharFormat format = withoutPieceBreak(c.charFormat());
        format.setProperty(kPieceBreak, true);
        c.insertBlock(c.blockFormat(), format);
    }
}

} // namespace

bool piecesNeedEvening(const QTextDocument *doc, int from, int to) {
    const auto [first, last] = touchedBlocks(doc, from, to);
    for (QTextBlock b = first; b.isValid(); b = b.next()) {
        if (uneven(b))
            return true;
        if (b == last)
            break;
    }
    return false;
}

void evenPieces(QTextDocument *doc, int from, int to) {
    const auto [first, last] = touchedBlocks(doc, from, to);
    // Runs of pieces joined by hidden breaks, as document ranges; cut from the
    // last one back so that the earlier positions stay.
    struct Run {
        int start;
        int end;
        bool uneven;
    };
    std::vector<Run> runs;
    for (QTextBlock b = first; b.isValid(); b = b.next()) {
        const int end = b.position() + b.length() - 1;
        if (!runs.empty() && b != first && isPieceBreak(b)) {
            runs.back().end = end;
            runs.back().uneven = runs.back().uneven || uneven(b);
        } else {
            runs.push_back({b.position(), end, uneven(b)});
        }
        if (b == last)
            break;
    }
    QTextCursor c(doc);
    for (auto it = runs.rbegin(); it != runs.rend(); ++it) {
        if (it->uneven)
            cutAgain(c, it->start, it->end);
    }
}

void cutLongLines(QTextDocument *doc, int start, QStringView text) {
    std::vector<int> longLines;
    for (qsizetype lineStart = 0; lineStart <= text.size();) {
        qsizetype end = text.indexOf(QLatin1Char('\n'), lineStart);
        if (end < 0)
            end = text.size();
        // A line inside the text is whole and gets cut only when too long; the
        // first and the last may join a line of pieces beside them.
        const bool edge = lineStart == 0 || end == text.size();
        if (end - lineStart > (edge ? kPieceLength : kLongLine))
            longLines.push_back(int(lineStart));
        lineStart = end + 1;
    }
    for (auto it = longLines.rbegin(); it != longLines.rend(); ++it)
        evenPieces(doc, start + *it, start + *it);
}

} // namespace editing
