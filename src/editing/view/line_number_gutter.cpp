/*
 * Draws the line numbers beside the text and reserves the left margin they stand in. updateWidth()
 * derives the font and width from the document and sets the box's margin, place() fits the widget
 * to the text area, and paintEvent() walks the shown blocks. Signals of the box and its document
 * drive all this, and a resize comes in through the event filter. Margin and width must change
 * together, or the numbers would cover the text or leave a gap.
 */
#include "editing/view/line_number_gutter.h"

#include "editing/text/rich_text_box.h"
#include "editing/view/syntax_painter.h"
#include <QEvent>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>

namespace editing {

namespace {

constexpr int kPadding = 4; // pixels on each side of the numbers

} // namespace

// 0 for a piece that continues the line above (a long line shown in pieces).
int LineNumberGutter::lineNumberOf(const QTextBlock &block) const {
    return continuesLine(block) ? 0 : m_box.lineNumberOfBlock(block);
}

LineNumberGutter::LineNumberGutter(RichTextBox &box) : QWidget(&box), m_box(box) {
    setObjectName(QStringLiteral("LineNumbers"));
    // Qt does not clear the background under this attribute, so paintEvent() has to fill the whole
    // exposed area itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    box.installEventFilter(this);
    connect(&box, &QPlainTextEdit::blockCountChanged, this, [this] { updateWidth(); });
    // Formatting reports a change too: the font may be another.
    connect(box.document(), &QTextDocument::contentsChange, this, [this] { updateWidth(); });
    connect(&box, &QPlainTextEdit::updateRequest, this, [this](const QRect &rect, int dy) {
        // A scroll moves the pixels already drawn and repaints just the strip laid bare; otherwise
        // the rows of the changed area are redrawn at full gutter width.
        if (dy)
            scroll(0, dy);
        else
            update(0, rect.y(), width(), rect.height());
    });
    connect(&box, &QPlainTextEdit::cursorPositionChanged, this, [this] {
        // Logical lines: the pieces of a long line are counted, not walked.
        const int line = m_box.lineNumberOfBlock(m_box.textCursor().block());
        // Moves within one line need no repaint. A change of line redraws everything, as the old
        // line loses its mark and the new one gains it.
        if (line != m_caretLine) {
            m_caretLine = line;
            update();
        }
    });
    updateWidth();
    place();
}

void LineNumberGutter::setShown(bool shown) {
    m_shown = shown;
    setVisible(shown);
    updateWidth();
}

void LineNumberGutter::setLineMarks(std::function<bool(const QTextBlock &)> marked) {
    m_marked = std::move(marked);
    update();
}

int LineNumberGutter::gutterWidth() const {
    return m_shown ? m_width : 0;
}

// The font the text shows in: that of its first character.
QFont LineNumberGutter::textFont() const {
    const QTextBlock first = m_box.document()->firstBlock();
    QTextCharFormat format = first.charFormat();
    // An empty first block has no fragment to read, so its block character format stands in.
    if (first.begin() != first.end())
        format = first.begin().fragment().charFormat();
    // Properties the format leaves unset come from the document's default font. Bold, italic and
    // underline are dropped so that the style of the first character does not spread to all
    // numbers.
    QFont font = format.font().resolve(m_box.document()->defaultFont());
    font.setBold(false);
    font.setItalic(false);
    font.setUnderline(false);
    return font;
}

void LineNumberGutter::updateWidth() {
    // The last block's logical line number is the highest one to be shown.
    const int lines = qMax(1, m_box.lineNumberOfBlock(m_box.document()->lastBlock()));
    const QFont font = textFont();
    // Set only when different, and before measuring, because fontMetrics() below follows the
    // widget's font.
    if (font != this->font())
        setFont(font);
    const int digits = qMax(2, int(QString::number(lines).size()));
    const int width = fontMetrics().horizontalAdvance(QLatin1Char('9')) * digits + 2 * kPadding;
    // The margin test catches showing and hiding, where the width stays the same but gutterWidth()
    // changes to or from 0. When both agree nothing is set, so repeated change signals cost
    // little.
    if (width != m_width || m_box.leftMargin() != gutterWidth()) {
        m_width = width;
        m_box.setLeftMargin(gutterWidth());
        place();
        update();
    }
}

void LineNumberGutter::place() {
    const QRect area = m_box.textArea();
    setGeometry(area.left(), area.top(), m_width, area.height());
}

bool LineNumberGutter::eventFilter(QObject *watched, QEvent *event) {
    if (watched == &m_box && event->type() == QEvent::Resize)
        place();
    return QWidget::eventFilter(watched, event);
}

void LineNumberGutter::paintEvent(QPaintEvent *event) {
    // The lines get their colours before they are measured here.
    m_box.prepareShown();
    QPainter p(this);
    const QColor back = m_box.palette().color(QPalette::Base);
    const bool dark = back.lightnessF() < 0.5;
    const QColor gutter = dark ? back.lighter(130) : back.darker(106);
    p.fillRect(event->rect(), gutter);
    const QColor number = dark ? QColor(150, 156, 164) : QColor(120, 124, 130);
    const QColor current = dark ? QColor(235, 235, 235) : QColor(20, 20, 20);
    const int caretLine = m_box.lineNumberOfBlock(m_box.textCursor().block());
    QFont bold = font();
    bold.setBold(true);
    const int bottom = event->rect().bottom();
    for (QTextBlock block = m_box.firstShownBlock(); block.isValid(); block = block.next()) {
        const QRectF geometry = m_box.shownGeometry(block);
        // Blocks come from top to bottom, so the first one below the exposed area ends the walk;
        // those above it are merely passed over.
        if (geometry.top() > bottom)
            break;
        if (!block.isVisible() || geometry.bottom() < event->rect().top())
            continue;
        const int line = lineNumberOf(block);
        if (!line)
            continue;
        const bool caret = line == caretLine;
        const QRectF row(0, geometry.top(), width() - kPadding, geometry.height());
        if (caret) {
            // The band goes first, since the problem mark and the number are drawn over it.
            p.fillRect(QRectF(0, geometry.top(), width(), geometry.height()),
                       dark ? back.lighter(170) : back.darker(118));
            p.setFont(bold);
        }
        // The mark fits in the left padding, 3 pixels wide, clear of the digits.
        if (m_marked && m_marked(block))
            p.fillRect(QRectF(0, geometry.top() + 1, kPadding - 1, geometry.height() - 2),
                       QColor(0xd0, 0x20, 0x20));
        p.setPen(caret ? current : number);
        qreal baseline = geometry.top() + QFontMetricsF(p.font()).ascent();
        // With a layout, the number shares the baseline of the block's first visual line, even if
        // the text there is taller or the block wraps. The font's own ascent serves only when no
        // line is laid out.
        if (QTextLayout *layout = block.layout(); layout && layout->lineCount() > 0)
            baseline = geometry.top() + layout->position().y() + layout->lineAt(0).y() +
                       layout->lineAt(0).ascent();
        const QString text = QString::number(line);
        // Right-aligned by measuring in the current font, as bold digits may be wider. In a
        // 40-pixel gutter a number 16 pixels wide starts at 36 - 16 = 20.
        const qreal x = row.right() - QFontMetricsF(p.font()).horizontalAdvance(text);
        p.drawText(QPointF(x, baseline), text);
        // Back to the plain font, or the numbers below the caret's line would be bold too.
        if (caret)
            p.setFont(font());
    }
}

} // namespace editing
