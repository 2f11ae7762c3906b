#pragma once
// The find dialog frmFind and the replace dialog frmRe. Each showing is a new
// dialog loaded from the program's SearchState; leaving it stores back.
#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace editing {

struct SearchState;

// Position and size in twips.
struct ControlPlace {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

struct SearchDialogLayout {
    int clientWidth = 0; // twips
    int clientHeight = 0;
    ControlPlace label1, text, m, label2, text2, command1, command2; // label2, text2: frmRe only
    bool icon = false;     // carries the owner window's icon
    ControlPlace command3; // frmRe only: replace all, in a strip added below
};

// Each program's own, passed in with its menu items (EditingProgram).
struct SearchDialogsLayout {
    SearchDialogLayout find;
    SearchDialogLayout replace;
};

// frmRe grows by this strip below its designed buttons for "すべて置換", in twips.
constexpr int kReplaceAllStrip = 375;

// The places both programs give the label, the search text and the match-case
// box: the same in their find dialogs, and in their replace dialogs.
constexpr ControlPlace kSearchLabel{240, 240, 1455, 255};
constexpr ControlPlace kFindText{240, 450, 3975, 270};
constexpr ControlPlace kFindMatchCase{240, 960, 2655, 180};
constexpr ControlPlace kReplaceText{240, 450, 3735, 270};
constexpr ControlPlace kReplaceMatchCase{240, 840, 2655, 180};

// What frmFind and frmRe have in common: the search text with its match-case
// box, Command1 (default, enabled exactly when Text is not empty) and
// Command2 (cancel: also Esc and the title bar's close box).
class SearchDialog : public QDialog {
    Q_OBJECT
public:
    void done(int result) override;

protected:
    SearchDialog(QWidget *owner, const SearchDialogLayout &layout, const QString &name,
                 const QString &caption, const QString &command1, bool withReplacement);
    void load(const QString &text, bool matchCase, const QString &replacement = QString());
    // Called once as the dialog closes: through Command1 or not.
    virtual void leave(bool confirmed) = 0;

    QLineEdit *Text = nullptr;
    QCheckBox *M = nullptr;
    QLineEdit *Text2 = nullptr; // frmRe only

private:
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QPushButton *Command1 = nullptr;
    QPushButton *Command2 = nullptr;
    QPushButton *Command3 = nullptr; // frmRe only

protected:
    bool m_all = false; // left through Command3
};

class frmFind : public SearchDialog {
    Q_OBJECT
public:
    frmFind(QWidget *owner, SearchState &state, const SearchDialogLayout &layout);

protected:
    void leave(bool confirmed) override;

private:
    SearchState &m_state;
};

class frmRe : public SearchDialog {
    Q_OBJECT
public:
    frmRe(QWidget *owner, SearchState &state, const SearchDialogLayout &layout);
    // Left through "すべて置換" rather than Command1.
    bool replaceAllChosen() const { return m_all; }

protected:
    void leave(bool confirmed) override;

private:
    SearchState &m_state;
};

} // namespace editing
