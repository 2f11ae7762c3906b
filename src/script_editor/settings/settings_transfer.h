#pragma once
// Import and export of the two settings files through their own common
// dialog: a file is copied whole (the target replaced atomically), and an
// imported one is applied to the text pane at once.

class QWidget;

namespace editing {
class CommonDialog;
class RichTextBox;
} // namespace editing

namespace script_editor {

class SettingsTransfer {
public:
    SettingsTransfer(editing::RichTextBox &box, editing::CommonDialog &dialog, QWidget *owner);

    void fontIn();
    void fontOut();
    void backIn();
    void backOut();

private:
    editing::RichTextBox &m_box;
    editing::CommonDialog &m_dialog;
    QWidget *m_owner;
};

} // namespace script_editor
