/*
 * A dialog whose constructor fills the pointers below with child widgets, which Qt deletes along
 * with it.
 */
#pragma once
// The About box.
#include <QDialog>

class QLabel;
class QPushButton;

namespace page_editor {

class dlgAbout : public QDialog {
    Q_OBJECT
public:
    explicit dlgAbout(QWidget *parent = nullptr);

    QLabel *Image1 = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
    QPushButton *OKButton = nullptr;
};

} // namespace page_editor
