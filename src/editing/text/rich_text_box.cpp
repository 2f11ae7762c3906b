#include "editing/text/rich_text_box.h"
#include "editing/text/rich_text.h"

#include "editing/dialogs/twips.h"
#include "editing/files/text_codec.h"
#include "editing/rtf/rtf.h"
#include "editing/text/file_loading.h"
#include "editing/text/piece_document.h"
#include "editing/text/rich_text_box_accessible.h"

#include <QAccessible>

#include <QKeyEvent>
#include <QMimeData>
#include <QPrinter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextLayout>

#include <utility>

namespace editing {

namespace rich_text {

QString plainFromSelection(QString text) {
    for (QChar &c : text) {
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
            c = QLatin1Char('\n');
    }
    return text;
}

QString normalizeLineBreaks(const QString &text) {
    if (!text.contains(QLatin1Char('\r')))
        return text;
    QString out;
    out.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r')) {
            out.append(QLatin1Char('\n'));
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
        } else {
            out.append(c);
        }
    }
    return out;
}

void place(QTextCursor &c, int anchor, int position) {
    c.beginEditBlock();
    c.setPosition(anchor);
    if (position != anchor)
        c.setPosition(position, QTextCursor::KeepAnchor);
    c.endEditBlock();
}

QByteArray rtfBytes(const QString &rtf) {
    for (QChar c : rtf) {
        if (c.unicode() > 0xff)
            return rtf.toUtf8();
    }
    return rtf.toLatin1();
}

QFont resolvedFont(const QTextCharFormat &format, const QFont &base) {
    return format.font().resolve(base);
}

RtfFormat rtfFormat(const QTextCharFormat &format, const QFont &base) {
    const QFont font = resolvedFont(format, base);
    RtfFormat out;
    out.fontName = font.family();
    out.fontSize = font.pointSizeF() > 0 ? font.pointSizeF() : 12;
    out.bold = font.bold();
    out.italic = font.italic();
    out.underline = font.underline();
    if (format.hasProperty(QTextFormat::ForegroundBrush))
        out.color = format.foreground().color();
    return out;
}

QTextCharFormat charFormat(const RtfFormat &format) {
    QTextCharFormat out;
    if (!format.fontName.isEmpty())
        out.setFontFamilies({format.fontName});
    out.setFontPointSize(format.fontSize);
    out.setFontWeight(format.bold ? QFont::Bold : QFont::Normal);
    out.setFontItalic(format.italic);
    out.setFontUnderline(format.underline);
    if (format.color.isValid())
        out.setForeground(format.color);
    return out;
}

} // namespace rich_text

using namespace rich_text;

namespace {

// Lays a changed line out when it is next shown or measured, not at once:
// an edit of a long line off screen, or several edits in one command, then
// cost no layout, and a visible line is laid out once, when it is painted.
class LazyLineLayout : public QPlainTextDocumentLayout {
public:
    LazyLineLayout(QTextDocument *doc, const bool *displayOnly)
        : QPlainTextDocumentLayout(doc), m_blockCount(doc->blockCount()),
          m_displayOnly(displayOnly) {}

protected:
    void documentChanged(int from, int removed, int added) override {
        if (*m_displayOnly)
            return; // the line's colours: it is laid out again when shown
        QTextDocument *doc = document();
        const QTextBlock first = doc->findBlock(from);
        const QTextBlock last = doc->findBlock(qMax(0, from + removed + added - 1));
        if (first == last && first.isValid() && first.length() &&
            doc->blockCount() == m_blockCount) {
            // The line count of a line that does not wrap stays one.
            first.layout()->clearLayout();
            emit update(QRectF(0., -doc->documentMargin(), 1000000000., 1000000000.));
            return;
        }
        QPlainTextDocumentLayout::documentChanged(from, removed, added);
        m_blockCount = doc->blockCount();
    }

private:
    int m_blockCount;
    const bool *m_displayOnly;
};

} // namespace

RichTextBox::DeferredCaret::DeferredCaret(RichTextBox &box) : m_box(box) {
    if (m_box.m_deferDepth++ == 0)
        m_box.m_deferred = m_box.textCursor();
}

RichTextBox::DeferredCaret::~DeferredCaret() {
    if (--m_box.m_deferDepth == 0) {
        const QTextCursor c = *m_box.m_deferred;
        m_box.m_deferred.reset();
        m_box.setTextCursor(c);
    }
}

QTextCursor RichTextBox::caret() const {
    return m_deferred ? *m_deferred : textCursor();
}

void RichTextBox::setCaret(const QTextCursor &cursor) {
    if (m_deferred)
        *m_deferred = cursor;
    else
        setTextCursor(cursor);
}

RichTextBox::RichTextBox(QWidget *parent)
    : QPlainTextEdit(parent), m_backColor(kSystemWindowBackground) {
    // Assistive technology reads the text through our interface; installed
    // before anything here asks for one.
    installAccessibleRichTextBox();
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto *doc = new QTextDocument(this);
    doc->setDocumentLayout(new LazyLineLayout(doc, &m_displayOnly));
    setDocument(doc);
    keepFontUnshaped();
    connect(document(), &QTextDocument::contentsChange, this, &RichTextBox::onContentsChange);
    setBackColor(m_backColor);
    // Assistive technology hears of changes of the text from us, in text
    // positions: the widget's own events tell document positions, with a
    // break at every piece of a long line.
    for (QObject *child : children()) {
        if (child->inherits("QWidgetTextControl"))
            disconnect(document(), &QTextDocument::contentsChange, child, nullptr);
    }
}

void RichTextBox::onContentsChange(int position, int removed, int added) {
    // Document positions count the hidden breaks between pieces; m_text has none.
    const int newLength = document()->characterCount() - 1;
    const int oldLength = int(m_text.size()) + m_pieces.count();
    // The document may report its final block separator as part of the change.
    const int removedHere = qBound(0, removed, oldLength - position);
    const int addedHere = qBound(0, added, newLength - position);
    const bool consistent =
        position >= 0 && position <= oldLength && oldLength - removedHere + addedHere == newLength;
    const bool whole =
        m_wholeText && position == 0 && removedHere == oldLength && addedHere == newLength;
    const int textPosition = consistent ? m_pieces.toText(position) : 0;
    const int textRemoved = consistent ? m_pieces.toText(position + removedHere) - textPosition : 0;
    if (!consistent)
        m_pieces.assign(findPieceBreaks(document(), 0, newLength));
    else if (whole && m_wholeText->size() == newLength)
        m_pieces.assign({});
    else
        m_pieces.replace(position, removedHere, addedHere,
                         findPieceBreaks(document(), position, position + addedHere));
    if (consistent && m_scopeDepth == 0)
        noteTouched(textPosition, m_pieces.toText(position + addedHere));
    // An undo or redo brings the line ends of the text it gives back.
    const std::optional<TextEncoding> restored = std::exchange(m_restoredEncoding, std::nullopt);
    if (restored)
        m_encoding = *restored;
    const auto dropEnds = [&] {
        m_stepLostEnds = m_stepLostEnds || !m_encoding.lineEnds.isEmpty();
        m_encoding.lineEnds.clear();
    };
    struct Told {
        int position;
        QString removed;
        QString inserted;
    };
    std::optional<Told> told;
    if (QAccessible::isActive()) // a screen reader listens
        told.emplace();
    QString inserted;
    if (whole && m_wholeText->size() == newLength - m_pieces.count()) {
        // The whole text was written: share the caller's string instead of copying it back.
        if (*m_wholeText == m_text)
            return;
        if (!restored)
            dropEnds();
        if (told)
            *told = {0, m_text, *m_wholeText};
        noteTextChange(TextChange::whole(m_text.size(), m_wholeText->size()));
        m_text = *m_wholeText;
    } else if (!consistent) {
        const QString text = documentText(0, newLength);
        if (text == m_text)
            return;
        if (!restored)
            dropEnds();
        if (told)
            *told = {0, m_text, text};
        noteTextChange(TextChange::whole(m_text.size(), text.size()));
        m_text = text;
    } else {
        inserted = documentText(position, position + addedHere);
        if (textRemoved == inserted.size() &&
            QStringView(m_text).mid(textPosition, textRemoved) == QStringView(inserted))
            return; // formatting only, or pieces cut anew
        if (!restored && m_encoding.lineEnds.replace(m_text, textPosition, textRemoved, inserted))
            m_stepLostEnds = true;
        if (told)
            *told = {textPosition, m_text.mid(textPosition, textRemoved), inserted};
        noteTextChange({textPosition, textRemoved, inserted.size(), restored.has_value()});
        m_text.replace(textPosition, textRemoved, inserted);
    }
    if (told) // once the mirror holds the new text, which a listener may read
        announceTextChange(this, told->position, told->removed, told->inserted);
    if (m_scopeDepth > 0)
        m_changedInScope = true;
    else
        emit Change();
}

void RichTextBox::noteTextChange(const TextChange &change) {
    m_untaken = m_untaken ? m_untaken->then(change) : change;
}

TextChange RichTextBox::takeTextChange() {
    const TextChange nothing{m_text.size(), 0, 0, false};
    const TextChange change =
        m_taken ? m_untaken.value_or(nothing) : TextChange::whole(m_text.size(), m_text.size());
    m_taken = true;
    m_untaken.reset();
    return change;
}

void RichTextBox::setText(const QString &text) {
    ChangeScope scope(*this);
    const QTextCharFormat format = formatForInsert();
    const bool undo = document()->isUndoRedoEnabled();
    document()->setUndoRedoEnabled(false);
    const QString normalized = normalizeLineBreaks(text);
    // The same text again is no change: no Change, and its lines keep their ends.
    const bool same = normalized == m_text;
    const bool changedBefore = m_changedInScope;
    const LineEnds ends = m_encoding.lineEnds;
    const QTextBlock first = document()->firstBlock();
    const QTextBlockFormat firstBlockFormat = first.blockFormat();
    const QTextCharFormat firstCharFormat = first.charFormat();
    m_wholeText = &normalized;
    QTextCursor c(document());
    c.beginEditBlock();
    // Emptied at once rather than line by line; the first line keeps its formats.
    document()->clear();
    c.setBlockFormat(firstBlockFormat);
    c.setBlockCharFormat(firstCharFormat);
    c.insertText(normalized, format);
    cutLongLines(document(), 0, normalized);
    c.endEditBlock();
    m_wholeText = nullptr;
    if (same) {
        m_changedInScope = changedBefore;
        m_encoding.lineEnds = ends;
    }
    if (text.isEmpty())
        c.setBlockCharFormat(format);
    place(c, 0, 0);
    c.setCharFormat(format);
    setCaret(c);
    document()->setUndoRedoEnabled(undo);
}

void RichTextBox::replaceAllText(const QString &text) {
    QTextCursor c = caret();
    place(c, 0, document()->characterCount() - 1); // the hidden breaks too
    setCaret(c);
    replaceSelection(text);
    setSelStart(0);
}

int RichTextBox::SelStart() const {
    return m_pieces.toText(caret().selectionStart());
}

void RichTextBox::setSelStart(int start) {
    QTextCursor c = caret();
    const int at = m_pieces.toDoc(qBound(0, start, int(m_text.size())));
    place(c, at, at);
    setCaret(c);
}

int RichTextBox::SelLength() const {
    const QTextCursor c = caret();
    return m_pieces.toText(c.selectionEnd()) - m_pieces.toText(c.selectionStart());
}

void RichTextBox::setSelLength(int length) {
    QTextCursor c = caret();
    const int start = c.selectionStart();
    const int from = m_pieces.toText(start);
    const int to = from + qBound(0, length, int(m_text.size()) - from);
    place(c, start, to == from ? start : m_pieces.toDoc(to, true));
    setCaret(c);
}

QString RichTextBox::SelText() const {
    const QTextCursor c = caret();
    const int from = m_pieces.toText(c.selectionStart());
    return m_text.mid(from, m_pieces.toText(c.selectionEnd()) - from);
}

QTextCharFormat RichTextBox::formatForInsert() const {
    QTextCursor c = caret();
    if (c.hasSelection()) {
        // The replacement takes the format of the selection's first character.
        QTextCursor first(document());
        place(first, c.selectionStart() + 1, c.selectionStart() + 1);
        return withoutPieceBreak(first.charFormat());
    }
    return withoutPieceBreak(c.charFormat());
}

void RichTextBox::replaceSelection(const QString &text) {
    ChangeScope scope(*this);
    QTextCursor c = caret();
    const QTextCharFormat format = formatForInsert();
    beginEdit(c);
    c.removeSelectedText();
    const int start = c.position();
    c.insertText(normalizeLineBreaks(text), format);
    evenPieces(document(), start, c.position());
    endEdit(c);
    setCaret(c);
}

void RichTextBox::setSelText(const QString &text) {
    replaceSelection(text);
}

int RichTextBox::Find(const QString &text, int start, int end, int options) {
    if (text.isEmpty())
        return -1;
    const int length = int(m_text.size());
    const int from = start < 0 ? SelStart() : qMin(start, length);
    const int to = (end < 0 || end > length) ? length : end;
    const Qt::CaseSensitivity cs =
        (options & rtfMatchCase) ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const qsizetype hit = m_text.indexOf(text, from, cs);
    if (hit < 0 || hit + text.size() > to)
        return -1;
    QTextCursor c = caret();
    place(c, m_pieces.toDoc(int(hit)), m_pieces.toDoc(int(hit + text.size()), true));
    setCaret(c);
    return int(hit);
}

int RichTextBox::replaceEvery(const QString &text, const QString &replacement, bool matchCase) {
    if (text.isEmpty())
        return 0;
    const Qt::CaseSensitivity cs = matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    QList<int> hits;
    for (qsizetype at = m_text.indexOf(text, 0, cs); at >= 0;
         at = m_text.indexOf(text, at + text.size(), cs))
        hits.append(int(at));
    if (hits.isEmpty())
        return 0;
    const QString with = normalizeLineBreaks(replacement);
    ChangeScope scope(*this);
    QTextCursor c(document());
    beginEdit(c);
    // From the bottom up, so that the positions above stay where they were.
    for (auto it = hits.crbegin(); it != hits.crend(); ++it) {
        place(c, *it + 1, *it + 1);
        const QTextCharFormat format = c.charFormat();
        c.setPosition(*it);
        c.setPosition(*it + int(text.size()), QTextCursor::KeepAnchor);
        c.insertText(with, format);
    }
    endEdit(c);
    // The last hit moved by what the ones above it added or took away.
    const int last = hits.last() + (int(hits.size()) - 1) * int(with.size() - text.size());
    QTextCursor after = caret();
    place(after, last + int(with.size()), last + int(with.size()));
    setCaret(after);
    return int(hits.size());
}

bool RichTextBox::LoadFile(const QString &path, FileType type, QString *error, QByteArray *bytes) {
    ChangeScope scope(*this);
    const bool undo = document()->isUndoRedoEnabled();
    QString before; // kept only while a large file fills the document
    // Refuses a file too large; a large one is read beside the GUI thread and
    // goes into the document part by part, while a progress bar shows.
    PartFiller filler(document(), formatForInsert(), &charFormat);
    LoadedFile read = loadFile(this, path, type == rtfText, [&](LoadedFile &file) {
        if (!filler.started())
            before = m_text;
        document()->setUndoRedoEnabled(false);
        return filler.step(file);
    });
    if (!read.ok) {
        if (filler.started()) { // cancelled half way: the text as it was
            setText(before);
            m_changedInScope = false;
        }
        document()->setUndoRedoEnabled(undo);
        if (error)
            *error = read.error;
        return false;
    }
    document()->setUndoRedoEnabled(false);
    if (read.isRtf) {
        const RtfReadResult rtf{true, std::move(read.runs)};
        QTextCursor c(document());
        c.beginEditBlock();
        if (!filler.started()) {
            c.select(QTextCursor::Document);
            c.removeSelectedText();
            for (const RtfRun &run : rtf.runs)
                c.insertText(run.text, charFormat(run.format));
            evenPieces(document(), 0, c.position());
        }
        if (!rtf.runs.isEmpty() || filler.firstFormat()) {
            c.setPosition(0); // inside the edit block: no measuring
            c.setBlockCharFormat(filler.firstFormat() ? *filler.firstFormat()
                                                      : charFormat(rtf.runs.first().format));
        }
        c.endEditBlock();
        place(c, 0, 0);
        setCaret(c);
        m_encoding = TextEncoding();
    } else if (filler.started()) {
        m_encoding = read.decoded.encoding;
        QTextCursor c(document());
        place(c, 0, 0);
        setCaret(c);
    } else {
        DecodedText decoded = std::move(read.decoded);
        setText(decoded.text);
        m_encoding = decoded.encoding; // after the text: it holds the end of each line
    }
    m_loadedFrom = read.disk;
    if (bytes)
        *bytes = std::move(read.bytes);
    document()->setUndoRedoEnabled(undo);
    return true;
}

WriteResult RichTextBox::SaveFile(const QString &path, FileType type, Durability durability) const {
    if (type != rtfRTF)
        return writeTextFile(path, m_text, m_encoding, durability);
    RtfRuns runs;
    const QFont base = document()->defaultFont();
    forEachFragment(document(), 0, document()->characterCount() - 1,
                    [&](const QString &text, const QTextCharFormat &format) {
                        runs.append({text, rtfFormat(format, base)});
                    });
    return writeFileBytes(path, writeRtf(runs), durability);
}

void RichTextBox::SelPrint(QPrinter *printer) const {
    if (!printer)
        return;
    const QTextCursor c = caret();
    QTextDocument doc;
    doc.setDefaultFont(document()->defaultFont());
    QTextCursor into(&doc);
    // Fragment by fragment, so that the pieces of a long line print as one line.
    const int end = c.hasSelection() ? c.selectionEnd() : document()->characterCount() - 1;
    forEachFragment(
        document(), c.hasSelection() ? c.selectionStart() : 0, end,
        [&](const QString &text, const QTextCharFormat &format) { into.insertText(text, format); });
    doc.print(printer);
}

void RichTextBox::SetFocus() {
    setFocus(Qt::OtherFocusReason);
}

int RichTextBox::Width() const {
    return pixelsToTwips(width());
}
int RichTextBox::Height() const {
    return pixelsToTwips(height());
}
void RichTextBox::setWidth(int twips) {
    resize(qMax(0, twipsToPixels(twips)), height());
}
void RichTextBox::setHeight(int twips) {
    resize(width(), qMax(0, twipsToPixels(twips)));
}

} // namespace editing
