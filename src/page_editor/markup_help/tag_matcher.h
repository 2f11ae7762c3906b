#pragma once
// The tag under the caret and its partner: a start tag's end tag and an end
// tag's start tag, same name, nesting counted. Found from the line the caret
// is on (its syntax state says whether it starts in a comment, a script or
// a tag) and a walk to the partner; the marks are display only.
#include "editing/view/match_marks.h"
#include "editing/view/syntax_tokenizer.h"
#include "page_editor/html/html_scanner.h"
#include <QObject>
#include <QTimer>
#include <functional>
#include <optional>

namespace editing {
class RichTextBox;
class SyntaxPainter;
} // namespace editing

namespace page_editor {

struct TagMatch {
    HtmlTag tag;
    std::optional<HtmlTag> partner;
    // A void element, or one whose end tag may be left out, lacks nothing.
    bool needsPartner = true;
};

// The start of the line (or piece of a long line) that holds a text
// position, and the syntax state there.
using LineStarts = std::function<std::pair<int, editing::SyntaxState>(int position)>;

// The tag whose '<' … '>' holds the caret (its ends included; a tag that
// starts at the caret comes first), and its partner.
std::optional<TagMatch> matchTag(QStringView text, int caret, const LineStarts &lineStarts);

class TagMatcher : public QObject {
    Q_OBJECT
public:
    TagMatcher(editing::RichTextBox &box, editing::SyntaxPainter &painter);

    std::optional<TagMatch> current() const;
    // Marks the tag at the caret now (else soon after each move or change).
    void refresh();
    // The caret to the partner of the tag at the caret; false when it has none.
    bool goToPartner();
    const editing::MatchMarks &marks() const { return m_marks; }

private:
    editing::RichTextBox &m_box;
    editing::SyntaxPainter &m_painter;
    editing::MatchMarks m_marks;
    QTimer m_soon;
};

} // namespace page_editor
