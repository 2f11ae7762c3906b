// Keys, input methods, drops and the clipboard, and the font the box keeps.
#include "editing/text/piece_document.h"
#include "editing/text/rich_text_box.h"
#include "editing/text/rich_text.h"

#include <QKeyEvent>
#include <QMimeData>

namespace editing {

using namespace rich_text;

namespace {

// The blanks that start the line of the cursor's selection, up to it.
QString leadingBlanks(const QTextCursor &cursor) {
    QTextCursor start(cursor);
    start.setPosition(cursor.selectionStart());
    QTextBlock block = start.block();
    QString line = block.text().left(start.positionInBlock());
    // A later piece of a long line takes the blanks the line starts with.
    while (isPieceBreak(block) && block.previous().isValid()) {
        block = block.previous();
        line = block.text();
    }
    int n = 0;
    while (n < line.size() && (line[n] == u' ' || line[n] == u'\t' || line[n] == QChar(0x3000)))
        ++n;
    return line.left(n);
}

} // namespace

// Source text needs no ligatures or kerning; shaping only the scripts that
// need it halves the cost of laying out a long line. The widget's font is
// the document's default, so whatever font the program sets keeps this.
void RichTextBox::keepFontUnshaped() {
    if (font().styleStrategy() & QFont::PreferNoShaping)
        return;
    QFont plain = font();
    plain.setStyleStrategy(QFont::StyleStrategy(plain.styleStrategy() | QFont::PreferNoShaping));
    setFont(plain);
}

void RichTextBox::changeEvent(QEvent *event) {
    QPlainTextEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        keepFontUnshaped();
}

void RichTextBox::keyPressEvent(QKeyEvent *event) {
    // Once more inside an edit that keeps the ends of the line breaks it takes.
    if (!outsideEditRunning())
        return editKeepingLineEnds(keyMayTakeBreaks(event), [&] { keyPressEvent(event); });
    // Enter keeps the leading blanks of the line it splits. Shift+Enter would
    // insert a line separator inside the block; keep one kind of break.
    const Qt::KeyboardModifiers other =
        event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !other &&
        !isReadOnly()) {
        QTextCursor c = textCursor();
        c.insertText(QLatin1Char('\n') + leadingBlanks(c));
        setTextCursor(c);
        evenTouchedPieces();
        ensureCursorVisible();
        return;
    }
    stepOverPieceBreak(event);
    const QTextCursor before = textCursor();
    QPlainTextEdit::keyPressEvent(event);
    // A move over a hidden break alone moves over nothing in the text: once more.
    if (movedOnlyOverPieceBreak(event, m_pieces.toText(before.position()), before.position(),
                                before.hasSelection()))
        QPlainTextEdit::keyPressEvent(event);
    evenTouchedPieces();
}

void RichTextBox::inputMethodEvent(QInputMethodEvent *event) {
    editKeepingLineEnds(textCursor().hasSelection(), [&] {
        QPlainTextEdit::inputMethodEvent(event);
        evenTouchedPieces();
    });
}

void RichTextBox::dropEvent(QDropEvent *event) {
    editKeepingLineEnds(textCursor().hasSelection(), [&] {
        QPlainTextEdit::dropEvent(event);
        evenTouchedPieces();
    });
}

QMimeData *RichTextBox::createMimeDataFromSelection() const {
    auto *data = new QMimeData;
    data->setText(SelText());
    const QByteArray rtf = SelRTF().toLatin1();
    for (const char *type : kRtfMimeTypes)
        data->setData(QLatin1String(type), rtf);
    return data;
}

bool RichTextBox::canInsertFromMimeData(const QMimeData *source) const {
    for (const char *type : kRtfMimeTypes) {
        if (source->hasFormat(QLatin1String(type)))
            return true;
    }
    return source->hasText();
}

void RichTextBox::insertFromMimeData(const QMimeData *source) {
    // Rich text comes only as RTF; HTML from web pages goes in as its plain text.
    for (const char *type : kRtfMimeTypes) {
        if (source->hasFormat(QLatin1String(type))) {
            setSelRTF(QString::fromLatin1(source->data(QLatin1String(type))));
            return;
        }
    }
    if (source->hasText())
        setSelRTF(source->text());
}

// Once a key or the input method has put text in, and every edit of its
// own is over: what a helper then does is an edit of its own too.
bool RichTextBox::event(QEvent *event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::InputMethod)
        return QPlainTextEdit::event(event);
    const int revision = document()->revision();
    const bool handled = QPlainTextEdit::event(event);
    const QString text = type == QEvent::KeyPress
                             ? static_cast<QKeyEvent *>(event)->text()
                             : static_cast<QInputMethodEvent *>(event)->commitString();
    if (!text.isEmpty() && text.at(0).isPrint() && document()->revision() != revision)
        emit typed(text);
    return handled;
}

} // namespace editing
