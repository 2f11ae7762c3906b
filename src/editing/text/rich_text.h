#pragma once
// Helpers for the text control's text and formats: line breaks as the text
// holds them, cursors placed without measuring, formats to and from RTF, and
// the formatted pieces of a document range.
#include "editing/rtf/rtf.h"
#include "editing/text/piece_document.h"

#include <QFont>
#include <QString>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

namespace editing {

namespace rich_text {

inline const char *const kRtfMimeTypes[] = {"text/rtf", "application/rtf", "text/richtext"};

// Block and line separators of the document are our '\n'.
QString plainFromSelection(QString text);
// CR LF and a lone CR are one line break, as in the files.
QString normalizeLineBreaks(const QString &text);
// Places a cursor without measuring its line: outside an edit block every
// cursor move lays out the whole line to know the caret's x, which on a long
// line costs more than the edit itself. The caret is measured once, when shown.
void place(QTextCursor &c, int anchor, int position);
QByteArray rtfBytes(const QString &rtf);
QFont resolvedFont(const QTextCharFormat &format, const QFont &base);
RtfFormat rtfFormat(const QTextCharFormat &format, const QFont &base);
QTextCharFormat charFormat(const RtfFormat &format);

// Calls visit(text, format) for each formatted piece of [start, end), with
// '\n' pieces between blocks.
template <typename Visit>
void forEachFragment(const QTextDocument *doc, int start, int end, Visit visit) {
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

// The formatted pieces of [start, end) as RTF runs.
RtfRuns rtfRuns(const QTextDocument *doc, int start, int end);

} // namespace rich_text

} // namespace editing
