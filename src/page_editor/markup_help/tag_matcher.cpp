#include "page_editor/markup_help/tag_matcher.h"

#include "editing/text/rich_text_box.h"
#include "editing/view/syntax_painter.h"
#include <QTextDocument>
#include <vector>

namespace page_editor {

namespace {

using editing::SyntaxState;

// How far the tag under the caret is looked for around it.
constexpr int kTagReach = 64 * 1024;
// The backward walk reads the text just before a tag in a few runs of about
// this many characters, each from the start of a line whose syntax state is
// known; the rest from the top of the text.
constexpr int kWalkChunk = 64 * 1024;
constexpr int kNearChunks = 2;

bool startsInsideTag(const SyntaxState &state) {
    return state.mode == SyntaxState::InTag || state.mode == SyntaxState::AfterEqual ||
           state.mode == SyntaxState::ValueDq || state.mode == SyntaxState::ValueSq;
}

// A tag that began above the line start and ends at `end`.
std::optional<HtmlTag> tagEndingAt(QStringView text, int lineStart, int end) {
    for (int k = lineStart - 1; k >= qMax(0, lineStart - kTagReach); --k) {
        if (text[k] != u'<')
            continue;
        const std::optional<HtmlTag> tag = readTag(text, k, end);
        if (tag && tag->end == end)
            return tag;
    }
    return std::nullopt;
}

std::optional<HtmlTag> tagAt(QStringView text, int caret, const LineStarts &lineStarts) {
    const auto [lineStart, state] = lineStarts(caret);
    const int limit = int(qMin<qsizetype>(text.size(), qsizetype(caret) + kTagReach));
    HtmlScanner scanner(text, lineStart, state, limit);
    if (startsInsideTag(state) && caret <= scanner.position()) {
        std::optional<HtmlTag> tag = tagEndingAt(text, lineStart, scanner.position());
        if (tag && tag->start <= caret)
            return tag;
    }
    std::optional<HtmlTag> endsAtCaret;
    while (const std::optional<HtmlTag> tag = scanner.next()) {
        if (tag->start > caret)
            break;
        if (tag->end == caret)
            endsAtCaret = tag;
        else if (tag->end > caret)
            return tag;
    }
    return endsAtCaret;
}

bool needsPartner(QStringView text, const HtmlTag &tag) {
    const QStringView name = tag.name(text);
    if (tag.closing)
        return true;
    return !isVoidElement(name) && !tag.selfClosing && !hasOptionalEndTag(name);
}

std::optional<HtmlTag> walkForward(QStringView text, const HtmlTag &from) {
    const QStringView name = from.name(text);
    HtmlScanner scanner(text, from.start);
    scanner.next(); // the tag itself: the scanner then knows its content
    const bool optionalEnd = hasOptionalEndTag(name);
    int depth = 0;
    while (const std::optional<HtmlTag> tag = scanner.next()) {
        if (!sameName(tag->name(text), name))
            continue;
        if (tag->closing) {
            if (depth == 0)
                return tag;
            --depth;
        } else if (!tag->selfClosing) {
            if (optionalEnd && depth == 0)
                return std::nullopt; // the parser ends this one here
            ++depth;
        }
    }
    return std::nullopt;
}

std::optional<HtmlTag> walkBackward(QStringView text, const HtmlTag &from,
                                    const LineStarts &lineStarts) {
    const QStringView name = from.name(text);
    if (isVoidElement(name))
        return std::nullopt; // </br> closes nothing
    int depth = 0;
    std::vector<HtmlTag> run;
    // The tags of [start, end) of that name, the last first: is one the partner?
    const auto inRun = [&](HtmlScanner &scanner) -> std::optional<HtmlTag> {
        run.clear();
        while (const std::optional<HtmlTag> tag = scanner.next()) {
            if (sameName(tag->name(text), name) && !tag->selfClosing)
                run.push_back(*tag);
        }
        for (auto it = run.rbegin(); it != run.rend(); ++it) {
            if (it->closing)
                ++depth;
            else if (depth == 0)
                return *it;
            else
                --depth;
        }
        return std::nullopt;
    };
    // Near the tag, from the start of a line whose state the colours know;
    // farther up, from the top of the text, where the state is known for sure.
    int end = from.start;
    for (int k = 0; k < kNearChunks && end > 0; ++k) {
        const auto [start, state] = lineStarts(qMax(0, end - kWalkChunk));
        HtmlScanner scanner(text, start, state, end);
        if (const std::optional<HtmlTag> partner = inRun(scanner))
            return partner;
        end = qMin(start, end - 1);
    }
    if (end <= 0)
        return std::nullopt;
    HtmlScanner scanner(text, 0, end);
    return inRun(scanner);
}

} // namespace

std::optional<TagMatch> matchTag(QStringView text, int caret, const LineStarts &lineStarts) {
    const std::optional<HtmlTag> tag = tagAt(text, caret, lineStarts);
    if (!tag)
        return std::nullopt;
    TagMatch match{*tag, std::nullopt, needsPartner(text, *tag)};
    const QStringView name = tag->name(text);
    if (tag->closing)
        match.partner = walkBackward(text, *tag, lineStarts);
    else if (!isVoidElement(name) && !tag->selfClosing)
        match.partner = walkForward(text, *tag);
    return match;
}

TagMatcher::TagMatcher(editing::RichTextBox &box, editing::SyntaxPainter &painter)
    : QObject(&box), m_box(box), m_painter(painter), m_marks(box) {
    // Once for the moves and changes of one command or keystroke.
    m_soon.setSingleShot(true);
    m_soon.setInterval(0);
    connect(&m_soon, &QTimer::timeout, this, &TagMatcher::refresh);
    connect(&box, &QPlainTextEdit::cursorPositionChanged, &m_soon, qOverload<>(&QTimer::start));
    connect(&box, &editing::RichTextBox::Change, &m_soon, qOverload<>(&QTimer::start));
}

std::optional<TagMatch> TagMatcher::current() const {
    const QString text = m_box.Text();
    const LineStarts lineStarts = [this](int position) {
        const QTextBlock block = m_box.document()->findBlock(m_box.documentPosition(position));
        return std::make_pair(m_box.textPosition(block.position()), m_painter.stateBefore(block));
    };
    if (m_box.SelLength() != 0)
        return std::nullopt;
    return matchTag(text, m_box.SelStart(), lineStarts);
}

void TagMatcher::refresh() {
    m_soon.stop();
    const std::optional<TagMatch> match = current();
    if (!match)
        return m_marks.clear();
    const editing::TextRange tag{match->tag.start, match->tag.end};
    // A name being typed is no unmatched tag yet.
    const int caret = m_box.SelStart();
    const bool inName = !match->tag.closing && caret >= match->tag.nameStart &&
                        caret <= match->tag.nameStart + match->tag.nameLength;
    if (match->partner)
        m_marks.show({tag, {match->partner->start, match->partner->end}}, {});
    else if (match->needsPartner && !inName)
        m_marks.show({}, {tag});
    else
        m_marks.clear();
}

bool TagMatcher::goToPartner() {
    const std::optional<TagMatch> match = current();
    if (!match || !match->partner)
        return false;
    m_box.setSelStart(match->partner->start);
    return true;
}

} // namespace page_editor
