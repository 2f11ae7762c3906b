#pragma once
// What the completion list offers in HTML source: element names after '<'
// (and "</"), the element's and the global attributes inside a start tag
// after a blank, an enumerated attribute's values inside its value, and the
// named character references after '&'. Nothing inside comments, scripts
// and styles.
#include "editing/view/completion_popup.h"
#include "editing/view/syntax_tokenizer.h"
#include <QStringView>
#include <optional>

namespace page_editor {

// caret: a text position; lineStart: the start of its line (or of its piece
// of a long line) and lineState the syntax state there.
std::optional<editing::CompletionRequest>
markupCompletion(QStringView text, int caret, int lineStart, const editing::SyntaxState &lineState);

} // namespace page_editor
