#pragma once
// The pieces of long lines inside a QTextDocument. A hidden break is a block
// separator whose character format carries kPieceBreak: the document's undo
// restores it with its format, so the document itself tells hidden breaks
// from line breaks, and an inserted line break (which takes the format of the
// text) is never hidden.
#include <QTextCharFormat>
#include <vector>

class QTextBlock;
class QTextDocument;

namespace editing {

constexpr int kPieceBreak = QTextFormat::UserProperty + 0x2029;

// The block continues the line of the block before it.
bool isPieceBreak(const QTextBlock &block);

QTextCharFormat withoutPieceBreak(QTextCharFormat format);

// Document positions of the hidden breaks in [from, to), ascending.
std::vector<int> findPieceBreaks(const QTextDocument *doc, int from, int to);

// The lines touched by [from, to] need cutting again: a piece too long, or
// one too short beside another piece of its line.
bool piecesNeedEvening(const QTextDocument *doc, int from, int to);

// Cuts again (inside the caller's edit block) the lines touched by
// [from, to]: a line too long gets hidden breaks, uneven pieces are cut anew
// with their neighbours. Only those pieces change.
void evenPieces(QTextDocument *doc, int from, int to);

// After text was inserted at start in a document that held no hidden breaks
// in it: cuts its long lines, finding them in the text rather than in the
// blocks, which is quicker on a document of many short lines.
void cutLongLines(QTextDocument *doc, int start, QStringView text);

} // namespace editing
