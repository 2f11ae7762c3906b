// The selection's formats: as RTF, and one format value at a time.
#include "editing/text/piece_document.h"
#include "editing/text/rich_text_box.h"
#include "editing/text/rich_text.h"

#include <QTextDocumentFragment>

namespace editing {

using namespace rich_text;

// Each stretch of one format becomes one run, in text order. Latin-1 maps every byte to the
// character of the same value, so the RTF bytes pass through the string unchanged.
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

QByteArray RichTextBox::startFormatRtf(const QString &text) const {
    // What text written at the start would take, as setText gives it.
    const QTextCursor start(document());
    // The whole text is one run with one format. The document is only read.
    return writeRtf(
        {{text, rtfFormat(withoutPieceBreak(start.charFormat()), document()->defaultFont())}});
}

void RichTextBox::setSelRTF(const QString &rtf) {
    const QByteArray bytes = rtfBytes(rtf);
    // Decided before anything is removed, so plain text takes the ordinary path of
    // replaceSelection and nothing here is half done.
    if (!looksLikeRtf(bytes)) {
        replaceSelection(rtf);
        return;
    }
    const RtfReadResult read = readRtf(bytes);
    ChangeScope scope(*this);
    QTextCursor c = caret();
    // Removal, insertion and the evening of pieces all lie between beginEdit and endEdit, so they
    // belong to one edit. RTF without any runs just removes the selection.
    beginEdit(c);
    c.removeSelectedText();
    // Taken after the removal, which leaves the cursor at the lower end of the old selection. Each
    // run moves the cursor on, so start to c.position() is exactly the inserted text, the range
    // given to evenPieces.
    const int start = c.position();
    for (const RtfRun &run : read.runs)
        c.insertText(normalizeLineBreaks(run.text), charFormat(run.format));
    evenPieces(document(), start, c.position());
    endEdit(c);
    setCaret(c);
}

// Gives the value that get finds throughout the selection, or nothing when it differs. At a bare
// caret it is the value of the caret's own format.
template <typename T, typename Get> std::optional<T> RichTextBox::uniformValue(Get get) const {
    const QTextCursor c = caret();
    const QFont base = document()->defaultFont();
    if (!c.hasSelection())
        return get(c.charFormat(), base);
    std::optional<T> value;
    bool mixed = false;
    forEachFragment(document(), c.selectionStart(), c.selectionEnd(),
                    [&](const QString &text, const QTextCharFormat &format) {
                        // The format of a line break is not counted: 10 pt, a break in 12 pt and
                        // 10 pt again still give 10. After the first difference the walk goes on,
                        // but the remaining fragments are skipped.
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

// Only the properties set in format change, so making a selection bold keeps its different fonts
// and colours.
void RichTextBox::mergeFormat(const QTextCharFormat &format) {
    // Acts on the selection, or at a bare caret on what is typed next;
    // an empty text keeps it for its one empty line. Formatting raises no Change.
    QTextCursor c = caret();
    beginEdit(c);
    c.mergeCharFormat(format);
    endEdit(c);
    // caret() returned a copy, and with nothing selected the merged format is held by that cursor
    // alone, so it has to be handed back to have an effect on typing.
    setCaret(c);
    if (m_text.isEmpty())
        QTextCursor(document()).mergeBlockCharFormat(format);
}

// The family in effect: resolvedFont works from the format together with the document's default
// font.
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
    // Written as a negated range so that NaN is refused too, as every comparison with it is false.
    // 1638 is accepted; 0 and 1639 leave the format unchanged.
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
    // Normal is set explicitly, not left out: a merge ignores missing properties, so the text
    // would stay bold.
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

// Text without a colour of its own counts as having the palette's text colour, so it is not mixed
// with text explicitly given that same colour.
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

// The number is kept as given, and BackColor returns it without converting back from the palette.
// Only the Base role changes; the other colours of the box's palette stay.
void RichTextBox::setBackColor(ColorNumber color) {
    m_backColor = color;
    QPalette p = palette();
    p.setColor(QPalette::Base, colorFromNumber(color, QPalette()));
    setPalette(p);
}

} // namespace editing
