/*
 * Answers what assistive technology asks about the text box and carries out the edits it requests.
 * Qt calls the factory at the end for a RichTextBox, and the object it makes keeps no state of its
 * own, so each answer is worked out from the box at that moment. Offsets passed in and out are
 * text positions; they go through documentPosition before a cursor uses them, and cursor positions
 * come back through textPosition. Installation has to come before the first query for a box,
 * because Qt keeps the interface it first made for an object. Changes travel the other way, as
 * events sent by announceTextChange.
 */
#include "editing/text/rich_text_box_accessible.h"

#include "editing/text/rich_text_box.h"

#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>

#include <tuple>
#include <utility>

namespace editing {

namespace {

// How far a word, a sentence or a character is looked for around an offset:
// the boundaries are found in that much text, never in the whole document.
constexpr int kBoundaryReach = 4096;

// The widget base supplies what every control has (name, geometry, parent); the two text
// interfaces are separate bases, which Qt reaches through interface_cast.
class AccessibleRichTextBox : public QAccessibleWidget,
                              public QAccessibleTextInterface,
                              public QAccessibleEditableTextInterface {
public:
    // The role stays EditableText for a read-only box too; state() tells the two apart.
    explicit AccessibleRichTextBox(RichTextBox *box)
        : QAccessibleWidget(box, QAccessible::EditableText) {}

    // Each interface is a different subobject, so the pointer must be converted to that base
    // before it becomes void*. Returning plain this would give callers the wrong function table.
    void *interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        if (type == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    // Value is the content of the box; the name, description and other kinds are left to the
    // widget base.
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value)
            return box()->Text(); // shared with the mirror, not copied
        return QAccessibleWidget::text(t);
    }

    // Read afresh on each call, so switching the box to read-only shows at once. The editable and
    // readOnly flags are always opposites.
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.multiLine = true;
        s.selectableText = true;
        s.editable = !box()->isReadOnly();
        s.readOnly = box()->isReadOnly();
        return s;
    }

    // ---- text ----------------------------------------------------------------

    int characterCount() const override { return int(box()->Text().size()); }

    // A negative end means the end of the text, and offsets out of range are clamped. With 10
    // characters, (4, -1) gives 4 to 10, while (7, 3) gives an empty string because the end is
    // never put before the start.
    QString text(int startOffset, int endOffset) const override {
        const QString all = box()->Text();
        const int from = qBound(0, startOffset, int(all.size()));
        const int to = endOffset < 0 ? int(all.size()) : qBound(from, endOffset, int(all.size()));
        return all.mid(from, to - from); // the whole of it is shared, not copied
    }

    // The cursor's position also counts the hidden breaks between pieces of long lines, so it must
    // be converted before it is reported.
    int cursorPosition() const override {
        return box()->textPosition(box()->textCursor().position());
    }

    // An offset out of range goes to the nearer end of the text. Any selection is dropped.
    void setCursorPosition(int position) override {
        box()->setSelStart(qBound(0, position, characterCount()));
    }

    int selectionCount() const override { return box()->textCursor().hasSelection() ? 1 : 0; }

    // There is at most one selection, index 0. For another index, or with nothing selected, both
    // offsets are 0.
    void selection(int selectionIndex, int *startOffset, int *endOffset) const override {
        *startOffset = *endOffset = 0;
        if (selectionIndex != 0 || !box()->textCursor().hasSelection())
            return;
        *startOffset = box()->SelStart();
        *endOffset = *startOffset + box()->SelLength();
    }

    void addSelection(int startOffset, int endOffset) override {
        setSelection(0, startOffset, endOffset);
    }

    // Putting the caret where it already stands drops the selection and leaves the text alone.
    void removeSelection(int selectionIndex) override {
        if (selectionIndex == 0)
            setCursorPosition(cursorPosition());
    }

    // The start is the anchor and the end is where the caret goes, so (8, 3) selects 3 to 8 with
    // the caret at 3.
    void setSelection(int selectionIndex, int startOffset, int endOffset) override {
        if (selectionIndex != 0)
            return;
        const int count = characterCount();
        const int anchor = qBound(0, startOffset, count);
        const int position = qBound(0, endOffset, count);
        QTextCursor c = box()->textCursor();
        // At a hidden break one text position has two document positions. The upper end takes the
        // end of the piece before the break and the lower end the start of the piece after it, so
        // the selection does not reach across a hidden break at either edge.
        c.setPosition(box()->documentPosition(anchor, anchor > position));
        c.setPosition(box()->documentPosition(position, position > anchor),
                      QTextCursor::KeepAnchor);
        box()->setTextCursor(c);
    }

    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int *startOffset,
                         int *endOffset) const override {
        return around(0, offset, type, startOffset, endOffset);
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int *startOffset,
                             int *endOffset) const override {
        return around(-1, offset, type, startOffset, endOffset);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int *startOffset,
                            int *endOffset) const override {
        return around(1, offset, type, startOffset, endOffset);
    }

    // The result is in screen coordinates. The offset after the last character has no character,
    // so it gives an empty rectangle.
    QRect characterRect(int offset) const override {
        const int count = characterCount();
        if (offset < 0 || offset >= count)
            return QRect();
        QTextCursor c(box()->document());
        c.setPosition(box()->documentPosition(offset));
        const QRect at = box()->cursorRect(c);
        // The width is the distance to the next cursor position: lefts of 40 and 49 give 9. The
        // average width stands in where that distance says nothing: at a line break, where the
        // next position is on another row, or where it is not further right.
        int width = QFontMetrics(box()->font()).averageCharWidth();
        if (!c.atBlockEnd()) {
            c.setPosition(c.position() + 1);
            const QRect next = box()->cursorRect(c);
            if (next.top() == at.top() && next.left() > at.left())
                width = next.left() - at.left();
        }
        const QRect inViewport(at.left(), at.top(), width, at.height());
        return QRect(box()->viewport()->mapToGlobal(inViewport.topLeft()), inViewport.size());
    }

    // Outside the viewport the answer is -1; inside it, the text position nearest to the point,
    // even when no character lies under it.
    int offsetAtPoint(const QPoint &point) const override {
        const QPoint at = box()->viewport()->mapFromGlobal(point);
        if (!box()->viewport()->rect().contains(at))
            return -1;
        return box()->textPosition(box()->cursorForPosition(at).position());
    }

    // Shows the start of the range without moving the caret.
    void scrollToSubstring(int startIndex, int /*endIndex*/) override {
        QTextCursor c(box()->document());
        c.setPosition(box()->documentPosition(qBound(0, startIndex, characterCount())));
        // The vertical bar of a plain text edit steps in lines, not pixels, so its value is
        // compared with a block number. With 30 lines in view and the bar at 100, block 200 sets
        // it to 185, which puts the target about halfway down. The inner qMax prevents a division
        // by zero.
        QScrollBar *vertical = box()->verticalScrollBar();
        const int lines = qMax(1, box()->viewport()->height() /
                                      qMax(1, QFontMetrics(box()->font()).lineSpacing()));
        const int block = c.block().blockNumber();
        if (block < vertical->value() || block >= vertical->value() + lines)
            vertical->setValue(block - lines / 2);
        // Measured only after the vertical move, as the rectangle is relative to the viewport.
        // With a left of 900 and a width of 600 the bar moves on by 600, which brings the position
        // to the middle; the bar itself keeps the value within its range.
        const QRect r = box()->cursorRect(c);
        if (r.left() < 0 || r.right() > box()->viewport()->width()) {
            QScrollBar *horizontal = box()->horizontalScrollBar();
            horizontal->setValue(horizontal->value() + r.left() - box()->viewport()->width() / 2);
        }
    }

    // The format of the character at offset, over the run of its fragment.
    QString attributes(int offset, int *startOffset, int *endOffset) const override {
        const int count = characterCount();
        *startOffset = *endOffset = -1;
        if (offset < 0 || offset >= count)
            return QString();
        const int pos = box()->documentPosition(offset);
        // These are the values for a position that no fragment covers, such as a line break: the
        // block's character format, over one character.
        const QTextBlock block = box()->document()->findBlock(pos);
        QTextCharFormat format = block.charFormat();
        int from = pos;
        int to = pos + 1;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (f.position() <= pos && pos < f.position() + f.length()) {
                format = f.charFormat();
                from = f.position();
                to = f.position() + f.length();
                break;
            }
        }
        *startOffset = box()->textPosition(from);
        *endOffset = qMax(*startOffset + 1, box()->textPosition(to));
        // The format may set only some font properties; the rest come from the box's font, so what
        // is reported is the font in effect.
        const QFont font = format.font().resolve(box()->font());
        QString out;
        // Writes one pair in the form name:value; such as font-size:10pt;
        const auto add = [&out](const char *name, const QString &value) {
            out += QLatin1String(name) + QLatin1Char(':') + value + QLatin1Char(';');
        };
        add("font-family", QLatin1Char('"') + font.family() + QLatin1Char('"'));
        add("font-size", QString::number(font.pointSizeF()) + QLatin1String("pt"));
        add("font-style", font.italic() ? QStringLiteral("italic") : QStringLiteral("normal"));
        add("font-weight", QString::number(font.weight()));
        if (font.underline())
            add("text-underline-style", QStringLiteral("solid"));
        const QColor color = format.hasProperty(QTextFormat::ForegroundBrush)
                                 ? format.foreground().color()
                                 : box()->palette().color(QPalette::Text);
        add("color",
            QStringLiteral("rgb(%1,%2,%3)").arg(color.red()).arg(color.green()).arg(color.blue()));
        return out;
    }

    // ---- editing, through the control's own members (Change, undo) ----------

    void deleteText(int startOffset, int endOffset) override {
        // Deleting is replacing with nothing, and inserting is replacing an empty range, so the
        // read-only check and the clamping are in one place.
        replaceText(startOffset, endOffset, QString());
    }
    void insertText(int offset, const QString &text) override { replaceText(offset, offset, text); }
    // The offsets may come in either order: (9, 4) replaces 4 to 9. A read-only box is left as it
    // is.
    void replaceText(int startOffset, int endOffset, const QString &text) override {
        if (box()->isReadOnly())
            return;
        const int from = qBound(0, qMin(startOffset, endOffset), characterCount());
        const int to = qBound(from, qMax(startOffset, endOffset), characterCount());
        // The order matters: setSelLength selects from the start just set, and setSelText replaces
        // that selection.
        box()->setSelStart(from);
        box()->setSelLength(to - from);
        box()->setSelText(text);
    }

private:
    RichTextBox *box() const { return static_cast<RichTextBox *>(object()); }

    // The span of the kind at (0), before (-1) or after (1) offset.
    QString around(int which, int offset, QAccessible::TextBoundaryType type, int *startOffset,
                   int *endOffset) const {
        const QString all = box()->Text();
        const int count = int(all.size());
        *startOffset = *endOffset = -1;
        // An offset equal to the length is valid: it is the caret after the last character.
        if (offset < 0 || offset > count)
            return QString();
        if (type == QAccessible::NoBoundary) {
            *startOffset = 0;
            *endOffset = count;
            return which == 0 ? all : QString();
        }
        // Lines and paragraphs are the same here: a real line, however it is wrapped on screen.
        const auto [from, to] =
            type == QAccessible::LineBoundary || type == QAccessible::ParagraphBoundary
                ? lineSpan(which, offset)
                : finderSpan(all, which, offset, type);
        // A missing or empty span leaves both offsets at -1. This happens for the empty last line
        // after a final line break.
        if (from < 0 || from >= to)
            return QString();
        *startOffset = from;
        *endOffset = to;
        return all.mid(from, to - from);
    }

    // A real line with its line break, as in the file: the pieces of a long
    // line are one line here.
    std::pair<int, int> lineSpan(int which, int offset) const {
        const int count = characterCount();
        auto [start, end] = box()->lineAt(offset);
        // Adding 1 to the end steps over the break into the next line, and subtracting 1 from the
        // start lands on the break of the line before. In "ab\ncd", offset 1 gives 0 to 3, the
        // line after it 3 to 5, and the line before offset 4 is 0 to 3 again.
        if (which == 1) {
            if (end >= count)
                return {-1, -1};
            std::tie(start, end) = box()->lineAt(end + 1);
        } else if (which == -1) {
            if (start == 0)
                return {-1, -1};
            std::tie(start, end) = box()->lineAt(start - 1);
        }
        return {start, end < count ? end + 1 : end};
    }

    // Characters, words and sentences as the text's boundaries have them,
    // found in the text within kBoundaryReach of offset.
    static std::pair<int, int> finderSpan(const QString &all, int which, int offset,
                                          QAccessible::TextBoundaryType type) {
        // The finder reads the window in place and counts from its start, so from is taken off
        // going in and added again coming out. For offset 10000 in a long text the window begins
        // at 5904. A word or sentence that runs past the window is cut at its edge.
        const int count = int(all.size());
        const int from = qMax(0, offset - kBoundaryReach);
        const int to = qMin(count, offset + kBoundaryReach);
        const QTextBoundaryFinder::BoundaryType kind =
            type == QAccessible::CharBoundary   ? QTextBoundaryFinder::Grapheme
            : type == QAccessible::WordBoundary ? QTextBoundaryFinder::Word
                                                : QTextBoundaryFinder::Sentence;
        QTextBoundaryFinder finder(kind, all.constData() + from, to - from);
        finder.setPosition(offset - from);
        // Steps back to the start of the span that holds the offset. In "one two", offset 5 goes
        // back to 4 and the span is 4 to 7. Spaces form spans too, so the one before it is 3 to 4.
        if (!finder.isAtBoundary())
            finder.toPreviousBoundary();
        int start = int(finder.position());
        int end = int(finder.toNextBoundary());
        if (which == -1) {
            // The search for the end has moved the finder on, or to -1 at the end of the text, so
            // it must be put back before it can look backwards.
            finder.setPosition(start);
            end = start;
            start = int(finder.toPreviousBoundary());
        } else if (which == 1) {
            start = end;
            end = int(finder.toNextBoundary());
        }
        // The finder gives -1 when no boundary is left, as for the span after the last one.
        if (start < 0 || end < 0)
            return {-1, -1};
        return {from + start, from + end};
    }
};

// Null tells Qt to go on to other factories. Qt also asks with the names of base classes, so a
// class derived from RichTextBox gets this interface unless it has its own. Qt takes ownership of
// the object returned.
QAccessibleInterface *accessibleRichTextBox(const QString &className, QObject *object) {
    if (className == QLatin1String(RichTextBox::staticMetaObject.className()))
        if (auto *box = qobject_cast<RichTextBox *>(object))
            return new AccessibleRichTextBox(box);
    return nullptr;
}

} // namespace

void installAccessibleRichTextBox() {
    // The static runs its initializer once, so later calls do nothing. The comma gives it a value,
    // as installFactory returns none.
    static const bool installed = (QAccessible::installFactory(&accessibleRichTextBox), true);
    Q_UNUSED(installed);
}

// Sends at most one event: replacing "cat" by "dog" is a single update, not a removal and an
// insertion. The event can live on the stack because it is handled before updateAccessibility
// returns.
void announceTextChange(RichTextBox *box, int position, const QString &removed,
                        const QString &inserted) {
    if (removed.isEmpty() && inserted.isEmpty())
        return;
    if (removed.isEmpty()) {
        QAccessibleTextInsertEvent event(box, position, inserted);
        QAccessible::updateAccessibility(&event);
    } else if (inserted.isEmpty()) {
        QAccessibleTextRemoveEvent event(box, position, removed);
        QAccessible::updateAccessibility(&event);
    } else {
        QAccessibleTextUpdateEvent event(box, position, removed, inserted);
        QAccessible::updateAccessibility(&event);
    }
}

} // namespace editing
