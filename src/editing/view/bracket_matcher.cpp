/*
 * Finds the bracket at the caret and its partner by walking the document block by block, then
 * passes the result to m_marks to be drawn. Caret moves and text changes start a zero-length timer
 * whose timeout runs refresh(), which asks current() for a match; current() keeps nothing between
 * calls. The walk reads blocks by offset but reports text positions, so blockStart must stay in
 * step with the block being read. The painter supplies the language and the syntax state a block
 * starts in.
 */
#include "editing/view/bracket_matcher.h"

#include "editing/text/rich_text_box.h"
#include "editing/view/syntax_painter.h"
#include <QTextDocument>
#include <cstring>

namespace editing {

namespace {

constexpr char kOpening[] = "([{";
constexpr char kClosing[] = ")]}";

// strchr also finds the terminating zero, so a null character would give index 3; the test of *at
// turns that into -1. Characters from 0x80 up are ruled out before the narrowing to char.
int openingIndex(QChar c) {
    const char *at = c.unicode() < 0x80 ? strchr(kOpening, char(c.unicode())) : nullptr;
    return at && *at ? int(at - kOpening) : -1;
}
int closingIndex(QChar c) {
    const char *at = c.unicode() < 0x80 ? strchr(kClosing, char(c.unicode())) : nullptr;
    return at && *at ? int(at - kClosing) : -1;
}

// One line (or piece) of the document with what of it is code.
struct CodeLine {
    QString text;
    QList<bool> inert; // in a string or a comment
    SyntaxState end;
};

CodeLine readLine(const QTextBlock &block, SyntaxState start, SyntaxLanguage language) {
    CodeLine line{block.text(), {}, {}};
    SyntaxTokens tokens;
    line.end = tokenizeLine(line.text, start, language, &tokens);
    // The end-of-line rule applies only where the logical line really ends. Between two pieces of
    // one long line the state passes on unchanged, so a string cut by the split stays a string.
    if (!continuesLine(block.next()))
        line.end = atLineEnd(line.end);
    line.inert.fill(false, line.text.size());
    for (const SyntaxToken &t : tokens) {
        if (t.kind == TokenKind::String || t.kind == TokenKind::Comment ||
            t.kind == TokenKind::Value)
            for (int k = t.start; k < t.start + t.length && k < line.inert.size(); ++k)
                line.inert[k] = true;
    }
    return line;
}

} // namespace

BracketMatcher::BracketMatcher(RichTextBox &box, SyntaxPainter &painter)
    : QObject(&box), m_box(box), m_painter(painter), m_marks(box) {
    m_soon.setSingleShot(true);
    // Interval 0 waits for the event loop, so an edit that reports both a caret move and a change
    // leads to one refresh.
    m_soon.setInterval(0);
    connect(&m_soon, &QTimer::timeout, this, &BracketMatcher::refresh);
    connect(&box, &QPlainTextEdit::cursorPositionChanged, &m_soon, qOverload<>(&QTimer::start));
    connect(&box, &RichTextBox::Change, &m_soon, qOverload<>(&QTimer::start));
}

std::optional<BracketMatch> BracketMatcher::current() const {
    if (m_box.SelLength() != 0)
        return std::nullopt;
    const QString text = m_box.Text();
    const int caret = m_box.SelStart();
    const SyntaxLanguage language = m_painter.language();
    // With the caret between "(" and ")" the ")" is taken. An inert bracket after the caret lets
    // the one before it have its turn, but a live one without a partner ends the search.
    for (const int at : {caret, caret - 1}) {
        if (at < 0 || at >= text.size())
            continue;
        const int open = openingIndex(text[at]);
        const int close = closingIndex(text[at]);
        if (open < 0 && close < 0)
            continue;
        QTextBlock block = m_box.document()->findBlock(m_box.documentPosition(at));
        int blockStart = m_box.textPosition(block.position());
        CodeLine line = readLine(block, m_painter.stateBefore(block), language);
        if (line.inert.value(at - blockStart))
            continue;
        BracketMatch match{at, std::nullopt};
        const QChar self = text[at];
        const QChar partner = QLatin1Char(open >= 0 ? kClosing[open] : kOpening[close]);
        int depth = 0;
        // One character of code on the walk: the partner when it ends it.
        const auto ends = [&](int k) {
            if (line.inert[k])
                return false;
            // Only this kind of bracket is counted. In "(a(b)c)" from 0, the "(" at 2 makes depth
            // 1, the ")" at 4 brings it back to 0, and the ")" at 6 is the partner.
            if (line.text[k] == self)
                ++depth;
            else if (line.text[k] == partner && depth-- == 0)
                return true;
            return false;
        };
        if (open >= 0) {
            int k = at - blockStart + 1;
            while (block.isValid()) {
                for (; k < line.text.size(); ++k) {
                    if (ends(k))
                        return BracketMatch{at, blockStart + k};
                }
                const bool piece = continuesLine(block.next());
                // A line break takes one text position, a split between pieces none: a
                // 10-character block at 20 is followed by one at 31, or at 30 if that is a piece.
                blockStart += int(line.text.size()) + (piece ? 0 : 1);
                const SyntaxState next = line.end;
                block = block.next();
                if (block.isValid())
                    line = readLine(block, next, language);
                k = 0;
            }
        } else {
            int k = at - blockStart - 1;
            while (block.isValid()) {
                for (; k >= 0; --k) {
                    if (ends(k))
                        return BracketMatch{at, blockStart + k};
                }
                // Asked before stepping back, since it is the later block that tells whether a
                // break lies between the two. Going backwards there is no end state to carry over,
                // so the painter gives each start state.
                const bool piece = continuesLine(block);
                block = block.previous();
                if (!block.isValid())
                    break;
                line = readLine(block, m_painter.stateBefore(block), language);
                blockStart -= int(line.text.size()) + (piece ? 0 : 1);
                k = int(line.text.size()) - 1;
            }
        }
        return match;
    }
    return std::nullopt;
}

void BracketMatcher::refresh() {
    // A direct call also cancels a pending run, which would only repeat the work.
    m_soon.stop();
    const std::optional<BracketMatch> match = current();
    if (!match)
        return m_marks.clear();
    if (match->partner)
        m_marks.show({{match->at, match->at + 1}, {*match->partner, *match->partner + 1}}, {});
    else
        m_marks.show({}, {{match->at, match->at + 1}});
}

} // namespace editing
