#pragma once
// Quillbeck's help while a script is typed: the completion list of
// JavaScript's keywords and the document's names (a check item of its own,
// kept in js.completion), and the bracket matching the one at the caret.
#include "editing/commands/command_table.h"
#include "editing/view/switch_setting.h"
#include "script_editor/script_help/script_completion.h"

namespace editing {
class BracketMatcher;
class CompletionPopup;
class RichTextBox;
class SyntaxPainter;
} // namespace editing

namespace script_editor {

class ScriptHelp {
public:
    // owner: the window of failure messages.
    ScriptHelp(editing::RichTextBox &box, editing::SyntaxPainter &painter, QWidget *owner);

    // The check item for the Customise menu.
    editing::CommandRow completionRow();

    editing::CompletionPopup &completion() { return *m_popup; }
    editing::BracketMatcher &brackets() { return *m_brackets; }

private:
    editing::SwitchSetting m_completionOn;
    ScriptCompletion m_source;
    editing::CompletionPopup *m_popup; // children of the box
    editing::BracketMatcher *m_brackets;
};

} // namespace script_editor
