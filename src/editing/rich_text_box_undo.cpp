// Undo steps of the text control: a command's writes undo together, and
// what is typed after a command is a step of its own.
#include "editing/rich_text_box.h"

#include <QTextDocument>

namespace editing {

RichTextBox::UndoStep::UndoStep(RichTextBox &box) : m_box(box) {
    if (m_box.m_undoStepDepth++ == 0) {
        m_box.m_joinUndo = false;
        m_box.m_undoItemsAtStart = m_box.document()->availableUndoSteps();
    }
}

RichTextBox::UndoStep::~UndoStep() {
    if (--m_box.m_undoStepDepth == 0 && m_box.m_joinUndo)
        m_box.document()->setModified(false);
}

// The first write of an undo step opens it, the later ones join it.
void RichTextBox::beginEdit(QTextCursor &c) {
    if (m_undoStepDepth > 0 && m_joinUndo)
        c.joinPreviousEditBlock();
    else
        c.beginEditBlock();
}

void RichTextBox::endEdit(QTextCursor &c) {
    c.endEditBlock();
    if (m_undoStepDepth == 0)
        document()->setModified(false);
    else if (document()->availableUndoSteps() != m_undoItemsAtStart)
        m_joinUndo = true;
    // Unmodified, the document starts a new undo step with what is typed
    // next, instead of merging it into the command's.
}

} // namespace editing
