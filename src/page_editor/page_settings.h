#pragma once
// The eight settings files of the window: applied to the source pane, the
// preview's automatic refresh and the split at Load, rewritten from them at
// every close, and each written as soon as a command changes its setting, so
// that a crash keeps it.

class QWidget;

namespace editing {
class RichTextBox;
}

namespace page_editor {

class LivePreview;
struct PageProgramState;

class PageSettings {
public:
    // owner: the window of failure messages.
    PageSettings(editing::RichTextBox &box, LivePreview &preview, PageProgramState &state,
                 QWidget *owner);

    // The split to its default, then each file's value where it has one.
    void load();
    // All eight files written; one that cannot be is reported with its reason.
    void save();
    // After a command that may have changed a setting: the files that no
    // longer hold the window's values are written now.
    void changed();

private:
    editing::RichTextBox &m_box;
    LivePreview &m_preview;
    PageProgramState &m_state;
    QWidget *m_owner;
};

} // namespace page_editor
