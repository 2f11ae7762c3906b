/*
 * Colours source lines by handing a tokenizer state down from block to block. prepare() is the way
 * in: it gets the state the first line starts in from stateBefore(), then runs refresh() down the
 * screenful, feeding each returned end state into the next block. The states sit in a LineCache
 * kept as the block's user data. An edit only marks blocks dirty and notes a break in the chain;
 * tokenizing waits until a later call needs those lines. endIsTrusted() weighs the dirty flag, the
 * text epoch and the breaks to decide which cached ends can be built on.
 */
#include "editing/view/syntax_painter.h"

#include "editing/text/piece_document.h"
#include "editing/text/rich_text_box.h"
#include <QFontMetricsF>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

namespace editing {

namespace {

// How far a line without a known state looks back before it guesses.
constexpr int kLookBackLines = 300;
// Second limit, for long lines: with blocks of 200 characters the look back stops at the 164th
// (32800 characters), well before 300 lines.
constexpr int kLookBackChars = 32 * 1024;
// How far the guess searches for an open script, style or comment.
constexpr int kGuessChars = 128 * 1024;
// An edit over more lines than this forgets every cached state at once.
constexpr int kMarkedLinesAtMost = 64;
// How many recent breaks of the chain of states are remembered.
constexpr int kBreaksKept = 64;

} // namespace

bool continuesLine(const QTextBlock &block) {
    return isPieceBreak(block);
}

namespace {

// Relative luminance, from 0 for black to 1 for white: each sRGB channel is made linear before the
// weighted sum, whose weights add up to 1.
double luminance(const QColor &c) {
    auto channel = [](double v) {
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

// The order of the two colours does not matter. Equal colours give 1, black and white give (1 +
// 0.05) / (0 + 0.05) = 21.
double contrast(const QColor &a, const QColor &b) {
    const double la = luminance(a), lb = luminance(b);
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

// A kind without a set() call keeps an invalid QColor, which worstContrast() and prepare() pass
// over.
SyntaxColors palette(bool forDark) {
    SyntaxColors c;
    auto set = [&](TokenKind kind, const char *light, const char *onDark) {
        c.byKind[size_t(kind)] = QColor(QLatin1String(forDark ? onDark : light));
    };
    set(TokenKind::Tag, "#1a4fb0", "#7cb7ff");
    set(TokenKind::Attribute, "#8a4100", "#ffb070");
    set(TokenKind::Value, "#0b7a2e", "#8be59d");
    set(TokenKind::Comment, "#6b7178", "#a0a8b0");
    set(TokenKind::Entity, "#9a1f8c", "#f59ad2");
    set(TokenKind::Doctype, "#6a3fb8", "#c0a0f5");
    set(TokenKind::Selector, "#1a4fb0", "#7cb7ff");
    set(TokenKind::Property, "#8a4100", "#ffb070");
    set(TokenKind::Keyword, "#a3145a", "#ff8aa8");
    set(TokenKind::String, "#0b7a2e", "#a5d6ff");
    set(TokenKind::Number, "#a35200", "#ffd866");
    return c;
}

double worstContrast(const SyntaxColors &colors, const QColor &back) {
    // 21 is the highest ratio contrast() can give, so the least readable colour alone sets the
    // result.
    double worst = 21;
    for (const QColor &c : colors.byKind) {
        if (c.isValid())
            worst = qMin(worst, contrast(c, back));
    }
    return worst;
}

} // namespace

// Dark colours on a light back, light ones on a dark back: whichever set
// stands out more from this back colour.
SyntaxColors SyntaxColors::forBackground(const QColor &back) {
    const SyntaxColors onLight = palette(false);
    const SyntaxColors onDark = palette(true);
    return worstContrast(onDark, back) > worstContrast(onLight, back) ? onDark : onLight;
}

struct SyntaxPainter::LineCache : QTextBlockUserData {
    // -1 cannot be a packed state, so it stands for a line not tokenized yet; refresh() reports no
    // break for such a line.
    int start = -1; // packed states
    int end = -1;
    quint32 textEpoch = 0;
    quint32 chainEpoch = 0;
    quint32 colors = 0; // the colour generation its layout carries
    bool dirty = true;
};

SyntaxPainter::SyntaxPainter(RichTextBox &box, SyntaxLanguage language)
    : QObject(&box), m_box(box), m_language(language) {
    connect(box.document(), &QTextDocument::contentsChange, this, &SyntaxPainter::onContentsChange);
}

SyntaxPainter::~SyntaxPainter() = default;

void SyntaxPainter::setEnabled(bool on) {
    if (on == m_enabled)
        return;
    m_enabled = on;
    // Makes the colours of all layouts count as stale, so the next prepare() applies or removes
    // them; the cached states stay valid.
    ++m_colorGeneration;
    m_box.viewport()->update();
}

SyntaxPainter::LineCache *SyntaxPainter::cacheOf(const QTextBlock &block, bool create) {
    // The cast holds only while the blocks of this document carry no user data of another type.
    auto *cache = static_cast<LineCache *>(block.userData());
    if (!cache && create) {
        cache = new LineCache;
        // The copy is another handle to the same block, needed because setUserData() is not const.
        // The block takes ownership of the cache.
        QTextBlock(block).setUserData(cache);
    }
    return cache;
}

void SyntaxPainter::endsMayChangeFrom(int position) {
    // Raising the epoch first keeps m_breaks in ascending order of epoch and dates this break
    // after the caches written so far.
    m_breaks.append({++m_chainEpoch, position});
    if (m_breaks.size() > kBreaksKept) {
        // The two oldest become one that holds for both: it may untrust a
        // line that was still right, never trust a wrong one.
        m_breaks[1].position = qMin(m_breaks[0].position, m_breaks[1].position);
        // The merged break keeps the later epoch and the upper position: epoch 5 at 40 and epoch 6
        // at 100 become epoch 6 at 40, so a line at 60 cached in epoch 5 is checked once more.
        m_breaks.removeFirst();
    }
}

bool SyntaxPainter::endIsTrusted(const QTextBlock &block, const LineCache &cache) const {
    if (cache.dirty || cache.textEpoch != m_textEpoch)
        return false;
    if (cache.chainEpoch == m_chainEpoch)
        return true;
    for (const Break &b : m_breaks) {
        // Only a break younger than the cache and not below the line counts. For lines cached in
        // epoch 7, a break of epoch 8 at 500 leaves the one at 300 trusted and refuses the one at
        // 500.
        if (b.epoch > cache.chainEpoch && b.position <= block.position())
            return false;
    }
    return true;
}

void SyntaxPainter::onContentsChange(int position, int removed, int added) {
    // The remembered breaks below the change move with the text.
    for (Break &b : m_breaks) {
        // A break inside removed text stops at the edit: with 50 characters removed and 10 added
        // at 100, a break at 200 goes to 160, one at 120 to 100 instead of 80.
        if (b.position > position)
            b.position = qMax(position, b.position + added - removed);
    }
    // The block holding position may begin before it, where this break does not reach; the loop
    // below marks that block dirty.
    endsMayChangeFrom(position);
    QTextDocument *doc = m_box.document();
    QTextBlock block = doc->findBlock(position);
    // May be invalid when the change reaches the end of the text; the loop then stops after the
    // last block.
    const QTextBlock last = doc->findBlock(position + added);
    for (int marked = 0; block.isValid(); block = block.next()) {
        if (++marked > kMarkedLinesAtMost) {
            // At the 65th block marking stops: a new text epoch makes all caches unknown, which
            // leaves the older breaks nothing to tell.
            ++m_textEpoch;
            ++m_chainEpoch;
            m_breaks.clear();
            return;
        }
        if (LineCache *cache = cacheOf(block, false))
            cache->dirty = true;
        if (block == last)
            break;
    }
}

SyntaxState SyntaxPainter::refresh(const QTextBlock &block, SyntaxState start, bool withColors) {
    LineCache *cache = cacheOf(block, true);
    const bool known = !cache->dirty && cache->textEpoch == m_textEpoch;
    if (known && cache->start == start.pack() &&
        (!withColors || cache->colors == m_colorGeneration)) {
        // The caller has just worked out this start, so breaks noted up to now no longer count
        // against the line.
        cache->chainEpoch = m_chainEpoch;
        return SyntaxState::unpack(cache->end);
    }
    SyntaxTokens tokens;
    SyntaxState end = tokenizeLine(block.text(), start, m_language, withColors ? &tokens : nullptr);
    // A block cut from a longer line keeps an open line comment for the piece after it; only a
    // real line end closes it.
    if (!continuesLine(block.next()))
        end = atLineEnd(end);
    // The lines after this one were coloured from another end: none of them
    // may be trusted without checking the line before.
    if (cache->end >= 0 && cache->end != end.pack())
        endsMayChangeFrom(block.position() + block.length());
    // The layout still shows the old tokens. 0 is below the first generation, so even if only
    // states are wanted now, the next prepare() recolours the line.
    if (!known || cache->start != start.pack())
        cache->colors = 0;
    cache->start = start.pack();
    cache->end = end.pack();
    cache->dirty = false;
    cache->textEpoch = m_textEpoch;
    cache->chainEpoch = m_chainEpoch;
    if (withColors) {
        applyColors(block, tokens);
        cache->colors = m_colorGeneration;
    }
    return end;
}

void SyntaxPainter::applyColors(const QTextBlock &block, const SyntaxTokens &tokens) {
    QList<QTextLayout::FormatRange> ranges;
    ranges.reserve(tokens.size());
    for (const SyntaxToken &t : tokens) {
        if (t.kind != TokenKind::Plain)
            ranges.append({t.start, t.length, m_formats[size_t(t.kind)]});
    }
    // Empty ranges must still be set when the layout has formats, or the colours of the former
    // text would remain.
    if (ranges.isEmpty() && block.layout()->formats().isEmpty())
        return;
    m_box.setDisplayFormats(block, ranges);
}

SyntaxState SyntaxPainter::stateBefore(const QTextBlock &block) {
    QTextBlock previous = block.previous();
    QList<QTextBlock> unknown;
    int chars = 0;
    bool guess = false;
    while (previous.isValid()) {
        const LineCache *cache = cacheOf(previous, false);
        if (cache && endIsTrusted(previous, *cache))
            break;
        unknown.append(previous);
        chars += previous.length();
        // Tested after the append, so unknown.last() exists when the guess needs it.
        if (unknown.size() >= kLookBackLines || chars >= kLookBackChars) {
            guess = true;
            break;
        }
        previous = previous.previous();
    }
    SyntaxState state;
    if (guess)
        state = guessStateBefore(unknown.last());
    else if (previous.isValid())
        state = SyntaxState::unpack(cacheOf(previous, false)->end);
    else
        state = initialSyntaxState(m_language);
    for (auto it = unknown.crbegin(); it != unknown.crend(); ++it)
        state = refresh(*it, state, false);
    return state;
}

// Far from every known state: the nearest opening or closing script, style
// or comment above decides; inside a tag or a comment of the script the
// following lines put it right.
SyntaxState SyntaxPainter::guessStateBefore(const QTextBlock &block) const {
    struct Marker {
        const char *text;
        int category; // 0 script, 1 style, 2 comment
        bool opens;
    };
    static const Marker kMarkers[] = {{"<script", 0, true}, {"</script", 0, false},
                                      {"<style", 1, true},  {"</style", 1, false},
                                      {"<!--", 2, true},    {"-->", 2, false}};
    int nearest[3] = {-1, -1, -1}; // position of the deciding marker
    bool opens[3] = {false, false, false};
    int chars = 0;
    for (QTextBlock b = block.previous(); b.isValid() && chars < kGuessChars; b = b.previous()) {
        const QString text = b.text();
        chars += int(text.size()) + 1;
        for (const Marker &m : kMarkers) {
            // A marker from a lower block outranks those in this one. Within one block the later
            // decides: a script opened at 1000 and closed at 1009 counts as closed.
            if (nearest[m.category] >= 0 && nearest[m.category] > b.position() + text.size())
                continue;
            const qsizetype at = text.lastIndexOf(QLatin1String(m.text), -1, Qt::CaseInsensitive);
            const int where = at < 0 ? -1 : b.position() + int(at);
            if (where > nearest[m.category]) {
                nearest[m.category] = where;
                opens[m.category] = m.opens;
            }
        }
        if (nearest[0] >= 0 && nearest[1] >= 0 && nearest[2] >= 0)
            break;
    }
    SyntaxState state = initialSyntaxState(m_language);
    // If both seem open, the nearer opener wins: script at 500 and style at 900 give a style. An
    // open comment counts only when neither is open.
    const bool inScript = opens[0] && (!opens[1] || nearest[0] > nearest[1]);
    const bool inStyle = opens[1] && !inScript;
    if (inScript)
        state.mode = SyntaxState::Script;
    else if (inStyle)
        state.mode = SyntaxState::Style;
    else if (opens[2] && m_language == SyntaxLanguage::Html)
        state.mode = SyntaxState::HtmlComment;
    return state;
}

void SyntaxPainter::prepare(const QTextBlock &first, int height) {
    if (!first.isValid())
        return;
    const QColor back = m_box.palette().color(QPalette::Base);
    // m_back starts as an invalid colour, so the first call fills the formats too.
    if (back != m_back) {
        m_back = back;
        const SyntaxColors colors = SyntaxColors::forBackground(back);
        for (size_t k = 0; k < m_formats.size(); ++k) {
            m_formats[k] = QTextCharFormat();
            if (colors.byKind[k].isValid())
                m_formats[k].setForeground(colors.byKind[k]);
        }
        ++m_colorGeneration;
    }
    // Lines are at least as high as the text's font: count from that.
    QTextCharFormat format = first.charFormat();
    if (first.begin() != first.end())
        format = first.begin().fragment().charFormat();
    const QFont font = format.font().resolve(m_box.document()->defaultFont());
    const qreal lineHeight = qMax<qreal>(1, QFontMetricsF(font).height());
    // Two more for the rounded-off part and a line cut at the edge: 605 pixels at 20 a line give
    // 30 + 2 = 32. Wrapped or taller lines only make this too many.
    const int lines = int(height / lineHeight) + 2;

    QTextBlock block = first;
    if (!m_enabled) {
        for (int k = 0; k < lines && block.isValid(); ++k, block = block.next()) {
            LineCache *cache = cacheOf(block, false);
            // A block without a cache got no colours from here, so there is nothing to take off.
            // The stamp below keeps later calls from trying again.
            if (cache && cache->colors != m_colorGeneration) {
                if (!block.layout()->formats().isEmpty())
                    m_box.setDisplayFormats(block, {});
                cache->colors = m_colorGeneration;
            }
        }
        return;
    }
    SyntaxState state = stateBefore(first);
    for (int k = 0; k < lines && block.isValid(); ++k, block = block.next())
        state = refresh(block, state, true);
}

} // namespace editing
