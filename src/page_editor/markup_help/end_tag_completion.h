#pragma once
// Typing "</" completes the end tag of the innermost element open at the
// caret: the name and '>' go in as an edit of their own, so one undo takes
// them back and leaves "</".
#include <QObject>

namespace editing {
class RichTextBox;
}

namespace page_editor {

class EndTagCompletion : public QObject {
    Q_OBJECT
public:
    explicit EndTagCompletion(editing::RichTextBox &box);

    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool on) { m_enabled = on; }

    // After text was typed at the caret; true when an end tag was completed.
    bool complete();

private:
    editing::RichTextBox &m_box;
    bool m_enabled = true;
};

} // namespace page_editor
