// Undo steps of the text control (undo_steps.h).
#include "editing/text/undo_steps.h"

#include "editing/text/text_mirror.h"

#include <QAbstractUndoItem>
#include <QTextCursor>
#include <QTextDocument>

namespace editing {

// The last item of an undo step: undo runs it first and redo last, so it
// hands over the encoding the whole step started from or ended with. The
// document applies it with the change of text that the same undo or redo makes.
class UndoSteps::LineEndsUndo : public QAbstractUndoItem {
public:
    LineEndsUndo(UndoSteps &steps, TextEncoding before, TextEncoding after)
        : m_steps(steps), m_before(std::move(before)), m_after(std::move(after)) {}
    void undo() override { m_steps.m_restored = m_before; }
    void redo() override { m_steps.m_restored = m_after; }

private:
    UndoSteps &m_steps; // of the box that owns the document, which owns this
    TextEncoding m_before;
    TextEncoding m_after;
};

void UndoSteps::open() {
    if (m_depth++ == 0) {
        m_join = false;
        m_itemsAtStart = m_doc->availableUndoSteps();
        startLineEnds();
    }
}

void UndoSteps::close() {
    if (--m_depth == 0) {
        recordLineEnds();
        if (m_join)
            m_doc->setModified(false);
    }
}

// The first write of an undo step opens it, the later ones join it.
void UndoSteps::beginEdit(QTextCursor &c) {
    if (m_depth > 0 && m_join) {
        c.joinPreviousEditBlock();
        return;
    }
    if (m_depth == 0)
        startLineEnds();
    c.beginEditBlock();
}

void UndoSteps::endEdit(QTextCursor &c) {
    c.endEditBlock();
    if (m_depth == 0) {
        recordLineEnds();
        m_doc->setModified(false);
    } else if (m_doc->availableUndoSteps() != m_itemsAtStart) {
        m_join = true;
    }
    // Unmodified, the document starts a new undo step with what is typed
    // next, instead of merging it into the command's.
}

void UndoSteps::startLineEnds() {
    m_startEncoding = m_mirror.encoding(); // shared, not copied
    m_lostEnds = false;
    m_lineEndsItems = m_doc->availableUndoSteps();
}

// Joins the step just closed, so that one undo takes back both.
void UndoSteps::recordLineEnds() {
    if (!m_lostEnds)
        return;
    m_lostEnds = false;
    // A step that left no undo item has nothing to join (and undo nothing to restore).
    if (!m_doc->isUndoRedoEnabled() || m_doc->availableUndoSteps() == m_lineEndsItems)
        return;
    QTextCursor c(m_doc);
    c.joinPreviousEditBlock();
    m_doc->appendUndoItem(new LineEndsUndo(*this, m_startEncoding, m_mirror.encoding()));
    c.endEditBlock();
}

} // namespace editing
