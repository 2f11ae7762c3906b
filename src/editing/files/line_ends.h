#pragma once
// The end of each line of a document as it was read, for the lines whose end
// is not the document's main style. A value (cheap to copy), so a write can
// take it with the text it belongs to.
#include <QList>
#include <QStringView>

namespace editing {

// How one line ends in the file. The separators are Unicode's own line and
// paragraph separators, which the text control shows as breaks too.
enum class LineEndKind : quint8 { CrLf, Lf, Cr, LineSeparator, ParagraphSeparator };

class LineEnds {
public:
    struct Exception {
        qsizetype breakIndex; // the n-th '\n' of the text, from 0
        LineEndKind kind;
        bool operator==(const Exception &o) const {
            return breakIndex == o.breakIndex && kind == o.kind;
        }
    };

    bool isEmpty() const { return m_exceptions.isEmpty(); }
    const QList<Exception> &exceptions() const { return m_exceptions; }
    // In order of breakIndex; used by the decoder.
    void append(qsizetype breakIndex, LineEndKind kind) { m_exceptions.append({breakIndex, kind}); }
    void clear() { m_exceptions.clear(); }

    // The text (with '\n' breaks) had removed characters at position replaced
    // by added: the ends of removed breaks go, the ends after them follow,
    // and new breaks take the main style. True when a removed break took an
    // end of its own with it (putting the text back would not bring it back).
    bool replace(QStringView oldText, qsizetype position, qsizetype removed, QStringView added);

    bool operator==(const LineEnds &o) const { return m_exceptions == o.m_exceptions; }

private:
    QList<Exception> m_exceptions;
};

} // namespace editing
