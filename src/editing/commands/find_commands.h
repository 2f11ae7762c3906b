#pragma once
// Find, Find next, Replace and Replace next over the main window's text
// control. Searches run forward to the end of the text and never wrap; only
// Find next continues from the selection.
#include "editing/commands/find_dialogs.h"
#include <QObject>
#include <QString>

class QWidget;

namespace editing {

class RichTextBox;
struct SearchState;

// An end position for a search over text: its length in bytes of the
// Japanese ANSI code page (a double-byte character counting 2), or more.
int ansiByteLengthBound(const QString &text);

class FindReplace : public QObject {
    Q_OBJECT
public:
    // owner: the main window, owner of the dialogs and the message.
    FindReplace(RichTextBox &box, SearchState &state, QWidget *owner,
                const SearchDialogsLayout &layout);

    void Find();
    void FindNext();
    void Replace();
    void ReplaceNext();
    // Every occurrence from the top, in one undo step and one Change; then
    // says how many.
    void ReplaceAll();

    // False until the first Find (Replace) that went past its dialog, then
    // true for good. The commands do nothing while disabled.
    bool findNextEnabled() const { return m_findNextEnabled; }
    bool replaceNextEnabled() const { return m_replaceNextEnabled; }

signals:
    void findNextEnabledChanged(bool enabled);
    void replaceNextEnabledChanged(bool enabled);

private:
    int search(const QString &text, bool matchCase);
    void replaceFirst();

    RichTextBox &m_box;
    SearchState &m_state;
    QWidget *m_owner;
    const SearchDialogsLayout &m_layout;
    bool m_findNextEnabled = false;
    bool m_replaceNextEnabled = false;
};

} // namespace editing
