#include "editing/text/rich_text_box.h"

#include "editing/dialogs/twips.h"
#include "editing/files/text_codec.h"
#include "editing/rtf/rtf.h"
#include "editing/text/file_loading.h"
#include "editing/text/piece_document.h"
#include "editing/text/rich_text.h"
#include "editing/text/rich_text_box_accessible.h"
#include "editing/text/typing_repaint.h"

#include <QAccessible>

#include <QPrinter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>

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

RtfRuns rtfRuns(const QTextDocument *doc, int start, int end) {
    RtfRuns runs;
    const QFont base = doc->defaultFont();
    forEachFragment(doc, start, end, [&](const QString &text, const QTextCharFormat &format) {
        runs.append({text, rtfFormat(format, base)});
    });
    return runs;
}

} // namespace rich_text

using namespace rich_text;

namespace {

// Lays a changed line out when it is next shown or measured, not at once:
// an edit of a long line off screen, or several edits in one command, then
// cost no layout. A changed line on the screen is laid out at once, so that
// only its row is painted again (all below it too when its height changed).
class LazyLineLayout : public QPlainTextDocumentLayout {
public:
    LazyLineLayout(QTextDocument *doc, const bool *displayOnly,
                   std::function<bool(const QTextBlock &)> shown)
        : QPlainTextDocumentLayout(doc), m_blockCount(doc->blockCount()),
          m_displayOnly(displayOnly), m_shown(std::move(shown)) {}

protected:
    void documentChanged(int from, int removed, int added) override {
        if (*m_displayOnly)
            return; // the line's colours: it is laid out again when shown
        QTextDocument *doc = document();
        const QTextBlock first = doc->findBlock(from);
        const QTextBlock last = doc->findBlock(qMax(0, from + removed + added - 1));
        if (first == last && first.isValid() && first.length() &&
            doc->blockCount() == m_blockCount && !m_shown(first)) {
            // Off the screen, nothing shown moves: the lines above the first
            // shown one do not place it, and a line that does not wrap keeps
            // its line count of one.
            first.layout()->clearLayout();
            return;
        }
        QPlainTextDocumentLayout::documentChanged(from, removed, added);
        m_blockCount = doc->blockCount();
    }

private:
    int m_blockCount;
    const bool *m_displayOnly;
    std::function<bool(const QTextBlock &)> m_shown;
};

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

RichTextBox::UndoStep::UndoStep(RichTextBox &box) : m_box(box) {
    m_box.m_undo.open();
}

RichTextBox::UndoStep::~UndoStep() {
    m_box.m_undo.close();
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
    doc->setDocumentLayout(new LazyLineLayout(
        doc, &m_displayOnly, [this](const QTextBlock &block) { return isShownNow(block); }));
    setDocument(doc);
    m_mirror.follow(doc);
    m_undo.follow(doc);
    keepFontUnshaped();
    connect(document(), &QTextDocument::contentsChange, this, &RichTextBox::onContentsChange);
    setBackColor(m_backColor);
    new TypingRepaint(*this); // a child: lives as long as the box
    // Assistive technology hears of changes of the text from us, in text
    // positions: the widget's own events tell document positions, with a
    // break at every piece of a long line.
    for (QObject *child : children()) {
        if (child->inherits("QWidgetTextControl"))
            disconnect(document(), &QTextDocument::contentsChange, child, nullptr);
    }
}

void RichTextBox::onContentsChange(int position, int removed, int added) {
    const bool tell = QAccessible::isActive(); // a screen reader listens
    const TextMirror::Edit edit =
        m_mirror.apply(position, removed, added, m_undo.takeRestoredEncoding(), tell);
    if (edit.touched && m_scopeDepth == 0)
        noteTouched(edit.touched->first, edit.touched->second);
    if (edit.lostEnds)
        m_undo.noteLostEnds();
    if (!edit.changed)
        return;
    if (tell) // once the mirror holds the new text, which a listener may read
        announceTextChange(this, edit.position, edit.removed, edit.inserted);
    if (m_scopeDepth > 0)
        m_changedInScope = true;
    else
        emit Change();
}

TextChange RichTextBox::takeTextChange() {
    return m_mirror.takeChange();
}

void RichTextBox::setText(const QString &text) {
    ChangeScope scope(*this);
    const QTextCharFormat format = formatForInsert();
    const bool undo = document()->isUndoRedoEnabled();
    document()->setUndoRedoEnabled(false);
    const QString normalized = normalizeLineBreaks(text);
    // The same text again is no change: no Change, and its lines keep their ends.
    const bool same = normalized == m_mirror.text();
    const bool changedBefore = m_changedInScope;
    const LineEnds ends = m_mirror.encoding().lineEnds;
    const QTextBlock first = document()->firstBlock();
    const QTextBlockFormat firstBlockFormat = first.blockFormat();
    const QTextCharFormat firstCharFormat = first.charFormat();
    m_mirror.expectWholeText(&normalized);
    QTextCursor c(document());
    c.beginEditBlock();
    // Emptied at once rather than line by line; the first line keeps its formats.
    document()->clear();
    c.setBlockFormat(firstBlockFormat);
    c.setBlockCharFormat(firstCharFormat);
    c.insertText(normalized, format);
    cutLongLines(document(), 0, normalized);
    c.endEditBlock();
    m_mirror.expectWholeText(nullptr);
    if (same) {
        m_changedInScope = changedBefore;
        m_mirror.setLineEnds(ends);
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

void RichTextBox::replaceAllText(const QString &text, const TextEncoding &encoding) {
    ChangeScope scope(*this); // Change once the text has its line ends
    UndoStep step(*this);
    replaceAllText(text);
    m_mirror.setEncoding(encoding);
    m_undo.noteLostEnds();
}

bool RichTextBox::isContinuationPiece(const QTextBlock &block) const {
    return isPieceBreak(block);
}

int RichTextBox::lineNumberOfBlock(const QTextBlock &block) const {
    return m_mirror.lineNumberOfBlock(block);
}

std::pair<int, int> RichTextBox::lineAt(int textPosition) const {
    return m_mirror.lineAt(textPosition);
}

// An edit from outside our members (a key, the input method, a drop, undo)
// may leave a piece too long or too short: evened once the event is done,
// or at the latest when the event loop comes back.
void RichTextBox::noteTouched(int from, int to) {
    if (!m_touched) {
        m_touched = std::make_pair(from, to);
        QTimer::singleShot(0, this, &RichTextBox::evenTouchedPieces);
        return;
    }
    m_touched->first = qMin(m_touched->first, from);
    m_touched->second = qMax(m_touched->second, to);
}

void RichTextBox::evenTouchedPieces() {
    if (!m_touched)
        return;
    const int length = int(m_mirror.text().size());
    const int from = m_mirror.toDoc(qBound(0, m_touched->first, length), true);
    const int to = m_mirror.toDoc(qBound(0, m_touched->second, length));
    m_touched.reset();
    if (!piecesNeedEvening(document(), from, to))
        return;
    // Counted as one of our members: its own change of the document is no
    // outside edit, and it changes no text, so it raises no Change.
    ++m_scopeDepth;
    QTextCursor c(document());
    // Part of the edit that caused it: one undo step takes both back.
    c.joinPreviousEditBlock();
    evenPieces(document(), from, to);
    c.endEditBlock();
    --m_scopeDepth;
    if (!m_deferred)
        ensureCursorVisible();
}

int RichTextBox::SelStart() const {
    return m_mirror.toText(caret().selectionStart());
}

void RichTextBox::setSelStart(int start) {
    QTextCursor c = caret();
    const int at = m_mirror.toDoc(qBound(0, start, int(m_mirror.text().size())));
    place(c, at, at);
    setCaret(c);
}

int RichTextBox::SelLength() const {
    const QTextCursor c = caret();
    return m_mirror.toText(c.selectionEnd()) - m_mirror.toText(c.selectionStart());
}

void RichTextBox::setSelLength(int length) {
    QTextCursor c = caret();
    const int start = c.selectionStart();
    const int from = m_mirror.toText(start);
    const int to = from + qBound(0, length, int(m_mirror.text().size()) - from);
    place(c, start, to == from ? start : m_mirror.toDoc(to, true));
    setCaret(c);
}

QString RichTextBox::SelText() const {
    const QTextCursor c = caret();
    const int from = m_mirror.toText(c.selectionStart());
    return m_mirror.text().mid(from, m_mirror.toText(c.selectionEnd()) - from);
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
    m_undo.beginEdit(c);
    c.removeSelectedText();
    const int start = c.position();
    c.insertText(normalizeLineBreaks(text), format);
    evenPieces(document(), start, c.position());
    m_undo.endEdit(c);
    setCaret(c);
}

void RichTextBox::setSelText(const QString &text) {
    replaceSelection(text);
}

int RichTextBox::Find(const QString &text, int start, int end, int options) {
    if (text.isEmpty())
        return -1;
    const int length = int(m_mirror.text().size());
    const int from = start < 0 ? SelStart() : qMin(start, length);
    const int to = (end < 0 || end > length) ? length : end;
    const Qt::CaseSensitivity cs =
        (options & rtfMatchCase) ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const qsizetype hit = m_mirror.text().indexOf(text, from, cs);
    if (hit < 0 || hit + text.size() > to)
        return -1;
    QTextCursor c = caret();
    place(c, m_mirror.toDoc(int(hit)), m_mirror.toDoc(int(hit + text.size()), true));
    setCaret(c);
    return int(hit);
}

int RichTextBox::replaceEvery(const QString &text, const QString &replacement, bool matchCase) {
    if (text.isEmpty())
        return 0;
    const Qt::CaseSensitivity cs = matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    QList<int> hits;
    for (qsizetype at = m_mirror.text().indexOf(text, 0, cs); at >= 0;
         at = m_mirror.text().indexOf(text, at + text.size(), cs))
        hits.append(int(at));
    if (hits.isEmpty())
        return 0;
    const QString with = normalizeLineBreaks(replacement);
    ChangeScope scope(*this);
    QTextCursor c(document());
    m_undo.beginEdit(c);
    // From the bottom up, so that the positions above stay where they were.
    for (auto it = hits.crbegin(); it != hits.crend(); ++it) {
        place(c, *it + 1, *it + 1);
        const QTextCharFormat format = c.charFormat();
        c.setPosition(*it);
        c.setPosition(*it + int(text.size()), QTextCursor::KeepAnchor);
        c.insertText(with, format);
    }
    m_undo.endEdit(c);
    // The last hit moved by what the ones above it added or took away.
    const int last = hits.last() + (int(hits.size()) - 1) * int(with.size() - text.size());
    QTextCursor after = caret();
    place(after, last + int(with.size()), last + int(with.size()));
    setCaret(after);
    return int(hits.size());
}

QString RichTextBox::SelRTF() const {
    const QTextCursor c = caret();
    return QString::fromLatin1(writeRtf(rtfRuns(document(), c.selectionStart(), c.selectionEnd())));
}

QByteArray RichTextBox::startFormatRtf(const QString &text) const {
    // What text written at the start would take, as setText gives it.
    const QTextCursor start(document());
    return writeRtf(
        {{text, rtfFormat(withoutPieceBreak(start.charFormat()), document()->defaultFont())}});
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
    m_undo.beginEdit(c);
    c.removeSelectedText();
    const int start = c.position();
    for (const RtfRun &run : read.runs)
        c.insertText(normalizeLineBreaks(run.text), charFormat(run.format));
    evenPieces(document(), start, c.position());
    m_undo.endEdit(c);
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
    m_undo.beginEdit(c);
    c.mergeCharFormat(format);
    m_undo.endEdit(c);
    setCaret(c);
    if (m_mirror.text().isEmpty())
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

bool RichTextBox::LoadFile(const QString &path, FileType type, QString *error, QByteArray *bytes) {
    ChangeScope scope(*this);
    const bool undo = document()->isUndoRedoEnabled();
    QString before; // kept only while a large file fills the document
    // Refuses a file too large; a large one is read beside the GUI thread and
    // goes into the document part by part, while a progress bar shows.
    PartFiller filler(document(), formatForInsert(), &charFormat);
    LoadedFile read = loadFile(this, path, type == rtfText, [&](LoadedFile &file) {
        if (!filler.started())
            before = m_mirror.text();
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
        m_mirror.setEncoding(TextEncoding());
    } else if (filler.started()) {
        m_mirror.setEncoding(read.decoded.encoding);
        QTextCursor c(document());
        place(c, 0, 0);
        setCaret(c);
    } else {
        DecodedText decoded = std::move(read.decoded);
        setText(decoded.text);
        m_mirror.setEncoding(decoded.encoding); // after the text: it holds the end of each line
    }
    m_loadedFrom = read.disk;
    if (bytes)
        *bytes = std::move(read.bytes);
    document()->setUndoRedoEnabled(undo);
    return true;
}

WriteResult RichTextBox::SaveFile(const QString &path, FileType type, Durability durability) const {
    if (type != rtfRTF)
        return writeTextFile(path, m_mirror.text(), m_mirror.encoding(), durability);
    return writeRtfFile(path, rtfRuns(document(), 0, document()->characterCount() - 1), durability);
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

bool RichTextBox::isShownNow(const QTextBlock &block) const {
    if (!viewport()->isVisible())
        return false;
    // The shown lines above it were laid out when they were painted.
    const qreal bottom = viewport()->height();
    qreal top = contentOffset().y();
    for (QTextBlock b = firstVisibleBlock(); b.isValid() && top <= bottom; b = b.next()) {
        if (b == block)
            return true;
        if (b.isVisible())
            top += blockBoundingRect(b).height();
    }
    return false;
}

QRectF RichTextBox::shownGeometry(const QTextBlock &block) const {
    return blockBoundingGeometry(block).translated(contentOffset());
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
