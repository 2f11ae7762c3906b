/*
 * Stateless helpers between a text document and plain strings, cursors and RTF. On the way out,
 * rtfRuns walks a range and rtfFormat fills what each piece leaves unset from the document's
 * default font. On the way in, charFormat turns such a format back into a character format.
 */
#include "editing/text/rich_text.h"

namespace editing {

namespace rich_text {

// Swaps one character for one, so length and offsets stay the same.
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
            // The bound check covers a CR at the very end; "a\r\n\rb" becomes "a\n\nb".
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
        // One wide character switches the whole string: "é" alone is the byte E9, but beside "€"
        // it becomes C3 A9.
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
    // A font sized in pixels reports -1 points, hence the fallback.
    out.fontSize = font.pointSizeF() > 0 ? font.pointSizeF() : 12;
    out.bold = font.bold();
    out.italic = font.italic();
    out.underline = font.underline();
    // Without this test, text with no colour of its own would come out black, the colour of a
    // default brush.
    if (format.hasProperty(QTextFormat::ForegroundBrush))
        out.color = format.foreground().color();
    return out;
}

QTextCharFormat charFormat(const RtfFormat &format) {
    QTextCharFormat out;
    if (!format.fontName.isEmpty())
        out.setFontFamilies({format.fontName});
    out.setFontPointSize(format.fontSize);
    // Set even when not bold, so that a bold default font cannot show through.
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

} // namespace editing
