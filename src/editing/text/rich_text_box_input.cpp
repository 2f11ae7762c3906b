// Keys, input methods, drops and the clipboard, painting, and the font the
// box keeps.
#include "editing/text/piece_document.h"
#include "editing/text/rich_text.h"
#include "editing/text/rich_text_box.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>

#include <algorithm>
#include <iterator>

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
    if (movedOnlyOverPieceBreak(event, m_mirror.toText(before.position()), before.position(),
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

// An edit of the keyboard, the input method or a drop that may take away
// line breaks: as one edit block of its own, which the ends can join.
void RichTextBox::editKeepingLineEnds(bool mayTakeBreaks, const std::function<void()> &edit) {
    const bool wrap = mayTakeBreaks && !m_mirror.encoding().lineEnds.isEmpty() && !isReadOnly() &&
                      !m_undo.isOpen() && !m_keepingEnds;
    const bool outer = !m_keepingEnds;
    m_keepingEnds = true;
    if (!wrap) {
        edit();
        m_keepingEnds = !outer;
        return;
    }
    m_undo.startLineEnds();
    QTextCursor c = textCursor(); // where undo puts the caret back
    c.beginEditBlock();
    edit();
    c.endEditBlock();
    m_keepingEnds = false;
    evenTouchedPieces(); // the block's change came only now
    m_undo.recordLineEnds();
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

// Backspace and Delete beside a hidden break act on the character beyond it.
void RichTextBox::stepOverPieceBreak(const QKeyEvent *event) {
    QTextCursor c = textCursor();
    if (c.hasSelection())
        return;
    const bool backward =
        event->matches(QKeySequence::DeleteStartOfWord) ||
        (event->key() == Qt::Key_Backspace && !(event->modifiers() & ~Qt::ShiftModifier));
    const bool forward =
        event->matches(QKeySequence::Delete) || event->matches(QKeySequence::DeleteEndOfWord);
    if (backward && c.atBlockStart() && isPieceBreak(c.block()))
        c.setPosition(c.position() - 1);
    else if (forward && c.atBlockEnd() && isPieceBreak(c.block().next()))
        c.setPosition(c.position() + 1);
    else
        return;
    setTextCursor(c);
}

bool RichTextBox::movedOnlyOverPieceBreak(const QKeyEvent *event, int textBefore, int docBefore,
                                          bool selectedBefore) const {
    using Key = QKeySequence::StandardKey;
    static const Key moves[] = {QKeySequence::MoveToNextChar, QKeySequence::MoveToPreviousChar,
                                QKeySequence::MoveToNextWord, QKeySequence::MoveToPreviousWord};
    static const Key selections[] = {QKeySequence::SelectNextChar, QKeySequence::SelectPreviousChar,
                                     QKeySequence::SelectNextWord,
                                     QKeySequence::SelectPreviousWord};
    const auto matches = [event](Key key) { return event->matches(key); };
    // A move over a selection only ends it; a selection always steps on.
    const bool step = std::any_of(std::begin(selections), std::end(selections), matches) ||
                      (!selectedBefore && std::any_of(std::begin(moves), std::end(moves), matches));
    if (!step)
        return false;
    const int now = textCursor().position();
    return now != docBefore && m_mirror.toText(now) == textBefore;
}

void RichTextBox::paintEvent(QPaintEvent *event) {
    prepareShown();
    QPlainTextEdit::paintEvent(event);
}

void RichTextBox::prepareShown() {
    if (m_beforePaint)
        m_beforePaint(firstVisibleBlock(), viewport()->height());
}

} // namespace editing
