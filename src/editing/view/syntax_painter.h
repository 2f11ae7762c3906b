#pragma once
// The colours of the source, for display only: before the visible lines are
// drawn, each gets its token colours as extra formats of its layout, never as
// formats of the text. The state each line starts in is cached per line and
// carried from the line before; an edit marks its lines, and a line far from
// every known state starts from a short look back, so a jump into a large
// page costs a screenful, not the page.
#include "editing/view/syntax_tokenizer.h"
#include <QColor>
#include <QObject>
#include <QTextBlock>
#include <QTextCharFormat>
#include <array>

namespace editing {

class RichTextBox;

// One colour per token kind, readable on a light or on a dark back colour.
struct SyntaxColors {
    std::array<QColor, 12> byKind;
    static SyntaxColors forBackground(const QColor &back);
};

// Whether the block goes on with the line of the block before it.
bool continuesLine(const QTextBlock &block);

class SyntaxPainter : public QObject {
    Q_OBJECT
public:
    SyntaxPainter(RichTextBox &box, SyntaxLanguage language);
    ~SyntaxPainter() override;

    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool on);
    SyntaxLanguage language() const { return m_language; }

    // Brings the colours of the lines from first on, as many as fill height
    // pixels, up to date.
    void prepare(const QTextBlock &first, int height);

    // The state the block starts in (for tests and the look back).
    SyntaxState stateBefore(const QTextBlock &block);

private:
    struct LineCache;
    LineCache *cacheOf(const QTextBlock &block, bool create);
    SyntaxState refresh(const QTextBlock &block, SyntaxState start, bool withColors);
    SyntaxState guessStateBefore(const QTextBlock &block) const;
    bool endIsTrusted(const QTextBlock &block, const LineCache &cache) const;
    void endsMayChangeFrom(int position);
    void onContentsChange(int position, int removed, int added);
    void applyColors(const QTextBlock &block, const SyntaxTokens &tokens);

    RichTextBox &m_box;
    SyntaxLanguage m_language;
    bool m_enabled = true;
    // Raised when line texts may have changed without being marked, and when a
    // line's end state changed (the lines after it may then be wrong).
    quint32 m_textEpoch = 1;
    quint32 m_chainEpoch = 1;
    // Where the lines' ends may have changed since each recent epoch began:
    // a line above all of them keeps the end it had.
    struct Break {
        quint32 epoch;
        int position;
    };
    QList<Break> m_breaks;
    // Raised when the colours change (on, off, another back colour).
    quint32 m_colorGeneration = 1;
    QColor m_back;
    std::array<QTextCharFormat, 12> m_formats;
};

} // namespace editing
