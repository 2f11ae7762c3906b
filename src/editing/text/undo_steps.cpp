// Undo steps of the text control: a command's writes undo together, and
// what is typed after a command is a step of its own. The document's undo
// gives back characters, not the end each line had in the file: a step that
// takes away ends of lines records them, and its undo and redo put them back.
#include "editing/text/piece_document.h"
#include "editing/text/rich_text_box.h"
#include "editing/text/rich_text.h"

#include <QAbstractUndoItem>
#include <QKeyEvent>
#include <QTextBlock>
#include <QTextDocument>

namespace editing {

// The last item of an undo step: undo runs it first and redo last, so it
// hands over the encoding the whole step started from or ended with. The
// document applies it with the change of text that the same undo or redo makes.
class RichTextBox::LineEndsUndo : public QAbstractUndoItem {
public:
    LineEndsUndo(RichTextBox &box, TextEncoding before, TextEncoding after)
        : m_box(box), m_before(std::move(before)), m_after(std::move(after)) {}
    void undo() override { m_box.m_restoredEncoding = m_before; }
    void redo() override { m_box.m_restoredEncoding = m_after; }

private:
    RichTextBox &m_box; // owns the document, which owns this
    TextEncoding m_before;
    TextEncoding m_after;
};

RichTextBox::UndoStep::UndoStep(RichTextBox &box) : m_box(box) {
    if (m_box.m_undoStepDepth++ == 0) {
        m_box.m_joinUndo = false;
        m_box.m_undoItemsAtStart = m_box.document()->availableUndoSteps();
        m_box.startLineEndsStep();
    }
}

RichTextBox::UndoStep::~UndoStep() {
    if (--m_box.m_undoStepDepth == 0) {
        m_box.recordLineEndsStep();
        if (m_box.m_joinUndo)
            m_box.document()->setModified(false);
    }
}

// The first write of an undo step opens it, the later ones join it.
void RichTextBox::beginEdit(QTextCursor &c) {
    if (m_undoStepDepth > 0 && m_joinUndo) {
        c.joinPreviousEditBlock();
        return;
    }
    if (m_undoStepDepth == 0)
        startLineEndsStep();
    c.beginEditBlock();
}

void RichTextBox::endEdit(QTextCursor &c) {
    c.endEditBlock();
    if (m_undoStepDepth == 0) {
        recordLineEndsStep();
        document()->setModified(false);
    } else if (document()->availableUndoSteps() != m_undoItemsAtStart) {
        m_joinUndo = true;
    }
    // Unmodified, the document starts a new undo step with what is typed
    // next, instead of merging it into the command's.
}

void RichTextBox::startLineEndsStep() {
    m_stepStartEncoding = m_encoding; // shared, not copied
    m_stepLostEnds = false;
    m_stepUndoItems = document()->availableUndoSteps();
}

// Joins the step just closed, so that one undo takes back both.
void RichTextBox::recordLineEndsStep() {
    if (!m_stepLostEnds)
        return;
    m_stepLostEnds = false;
    // A step that left no undo item has nothing to join (and undo nothing to restore).
    if (!document()->isUndoRedoEnabled() || document()->availableUndoSteps() == m_stepUndoItems)
        return;
    QTextCursor c(document());
    c.joinPreviousEditBlock();
    document()->appendUndoItem(new LineEndsUndo(*this, m_stepStartEncoding, m_encoding));
    c.endEditBlock();
}

void RichTextBox::replaceAllText(const QString &text, const TextEncoding &encoding) {
    ChangeScope scope(*this); // Change once the text has its line ends
    UndoStep step(*this);
    replaceAllText(text);
    m_encoding = encoding;
    m_stepLostEnds = true;
}

// An edit of the keyboard, the input method or a drop that may take away
// line breaks: as one edit block of its own, which the ends can join.
void RichTextBox::editKeepingLineEnds(bool mayTakeBreaks, const std::function<void()> &edit) {
    const bool wrap = mayTakeBreaks && !m_encoding.lineEnds.isEmpty() && !isReadOnly() &&
                      m_undoStepDepth == 0 && !m_keepingEnds;
    const bool outer = !m_keepingEnds;
    m_keepingEnds = true;
    if (!wrap) {
        edit();
        m_keepingEnds = !outer;
        return;
    }
    startLineEndsStep();
    QTextCursor c = textCursor(); // where undo puts the caret back
    c.beginEditBlock();
    edit();
    c.endEditBlock();
    m_keepingEnds = false;
    evenTouchedPieces(); // the block's change came only now
    recordLineEndsStep();
    ensureCursorVisible();
}

// Over a selection, or a line break beside the caret. Undo and redo take
// nothing away that they do not give back.
bool RichTextBox::keyMayTakeBreaks(const QKeyEvent *event) const {
    if (event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo))
        return false;
    const QTextCursor c = textCursor();
    if (c.hasSelection())
        return true;
    if (event->matches(QKeySequence::DeleteStartOfWord) ||
        event->matches(QKeySequence::DeleteEndOfWord) ||
        event->matches(QKeySequence::DeleteCompleteLine))
        return true;
    const bool backward =
        event->key() == Qt::Key_Backspace && !(event->modifiers() & ~Qt::ShiftModifier);
    if (backward)
        return c.atBlockStart() && c.position() > 0 && !isPieceBreak(c.block());
    if (event->matches(QKeySequence::Delete))
        return c.atBlockEnd() && c.block().next().isValid() && !isPieceBreak(c.block().next());
    return false;
}

} // namespace editing
