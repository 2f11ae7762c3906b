#pragma once
// Dialog: the About box, which also shows where the settings files are and
// resets each of them to the first start's settings.
#include <QDialog>

class QLabel;
class QPushButton;

namespace script_editor {

class Dialog : public QDialog {
    Q_OBJECT
public:
    // mainWindow is the owner, closed through its normal close path by a reset.
    explicit Dialog(QWidget *mainWindow);

    QPushButton *Command1; // resets the font settings
    QPushButton *Command2; // resets the background colour
    QPushButton *OKButton;

private:
    void reset(const QString &settingsFile);
    QWidget *m_mainWindow;
};

} // namespace script_editor
