#pragma once
// What Quillbeck's completion list offers: JavaScript's keywords and the
// names the document already holds, for the word being typed in code
// (never in strings or comments).
#include "editing/view/completion_popup.h"
#include "editing/view/syntax_tokenizer.h"
#include <QElapsedTimer>
#include <QStringList>
#include <optional>

namespace editing {
class RichTextBox;
class SyntaxPainter;
} // namespace editing

namespace script_editor {

// The names in text, each once, except the one in [skipFrom, skipTo).
QStringList namesInScript(QStringView text, int skipFrom = -1, int skipTo = -1);

// caret: a text position; lineStart and lineState: its line's (or piece's)
// start and the syntax state there; names: as namesInScript gives them.
std::optional<editing::CompletionRequest> scriptCompletion(QStringView text, int caret,
                                                           int lineStart,
                                                           const editing::SyntaxState &lineState,
                                                           const QStringList &names);

// The source of the list for the box: the names are read again only when
// the text outside the word being typed may have changed.
class ScriptCompletion {
public:
    ScriptCompletion(editing::RichTextBox &box, editing::SyntaxPainter &painter)
        : m_box(box), m_painter(painter) {}
    std::optional<editing::CompletionRequest> at(int caret);

private:
    editing::RichTextBox &m_box;
    editing::SyntaxPainter &m_painter;
    int m_start = -1;
    qsizetype m_outside = -1; // the text's length outside the word, as last asked
    QStringList m_names;
    QElapsedTimer m_read; // since the names were read
};

} // namespace script_editor
