#pragma once
// The layout dialog: the split value picked on a slider, with a small model
// of the window and a description of the choice.
#include <QDialog>
#include <array>

class QGroupBox;
class QLabel;
class QPushButton;
class QSlider;

namespace page_editor {

class Dialog : public QDialog {
    Q_OBJECT
public:
    // Starts on the split value; OK stores the slider's value into it.
    explicit Dialog(qint16 &splitValue, QWidget *parent = nullptr);

    QGroupBox *Frame1 = nullptr;
    QSlider *Slider1 = nullptr;
    QLabel *Label1 = nullptr; // model of the source pane
    QLabel *Label2 = nullptr; // model of the preview pane
    QLabel *Label3 = nullptr; // source share
    QLabel *Label4 = nullptr; // preview share
    // Label7 to Label11, the descriptions.
    std::array<QLabel *, 5> descriptions{};
    QPushButton *OKButton = nullptr;
    QPushButton *CancelButton = nullptr;

private:
    void updateModel();

    qint16 &m_splitValue;
};

} // namespace page_editor
