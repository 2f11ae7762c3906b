#pragma once
// The bracket beside the caret, ( ) [ ] { }, and its partner, marked in the
// text control (display only). Brackets in strings and comments count for
// nothing: each line is read with the syntax state it starts in.
#include "editing/view/match_marks.h"
#include <QObject>
#include <QTimer>
#include <optional>

namespace editing {

class RichTextBox;
class SyntaxPainter;

struct BracketMatch {
    int at = 0; // text positions
    std::optional<int> partner;
};

class BracketMatcher : public QObject {
    Q_OBJECT
public:
    BracketMatcher(RichTextBox &box, SyntaxPainter &painter);

    // The bracket after the caret, else the one before it.
    std::optional<BracketMatch> current() const;
    void refresh();
    const MatchMarks &marks() const { return m_marks; }

private:
    RichTextBox &m_box;
    SyntaxPainter &m_painter;
    MatchMarks m_marks;
    QTimer m_soon;
};

} // namespace editing
