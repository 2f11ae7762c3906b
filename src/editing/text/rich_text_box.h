#pragma once
// Our text control: a plain-text editor widget (fast on large documents) that
// carries character formatting, with the members the programs rely on.
// Positions are zero-based offsets into Text(); a line break is one position.
#include "editing/changes/text_change.h"
#include "editing/disk/file_io.h"
#include "editing/files/colors.h"
#include "editing/files/text_file.h"
#include "editing/text/text_mirror.h"
#include "editing/text/undo_steps.h"
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>
#include <functional>
#include <optional>

class QPrinter;
class QTextBlock;

namespace editing {

class RichTextBox : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit RichTextBox(QWidget *parent = nullptr);

    // While one lives, the selection members move the caret without showing
    // it (no scrolling, no layout); the caret shows once, when the last ends.
    // For commands that edit in several steps.
    class DeferredCaret {
    public:
        explicit DeferredCaret(RichTextBox &box);
        ~DeferredCaret();
        DeferredCaret(const DeferredCaret &) = delete;
        DeferredCaret &operator=(const DeferredCaret &) = delete;

    private:
        RichTextBox &m_box;
    };

    // While one lives, every write of the text is part of one undo step;
    // each write still raises its own Change.
    class UndoStep {
    public:
        explicit UndoStep(RichTextBox &box);
        ~UndoStep();
        UndoStep(const UndoStep &) = delete;
        UndoStep &operator=(const UndoStep &) = delete;

    private:
        RichTextBox &m_box;
    };

    // Display aids, never part of the text or its formats: colours of a line
    // as extra formats of its layout; a hook that runs before the shown lines
    // are painted (first shown line, height in pixels); room on the left.
    void setDisplayFormats(const QTextBlock &block, const QList<QTextLayout::FormatRange> &formats);
    void setBeforePaint(std::function<void(const QTextBlock &, int)> hook) {
        m_beforePaint = std::move(hook);
    }
    void prepareShown();
    void setLeftMargin(int pixels);
    int leftMargin() const { return viewportMargins().left(); }
    QTextBlock firstShownBlock() const { return firstVisibleBlock(); }
    QRectF shownGeometry(const QTextBlock &block) const;
    QRect textArea() const { return contentsRect(); }

    enum FileType { rtfRTF = 0, rtfText = 1, rtfDefault = -1 };
    enum FindOptions { rtfMatchCase = 4 };

    // The whole text with '\n' line breaks. Cheap: no copy of the document.
    QString Text() const { return m_mirror.text(); }
    // What changed in Text() since the last call (the first call: all of it),
    // so that what is kept made from the text (its bytes) can follow it.
    TextChange takeTextChange();
    void setText(const QString &text);
    // The whole text replaced as one edit that undo can take back.
    void replaceAllText(const QString &text);
    // The same with the encoding and line ends the new text was read with:
    // undo brings back the old text with the end of each of its lines, redo
    // the new one with its own.
    void replaceAllText(const QString &text, const TextEncoding &encoding);

    int SelStart() const;
    void setSelStart(int start); // the caret, nothing selected
    int SelLength() const;
    void setSelLength(int length); // selects from SelStart

    QString SelText() const;
    void setSelText(const QString &text); // plain; caret after it

    QString SelRTF() const;
    void setSelRTF(const QString &rtf); // text that is no RTF goes in as plain text
    // An RTF document of text in the format of the text's start: what
    // SaveFile(rtfRTF) writes once setText(text) has replaced the whole text.
    QByteArray startFormatRtf(const QString &text) const;

    // Nothing for a selection of mixed values.
    std::optional<QString> SelFontName() const;
    void setSelFontName(const QString &name);
    std::optional<double> SelFontSize() const;
    void setSelFontSize(double points);
    std::optional<bool> SelBold() const;
    void setSelBold(bool bold);
    std::optional<bool> SelItalic() const;
    void setSelItalic(bool italic);
    std::optional<ColorNumber> SelColor() const;
    void setSelColor(ColorNumber color);

    ColorNumber BackColor() const { return m_backColor; }
    void setBackColor(ColorNumber color);

    // Forward from start (the caret when left out, -1) up to end (-1 or past
    // the text: its end). A hit is selected and its start returned; else -1.
    int Find(const QString &text, int start = -1, int end = -1, int options = 0);

    // Replaces every occurrence of text, from the top, by replacement: one
    // Change, one undo step; the caret after the last one. The count.
    int replaceEvery(const QString &text, const QString &replacement, bool matchCase);

    // Default: an RTF document loads formatted, any other file as plain text.
    // Plain text keeps the file's encoding and line ends for SaveFile. bytes
    // receives the file's bytes as read.
    bool LoadFile(const QString &path, FileType type = rtfDefault, QString *error = nullptr,
                  QByteArray *bytes = nullptr);
    WriteResult SaveFile(const QString &path, FileType type = rtfText,
                         Durability durability = Durability::Flushed) const;

    // The encoding plain text is saved in: the one it was loaded in, or UTF-8
    // with CR LF; with the end of each line, which follows the edits.
    TextEncoding encoding() const { return m_mirror.encoding(); }
    void setEncoding(const TextEncoding &encoding) { m_mirror.setEncoding(encoding); }
    // The file as the last LoadFile read it.
    DiskState loadedFrom() const { return m_loadedFrom; }

    // Prints the selection, or everything when nothing is selected.
    void SelPrint(QPrinter *printer) const;

    void SetFocus();
    int Width() const;  // twips
    int Height() const; // twips
    void setWidth(int twips);
    void setHeight(int twips);

    // A line longer than kLongLine is shown in pieces, one block each; the
    // pieces are display only (Text, positions, the clipboard, RTF and the
    // written bytes know nothing of them). For a gutter that numbers lines:
    // a block that continues the line of the block before it,
    bool isContinuationPiece(const QTextBlock &block) const;
    // and the number of the line a block shows (all of it or a piece), from 1.
    int lineNumberOfBlock(const QTextBlock &block) const;
    // Text positions (as Text() has them) of document positions, and back;
    // where a hidden break is, endOfPiece gives the end of the piece before it.
    int textPosition(int documentPosition) const { return m_mirror.toText(documentPosition); }
    int documentPosition(int textPosition, bool endOfPiece = false) const {
        return m_mirror.toDoc(textPosition, endOfPiece);
    }
    // The line a text position is in, as the text positions of its start and
    // of its end (before its break): all pieces of a long line are one line.
    // Found in the document's blocks, without looking at the characters.
    std::pair<int, int> lineAt(int textPosition) const;

signals:
    // Once for every change of the text, synchronously; never for caret moves
    // or formatting alone.
    void Change();
    // After a key or the input method put this text in as typed (for helpers
    // that complete what is typed), once the Change it caused has been raised.
    void typed(const QString &text);

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void changeEvent(QEvent *event) override;
    void insertFromMimeData(const QMimeData *source) override;
    QMimeData *createMimeDataFromSelection() const override;
    bool canInsertFromMimeData(const QMimeData *source) const override;

private:
    class ChangeScope;
    void keepFontUnshaped();
    QTextCursor caret() const;
    void setCaret(const QTextCursor &cursor);
    void onContentsChange(int position, int removed, int added);
    void replaceSelection(const QString &text);
    QTextCharFormat formatForInsert() const;
    template <typename T, typename Get> std::optional<T> uniformValue(Get get) const;
    void mergeFormat(const QTextCharFormat &format);
    // Runs an edit from outside our members (a key, the input method, a drop);
    // one that may take line breaks away as one edit block that their ends join.
    void editKeepingLineEnds(bool mayTakeBreaks, const std::function<void()> &edit);
    bool outsideEditRunning() const { return m_keepingEnds; }
    bool keyMayTakeBreaks(const QKeyEvent *event) const;
    // An edit from outside our members may leave pieces of long lines uneven.
    void noteTouched(int from, int to);
    void evenTouchedPieces();
    void stepOverPieceBreak(const QKeyEvent *event);
    bool movedOnlyOverPieceBreak(const QKeyEvent *event, int textBefore, int docBefore,
                                 bool selectedBefore) const;

    TextMirror m_mirror; // the text, its pieces and line ends
    UndoSteps m_undo{m_mirror};
    std::optional<std::pair<int, int>> m_touched; // text range edited from outside our members
    ColorNumber m_backColor;
    bool m_keepingEnds = false; // inside editKeepingLineEnds
    DiskState m_loadedFrom;
    int m_scopeDepth = 0;
    int m_deferDepth = 0;
    std::optional<QTextCursor> m_deferred;
    bool m_changedInScope = false;
    bool m_displayOnly = false; // the layout is told of display formats, not of a change
    std::function<void(const QTextBlock &, int)> m_beforePaint;

    bool isShownNow(const QTextBlock &block) const; // in the viewport as it was last painted
};

} // namespace editing
