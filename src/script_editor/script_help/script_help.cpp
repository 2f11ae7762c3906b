/*
 * Wires the typing aids of the script box together: a completion popup fed by m_source, a bracket
 * matcher, and the stored switch that turns the popup on and off. The constructor applies the
 * stored state, and the row from completionRow applies later changes.
 */
#include "script_editor/script_help/script_help.h"

#include "editing/commands/editing_menus.h"
#include "editing/view/bracket_matcher.h"
#include "editing/view/completion_popup.h"
#include "script_editor/messages.h"

namespace script_editor {

// The popup's callback and the menu row both capture this, so the object has to stay at one
// address for as long as either can call back.
ScriptHelp::ScriptHelp(editing::RichTextBox &box, editing::SyntaxPainter &painter, QWidget *owner)
    : m_completionOn(QStringLiteral("js.completion"), true, owner), m_source(box, painter),
      m_popup(new editing::CompletionPopup(box, [this](int caret) { return m_source.at(caret); })),
      m_brackets(new editing::BracketMatcher(box, painter)) {
    m_popup->setEnabled(m_completionOn.isOn());
}

editing::CommandRow ScriptHelp::completionRow() {
    return editing::switchRow(m_completionOn, QStringLiteral("SetCompletion"),
                              translated(kCompletionItem),
                              [this](bool on) { m_popup->setEnabled(on); });
}

} // namespace script_editor
