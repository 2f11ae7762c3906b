#pragma once
// Undo steps of the text control: a command's writes undo together, and
// what is typed after a command is a step of its own. The document's undo
// gives back characters, not the end each line had in the file: a step that
// takes away ends of lines records them, and its undo and redo put them back.
#include "editing/files/text_file.h"

#include <optional>
#include <utility>

class QTextCursor;
class QTextDocument;

namespace editing {

class TextMirror;

class UndoSteps {
public:
    // The mirror holds the encoding a step starts from and ends with.
    explicit UndoSteps(TextMirror &mirror) : m_mirror(mirror) {}
    UndoSteps(const UndoSteps &) = delete;
    UndoSteps &operator=(const UndoSteps &) = delete;

    void follow(QTextDocument *doc) { m_doc = doc; }

    // One undo step for every write between open and the matching close.
    void open();
    void close();
    bool isOpen() const { return m_depth > 0; }

    // Around each write of the text: the first write of an open step opens
    // its edit block, the later ones join it.
    void beginEdit(QTextCursor &c);
    void endEdit(QTextCursor &c);

    // Line ends in undo steps: a step that takes away ends the main style
    // does not give (or brings an encoding) records the encoding before and
    // after it, which its undo and redo put back.
    void startLineEnds();
    void recordLineEnds();
    void noteLostEnds() { m_lostEnds = true; }
    // The encoding the undo or redo now running brings back, once.
    std::optional<TextEncoding> takeRestoredEncoding() {
        return std::exchange(m_restored, std::nullopt);
    }

private:
    class LineEndsUndo;

    TextMirror &m_mirror;
    QTextDocument *m_doc = nullptr;
    int m_depth = 0;
    int m_itemsAtStart = 0;                 // undo items before the open step
    bool m_join = false;                    // the open step's writes join its first edit block
    TextEncoding m_startEncoding;           // as the current line-ends step found it
    bool m_lostEnds = false;                // the step took away ends of lines
    int m_lineEndsItems = 0;                // undo items before the line-ends step
    std::optional<TextEncoding> m_restored; // set by an undo or redo, for its change
};

} // namespace editing
