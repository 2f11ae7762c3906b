// What the text control shows beside its text, never part of it: colours
// of lines as layout formats, a hook before painting, room for a gutter.
#include "editing/text/rich_text_box.h"

#include <QTextDocument>

namespace editing {

void RichTextBox::paintEvent(QPaintEvent *event) {
    prepareShown();
    QPlainTextEdit::paintEvent(event);
}

void RichTextBox::prepareShown() {
    if (m_beforePaint)
        m_beforePaint(firstVisibleBlock(), viewport()->height());
}

void RichTextBox::setDisplayFormats(const QTextBlock &block,
                                    const QList<QTextLayout::FormatRange> &formats) {
    // The layout keeps the colours; the pending change they report would
    // widen the next edit's, so it is delivered at once to a layout that
    // only forgets the line.
    m_displayOnly = true;
    block.layout()->setFormats(formats);
    block.layout()->clearLayout();
    document()->markContentsDirty(block.position(), block.length());
    m_displayOnly = false;
}

void RichTextBox::setLeftMargin(int pixels) {
    setViewportMargins(pixels, 0, 0, 0);
}

QRectF RichTextBox::shownGeometry(const QTextBlock &block) const {
    return blockBoundingGeometry(block).translated(contentOffset());
}

} // namespace editing
