#include "editing/commands/find_commands.h"

#include "editing/commands/search_state.h"
#include "editing/dialogs/dialog_host.h"
#include "editing/messages/messages.h"
#include "editing/text/rich_text_box.h"
#include <limits>

namespace editing {

int ansiByteLengthBound(const QString &text) {
    // No character takes more than two bytes of the code page per UTF-16
    // unit, so twice the length is a bound; the search only needs an end at or
    // past the text's end, and counting exactly would cost a pass over it.
    return int(qMin<qint64>(qint64(text.size()) * 2, std::numeric_limits<int>::max()));
}

FindReplace::FindReplace(RichTextBox &box, SearchState &state, QWidget *owner,
                         const SearchDialogsLayout &layout)
    : m_box(box), m_state(state), m_owner(owner), m_layout(layout) {}

int FindReplace::search(const QString &text, bool matchCase) {
    const int hit = m_box.Find(text, -1, ansiByteLengthBound(m_box.Text()),
                               matchCase ? RichTextBox::rtfMatchCase : 0);
    if (hit == -1)
        showMessage(m_owner, translated(kNotFoundBelow), MessageButtons::Ok, MessageIcon::None,
                    translated(kFindResult));
    return hit;
}

void FindReplace::Find() {
    {
        frmFind dialog(m_owner, m_state, m_layout.find);
        dialogHost().exec(dialog);
    }
    if (!m_state.FindOK)
        return;
    m_box.setSelStart(0);
    m_box.setSelLength(0);
    search(m_state.FindStr, m_state.FindCase);
    m_box.SetFocus();
    if (!m_findNextEnabled) {
        m_findNextEnabled = true;
        emit findNextEnabledChanged(true);
    }
}

void FindReplace::FindNext() {
    if (!m_findNextEnabled)
        return;
    // Whatever is selected counts, a hit or the user's own selection.
    m_box.setSelStart(m_box.SelStart() + m_box.SelLength());
    search(m_state.FindStr, m_state.FindCase);
    m_box.SetFocus();
}

// Always from the top: each use replaces the first occurrence left.
void FindReplace::replaceFirst() {
    m_box.setSelStart(0);
    m_box.setSelLength(0);
    if (search(m_state.ReStr, m_state.ReCase) != -1)
        m_box.setSelText(m_state.ReNewStr);
    m_box.SetFocus();
}

void FindReplace::ReplaceAll() {
    const int count = m_box.replaceEvery(m_state.ReStr, m_state.ReNewStr, m_state.ReCase);
    showMessage(m_owner, translated(kReplacedCount).arg(count), MessageButtons::Ok,
                MessageIcon::None, translated(kFindResult));
    m_box.SetFocus();
}

void FindReplace::Replace() {
    bool all = false;
    {
        frmRe dialog(m_owner, m_state, m_layout.replace);
        dialogHost().exec(dialog);
        all = dialog.replaceAllChosen();
    }
    if (!m_state.ReOK)
        return;
    if (all)
        ReplaceAll();
    else
        replaceFirst();
    if (!m_replaceNextEnabled) {
        m_replaceNextEnabled = true;
        emit replaceNextEnabledChanged(true);
    }
}

void FindReplace::ReplaceNext() {
    if (m_replaceNextEnabled)
        replaceFirst();
}

} // namespace editing
