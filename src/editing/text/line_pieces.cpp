/*
 * Keeps the sorted positions of hidden breaks, each one character in the document and none in the
 * text, and chooses where a long line gets them. The conversions and replace search by halves, so
 * they rely on the ascending order.
 */
#include "editing/text/line_pieces.h"

#include <QChar>

#include <algorithm>

namespace editing {

int LinePieces::countBefore(int docPos) const {
    return int(std::lower_bound(m_breaks.begin(), m_breaks.end(), docPos) - m_breaks.begin());
}

// With breaks at 500 and 1001, text position 500 gives 501, the start of the second piece, or 500
// with endOfPiece.
int LinePieces::toDoc(int textPos, bool endOfPiece) const {
    // Break i stands before text position m_breaks[i] - i, which never falls.
    int low = 0;
    int high = count();
    while (low < high) {
        const int mid = (low + high) / 2;
        const int at = m_breaks[size_t(mid)] - mid;
        if (at < textPos || (!endOfPiece && at == textPos))
            low = mid + 1;
        else
            high = mid;
    }
    return textPos + low;
}

// Breaks inside the removed range go, and those from its end on shift. Replacing 10 characters at
// 600 by 3 moves a break at 1001 to 994.
void LinePieces::replace(int pos, int removed, int added, const std::vector<int> &addedBreaks) {
    const auto first = std::lower_bound(m_breaks.begin(), m_breaks.end(), pos);
    const auto last = std::lower_bound(first, m_breaks.end(), pos + removed);
    const int shift = added - removed;
    for (auto it = last; it != m_breaks.end(); ++it)
        *it += shift;
    const auto at = m_breaks.erase(first, last);
    m_breaks.insert(at, addedBreaks.begin(), addedBreaks.end());
}

namespace {

// A cut before c keeps a character and its surrogate or combining mark together.
bool canCutBefore(QStringView line, int c) {
    const QChar ch = line.at(c);
    return !ch.isLowSurrogate() && !ch.isMark();
}

bool isBreakAfter(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('>') || c == QLatin1Char('\t') ||
           c == QChar(0x3000) || c == QChar(0x3001) || c == QChar(0x3002);
}

} // namespace

std::vector<int> pieceCuts(QStringView line, int pieceLength) {
    std::vector<int> cuts;
    const int length = int(line.size());
    if (length <= kLongLine)
        return cuts;
    // Rounded up: 2001 characters make 5 pieces with ideal cuts at 400, 800, 1200 and 1600.
    const int pieces = (length + pieceLength - 1) / pieceLength;
    const int shortest = pieceLength / 2;
    int previous = 0;
    for (int k = 1; k < pieces; ++k) {
        // Multiplied in 64 bits, since length times k can pass the int range.
        const int ideal = int(qint64(length) * k / pieces);
        // Look back a little for a natural break, keeping this piece long enough.
        const int reach = qMin(64, ideal - previous - shortest);
        int cut = ideal;
        for (int c = ideal; c > ideal - reach; --c) {
            if (isBreakAfter(line.at(c - 1)) && canCutBefore(line, c)) {
                cut = c;
                break;
            }
        }
        // Stops just after the previous cut, so cuts keep ascending even through a long run of
        // marks.
        while (cut > previous + 1 && !canCutBefore(line, cut))
            --cut;
        cuts.push_back(cut);
        previous = cut;
    }
    return cuts;
}

} // namespace editing
