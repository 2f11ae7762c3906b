#pragma once
// frmEdit: both settings files as plain text, written back by OK, which then
// ends the program at once (the settings save would overwrite them).
#include <QDialog>
#include <functional>

class QLabel;
class QPushButton;

namespace editing {
class RichTextBox;
}

namespace script_editor {

class frmEdit : public QDialog {
    Q_OBJECT
public:
    // promptToSaveDocument asks whether to save the main window's document
    // first; false stops OK with nothing written.
    frmEdit(QWidget *owner, std::function<bool()> promptToSaveDocument);

    QLabel *Label1;
    editing::RichTextBox *RichTextBox1; // the font settings file
    editing::RichTextBox *RichTextBox2; // the back colour settings file
    QPushButton *CancelButton;
    QPushButton *OKButton;

private:
    void OKButton_Click();
    std::function<bool()> m_promptToSaveDocument;
};

} // namespace script_editor
