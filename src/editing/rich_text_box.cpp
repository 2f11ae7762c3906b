#include "editing/rich_text_box.h"

#include "editing/file_loading.h"
#include "editing/piece_document.h"
#include "editing/rtf.h"
#include "editing/twips.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QPrinter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextLayout>

namespace editing {

namespace {

const char *const kRtfMimeTypes[] = {"text/rtf", "application/rtf", "text/richtext"};

// Block and line separators of the document are our '\n'.
QString plainFromSelection(QString text) {
    for (QChar &c : text) {
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
            c = QLatin1Char('\n');
    }
    return text;
}

// CR LF and a lone CR are one line break, as in the files.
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

// Places a cursor without measuring its line: outside an edit block every
// cursor move lays out the whole line to know the caret's x, which on a long
// line costs more than the edit itself. The caret is measured once, when shown.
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

} // namespace

// Collects the changes of one operation so that Change is raised once, at its end.
class RichTextBox::ChangeScope {
public:
    explicit ChangeScope(RichTextBox &box) : m_box(box) { ++m_box.m_scopeDepth; }
    ~ChangeScope() {
        if (--m_box.m_scopeDepth == 0 && m_box.m_changedInScope) {
            m_box.m_changedInScope = false;
            emit m_box.Change();
        }
    }
    ChangeScope(const ChangeScope &) = delete;
    ChangeScope &operator=(const ChangeScope &) = delete;

private:
    RichTextBox &m_box;
};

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
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto *doc = new QTextDocument(this);
    doc->setDocumentLayout(new LazyLineLayout(doc, &m_displayOnly));
    setDocument(doc);
    keepFontUnshaped();
    connect(document(), &QTextDocument::contentsChange, this, &RichTextBox::onContentsChange);
    setBackColor(m_backColor);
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
    QString inserted;
    if (whole && m_wholeText->size() == newLength - m_pieces.count()) {
        // The whole text was written: share the caller's string instead of copying it back.
        if (*m_wholeText == m_text)
            return;
        m_encoding.lineEnds.clear();
        m_text = *m_wholeText;
    } else if (!consistent) {
        const QString text = documentText(0, newLength);
        if (text == m_text)
            return;
        m_encoding.lineEnds.clear();
        m_text = text;
    } else {
        inserted = documentText(position, position + addedHere);
        if (textRemoved == inserted.size() &&
            QStringView(m_text).mid(textPosition, textRemoved) == QStringView(inserted))
            return; // formatting only, or pieces cut anew
        m_encoding.lineEnds.replace(m_text, textPosition, textRemoved, inserted);
        m_text.replace(textPosition, textRemoved, inserted);
    }
    if (m_scopeDepth > 0)
        m_changedInScope = true;
    else
        emit Change();
}

void RichTextBox::setText(const QString &text) {
    ChangeScope scope(*this);
    const QTextCharFormat format = formatForInsert();
    const bool undo = document()->isUndoRedoEnabled();
    document()->setUndoRedoEnabled(false);
    const QString normalized = normalizeLineBreaks(text);
    m_wholeText = &normalized;
    QTextCursor c(document());
    c.beginEditBlock();
    c.select(QTextCursor::Document);
    c.insertText(normalized, format);
    cutLongLines(document(), 0, normalized);
    c.endEditBlock();
    m_wholeText = nullptr;
    if (text.isEmpty())
        c.setBlockCharFormat(format);
    place(c, 0, 0);
    c.setCharFormat(format);
    setCaret(c);
    document()->setUndoRedoEnabled(undo);
}

void RichTextBox::replaceAllText(const QString &text) {
    QTextCursor c = caret();
    place(c, 0, int(m_text.size()));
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

namespace {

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

} // namespace

// The blanks that start the line of the cursor's selection, up to it.
static QString leadingBlanks(const QTextCursor &cursor) {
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

// Calls visit(text, format) for each formatted piece of [start, end), with
// '\n' pieces between blocks.
template <typename Visit>
static void forEachFragment(const QTextDocument *doc, int start, int end, Visit visit) {
    for (QTextBlock block = doc->findBlock(start); block.isValid() && block.position() <= end;
         block = block.next()) {
        if (block.position() > start && !isPieceBreak(block))
            visit(QStringLiteral("\n"), block.charFormat());
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            const int from = qMax(start, f.position());
            const int to = qMin(end, f.position() + f.length());
            if (from < to)
                visit(plainFromSelection(f.text().mid(from - f.position(), to - from)),
                      f.charFormat());
        }
        if (block.position() + block.length() > end)
            break;
    }
}

QString RichTextBox::SelRTF() const {
    const QTextCursor c = caret();
    RtfRuns runs;
    const QFont base = document()->defaultFont();
    forEachFragment(document(), c.selectionStart(), c.selectionEnd(),
                    [&](const QString &text, const QTextCharFormat &format) {
                        runs.append({text, rtfFormat(format, base)});
                    });
    return QString::fromLatin1(writeRtf(runs));
}

void RichTextBox::setSelRTF(const QString &rtf) {
    const QByteArray bytes = rtfBytes(rtf);
    if (!looksLikeRtf(bytes)) {
        replaceSelection(rtf);
        return;
    }
    const RtfReadResult read = readRtf(bytes);
    ChangeScope scope(*this);
    QTextCursor c = caret();
    beginEdit(c);
    c.removeSelectedText();
    const int start = c.position();
    for (const RtfRun &run : read.runs)
        c.insertText(normalizeLineBreaks(run.text), charFormat(run.format));
    evenPieces(document(), start, c.position());
    endEdit(c);
    setCaret(c);
}

template <typename T, typename Get> std::optional<T> RichTextBox::uniformValue(Get get) const {
    const QTextCursor c = caret();
    const QFont base = document()->defaultFont();
    if (!c.hasSelection())
        return get(c.charFormat(), base);
    std::optional<T> value;
    bool mixed = false;
    forEachFragment(document(), c.selectionStart(), c.selectionEnd(),
                    [&](const QString &text, const QTextCharFormat &format) {
                        if (mixed || text == QLatin1String("\n"))
                            return;
                        const T v = get(format, base);
                        if (!value)
                            value = v;
                        else if (!(*value == v))
                            mixed = true;
                    });
    if (mixed)
        return std::nullopt;
    if (!value) // only line breaks selected
        return get(c.charFormat(), base);
    return value;
}

void RichTextBox::mergeFormat(const QTextCharFormat &format) {
    // Acts on the selection, or at a bare caret on what is typed next;
    // an empty text keeps it for its one empty line. Formatting raises no Change.
    QTextCursor c = caret();
    beginEdit(c);
    c.mergeCharFormat(format);
    endEdit(c);
    setCaret(c);
    if (m_text.isEmpty())
        QTextCursor(document()).mergeBlockCharFormat(format);
}

std::optional<QString> RichTextBox::SelFontName() const {
    return uniformValue<QString>(
        [](const QTextCharFormat &f, const QFont &base) { return resolvedFont(f, base).family(); });
}

void RichTextBox::setSelFontName(const QString &name) {
    QTextCharFormat f;
    f.setFontFamilies({name});
    mergeFormat(f);
}

std::optional<double> RichTextBox::SelFontSize() const {
    return uniformValue<double>([](const QTextCharFormat &f, const QFont &base) {
        return resolvedFont(f, base).pointSizeF();
    });
}

void RichTextBox::setSelFontSize(double points) {
    if (!(points > 0 && points <= 1638))
        return; // the control refuses sizes it cannot show
    QTextCharFormat f;
    f.setFontPointSize(points);
    mergeFormat(f);
}

std::optional<bool> RichTextBox::SelBold() const {
    return uniformValue<bool>(
        [](const QTextCharFormat &f, const QFont &base) { return resolvedFont(f, base).bold(); });
}

void RichTextBox::setSelBold(bool bold) {
    QTextCharFormat f;
    f.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    mergeFormat(f);
}

std::optional<bool> RichTextBox::SelItalic() const {
    return uniformValue<bool>(
        [](const QTextCharFormat &f, const QFont &base) { return resolvedFont(f, base).italic(); });
}

void RichTextBox::setSelItalic(bool italic) {
    QTextCharFormat f;
    f.setFontItalic(italic);
    mergeFormat(f);
}

std::optional<ColorNumber> RichTextBox::SelColor() const {
    const QColor text = palette().color(QPalette::Text);
    return uniformValue<ColorNumber>([text](const QTextCharFormat &f, const QFont &) {
        return numberFromColor(f.hasProperty(QTextFormat::ForegroundBrush) ? f.foreground().color()
                                                                           : text);
    });
}

void RichTextBox::setSelColor(ColorNumber color) {
    QTextCharFormat f;
    f.setForeground(colorFromNumber(color, palette()));
    mergeFormat(f);
}

void RichTextBox::setBackColor(ColorNumber color) {
    m_backColor = color;
    QPalette p = palette();
    p.setColor(QPalette::Base, colorFromNumber(color, QPalette()));
    setPalette(p);
}

int RichTextBox::Find(const QString &text, int start, int end, int options) {
    if (text.isEmpty())
        return -1;
    const int length = m_text.size();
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

bool RichTextBox::LoadFile(const QString &path, FileType type, QString *error) {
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
    QPlainTextEdit::inputMethodEvent(event);
    evenTouchedPieces();
}

void RichTextBox::dropEvent(QDropEvent *event) {
    QPlainTextEdit::dropEvent(event);
    evenTouchedPieces();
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

} // namespace editing
