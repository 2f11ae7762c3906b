/*
 * Joins two stored switches to the parts they control, the syntax painter and the line-number
 * gutter. The constructor applies the stored values; later changes go to the display first and
 * then to the file.
 */
#include "editing/view/source_view.h"

#include "editing/text/rich_text_box.h"
#include "editing/view/line_number_gutter.h"
#include "editing/view/syntax_painter.h"

namespace editing {

SourceView::SourceView(RichTextBox &box, QWidget *owner, const SourceViewSettings &settings)
    // Both on unless their files say otherwise.
    : m_highlight(QString::fromLatin1(settings.highlightFile), true, owner),
      m_lineNumbers(QString::fromLatin1(settings.lineNumbersFile), true, owner),
      m_painter(new SyntaxPainter(box, settings.language)), m_gutter(new LineNumberGutter(box)) {
    m_painter->setEnabled(m_highlight.isOn());
    m_gutter->setShown(m_lineNumbers.isOn());
    SyntaxPainter *painter = m_painter;
    // The callback holds the painter itself and not this object, so the box can call it without
    // going through SourceView.
    box.setBeforePaint(
        [painter](const QTextBlock &first, int height) { painter->prepare(first, height); });
}

bool SourceView::highlighting() const {
    return m_painter->isEnabled();
}

bool SourceView::lineNumbers() const {
    return m_gutter->isShown();
}

void SourceView::setHighlighting(bool on) {
    // The display switches first, so it follows the choice even when writing the setting fails.
    m_painter->setEnabled(on);
    m_highlight.setOn(on);
}

void SourceView::setLineNumbers(bool on) {
    m_gutter->setShown(on);
    m_lineNumbers.setOn(on);
}

} // namespace editing
