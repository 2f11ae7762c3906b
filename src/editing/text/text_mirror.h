#pragma once
// The text control's own copy of its text, kept in step with the document:
// the text with '\n' line breaks, the hidden breaks of the pieces of long
// lines (line_pieces.h), the encoding with the end of each line, and what
// changed since it was last taken. Every question about the text is answered
// from here, without a copy of the document's text.
#include "editing/changes/text_change.h"
#include "editing/files/text_file.h"
#include "editing/text/line_pieces.h"

#include <QString>

#include <optional>
#include <utility>

class QTextBlock;
class QTextDocument;

namespace editing {

class TextMirror {
public:
    // What one change of the document did to the text.
    struct Edit {
        // The text changed (not only formats, or the pieces cut anew).
        bool changed = false;
        // The change took away ends of lines the main style does not give.
        bool lostEnds = false;
        // The text range the change touched, when the document's report of it
        // was consistent.
        std::optional<std::pair<int, int>> touched;
        // For assistive technology, when asked for: at position, removed
        // became inserted.
        int position = 0;
        QString removed;
        QString inserted;
    };

    void follow(QTextDocument *doc) { m_doc = doc; }

    const QString &text() const { return m_text; }
    const LinePieces &pieces() const { return m_pieces; }
    int toText(int documentPosition) const { return m_pieces.toText(documentPosition); }
    int toDoc(int textPosition, bool endOfPiece = false) const {
        return m_pieces.toDoc(textPosition, endOfPiece);
    }

    const TextEncoding &encoding() const { return m_encoding; }
    void setEncoding(const TextEncoding &encoding) { m_encoding = encoding; }
    void setLineEnds(const LineEnds &ends) { m_encoding.lineEnds = ends; }

    // While the whole text is written as text: the next change that replaces
    // all of the document shares this string instead of copying it back.
    void expectWholeText(const QString *text) { m_wholeText = text; }

    // Follows the document's contentsChange. restored: the encoding an undo or
    // redo brings back with the text it gives back. tell: fill the Edit's
    // texts for assistive technology.
    Edit apply(int position, int removed, int added, std::optional<TextEncoding> restored,
               bool tell);

    // What changed in the text since the last call (the first call: all of it).
    TextChange takeChange();

    // The document's text of [from, to) (document positions) as text() holds it.
    QString documentText(int from, int to) const;
    // The number of the line a block shows, from 1.
    int lineNumberOfBlock(const QTextBlock &block) const;
    // The line a text position is in, as the text positions of its start and
    // of its end, found in the document's blocks.
    std::pair<int, int> lineAt(int textPosition) const;

private:
    void noteChange(const TextChange &change);
    void dropEnds(Edit &edit);

    QTextDocument *m_doc = nullptr;       // read only: cursors want it writable
    QString m_text;                       // '\n' for line breaks
    LinePieces m_pieces;                  // the hidden breaks between pieces of long lines
    TextEncoding m_encoding;              // with the end of each line, following the edits
    const QString *m_wholeText = nullptr; // the text being written whole
    std::optional<TextChange> m_untaken;  // since takeChange (none: nothing)
    bool m_taken = false;                 // takeChange was called
};

} // namespace editing
