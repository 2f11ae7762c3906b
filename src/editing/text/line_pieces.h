#pragma once
// A line longer than a few thousand characters is held in the document as
// several blocks, its pieces, joined by hidden breaks. Text layouts keep x in
// a fixed-point type that ends near 33 million pixels, and the plain text
// layout lays a whole block out at every edit: with pieces no layout holds a
// whole long line and an edit lays out only its piece. The breaks are display
// only; this maps between document positions (breaks counted) and text
// positions (breaks left out, as Text() has them).
#include <QStringView>
#include <vector>

namespace editing {

// A line longer than kLongLine is cut into pieces of about kPieceLength,
// which then stay between half and twice that long. Short pieces keep what a
// keystroke lays out and what a repaint draws per row small.
constexpr int kLongLine = 2000;
constexpr int kPieceLength = 500;

class LinePieces {
public:
    // Document positions of the hidden breaks, ascending.
    const std::vector<int> &breaks() const { return m_breaks; }
    int count() const { return int(m_breaks.size()); }
    void assign(std::vector<int> breaks) { m_breaks = std::move(breaks); }

    // Hidden breaks at document positions before docPos.
    int countBefore(int docPos) const;
    int toText(int docPos) const { return docPos - countBefore(docPos); }
    // Where a hidden break is, a text position is the start of the piece after
    // it (a caret, as on a wrapped line), or with endOfPiece the end of the one
    // before it (the end of a selection).
    int toDoc(int textPos, bool endOfPiece = false) const;

    // The document replaced [pos, pos + removed) by `added` characters, which
    // hold the hidden breaks `addedBreaks` (document positions, ascending).
    void replace(int pos, int removed, int added, const std::vector<int> &addedBreaks);

private:
    std::vector<int> m_breaks;
};

// Where a line is cut into pieces: offsets into it, ascending; none for a line
// no longer than kLongLine. Every piece is at least half of pieceLength and a
// cut falls after a space or a tag's end where one is near, never inside a
// surrogate pair or before a combining mark.
std::vector<int> pieceCuts(QStringView line, int pieceLength = kPieceLength);

} // namespace editing
