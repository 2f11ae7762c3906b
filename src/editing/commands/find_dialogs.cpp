/*
 * Builds the find and replace dialogs from a layout in twips and carries their fields to and from
 * the shared SearchState. The base constructor creates and connects the controls; the derived
 * constructor then calls load, so a stored search text arrives with the connections in place and
 * enables the buttons. Closing goes through done, which hands the outcome to the derived leave:
 * the OK flag is written either way, the texts and the case setting only on acceptance.
 */
#include "editing/commands/find_dialogs.h"

#include "editing/commands/search_state.h"
#include "editing/dialogs/twips.h"
#include "editing/messages/messages.h"
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <type_traits>

namespace editing {

namespace {

// The parent owns the new widget, so the pointers the dialog keeps need no delete.
template <typename W>
W *place(QWidget *parent, const char *name, const ControlPlace &at,
         const QString &caption = QString()) {
    auto *widget = new W(parent);
    widget->setObjectName(QLatin1String(name));
    if (!caption.isEmpty())
        widget->setText(caption);
    placeTwips(widget, at.left, at.top, at.width, at.height);
    // The fonts here are larger than the controls were drawn for: a caption
    // gets the width it needs (within the window), a text box or check box
    // the height. Positions stay as they are.
    QRect placed = widget->geometry();
    const QSize needed = widget->sizeHint();
    // The width is capped at the parent's right edge: a caption placed at x 16 in a window 300
    // pixels wide gets at most 284.
    if (std::is_same<W, QLabel>::value || std::is_same<W, QCheckBox>::value)
        placed.setWidth(qBound(placed.width(), needed.width(), parent->width() - placed.left()));
    if (std::is_same<W, QLineEdit>::value || std::is_same<W, QCheckBox>::value)
        placed.setHeight(qMax(placed.height(), needed.height()));
    widget->setGeometry(placed);
    return widget;
}

} // namespace

SearchDialog::SearchDialog(QWidget *owner, const SearchDialogLayout &layout, const QString &name,
                           const QString &caption, const QString &command1, bool withReplacement)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                         Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowCloseButtonHint) {
    setObjectName(name);
    setWindowTitle(caption);
    // Must come before the controls are placed, because place reads the window's width to limit
    // the captions.
    setFixedSize(twipsToPixels(layout.clientWidth), twipsToPixels(layout.clientHeight));
    // Without an icon of its own a dialog would show its owner's.
    setWindowIcon(layout.icon ? (owner ? owner->windowIcon() : QApplication::windowIcon())
                              : QIcon());

    Label1 = place<QLabel>(this, "Label1", layout.label1, translated(kFindWhat));
    Text = place<QLineEdit>(this, "Text", layout.text);
    Label1->setBuddy(Text);
    M = place<QCheckBox>(this, "M", layout.m, translated(kMatchCase));
    if (withReplacement) {
        Label2 = place<QLabel>(this, "Label2", layout.label2, translated(kReplaceWith));
        Text2 = place<QLineEdit>(this, "Text2", layout.text2);
        Label2->setBuddy(Text2);
    }
    Command1 = place<QPushButton>(this, "Command1", layout.command1, command1);
    Command1->setDefault(true);
    // Text starts empty and textChanged reports only changes, so the disabled state has to be set
    // by hand here.
    Command1->setEnabled(false);
    Command2 = place<QPushButton>(this, "Command2", layout.command2, translated(kCancelButton));
    // A command3 width of 0, the default in ControlPlace, means the layout has no such button;
    // Command3 then stays null and m_all stays false.
    if (withReplacement && layout.command3.width > 0) {
        Command3 = place<QPushButton>(this, "Command3", layout.command3, translated(kReplaceAll));
        Command3->setEnabled(false);
        connect(Text, &QLineEdit::textChanged, Command3,
                [this](const QString &text) { Command3->setEnabled(!text.isEmpty()); });
        connect(Command3, &QPushButton::clicked, this, [this] {
            // Set before accept, which runs done and leave before it returns, so the flag already
            // holds there.
            m_all = true;
            accept();
        });
    }

    // The search text decides alone; an empty replacement is allowed.
    connect(Text, &QLineEdit::textChanged, Command1,
            [this](const QString &text) { Command1->setEnabled(!text.isEmpty()); });
    connect(Command1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Command2, &QPushButton::clicked, this, &QDialog::reject);
    Text->setFocus();
}

void SearchDialog::load(const QString &text, bool matchCase, const QString &replacement) {
    Text->setText(text);
    M->setChecked(matchCase);
    // Text2 exists only when the dialog was built with a replacement; otherwise the argument is
    // ignored.
    if (Text2)
        Text2->setText(replacement);
}

// Every way out passes here: Command1 accepts; Command2, Esc and the close box reject.
void SearchDialog::done(int result) {
    // Stored before QDialog::done, so SearchState is up to date when the finished signal goes out
    // and exec returns.
    leave(result == Accepted);
    QDialog::done(result);
}

frmFind::frmFind(QWidget *owner, SearchState &state, const SearchDialogLayout &layout)
    : SearchDialog(owner, layout, QStringLiteral("frmFind"), translated(kFindTitle),
                   translated(kFindNext), false),
      m_state(state) {
    // An empty FindStr changes nothing in Text, so no signal comes and Command1 stays disabled.
    load(state.FindStr, state.FindCase);
}

void frmFind::leave(bool confirmed) {
    // A cancel clears the flag but keeps the previous FindStr and FindCase for the next showing.
    m_state.FindOK = confirmed;
    if (!confirmed)
        return;
    m_state.FindStr = Text->text();
    m_state.FindCase = M->isChecked();
}

frmRe::frmRe(QWidget *owner, SearchState &state, const SearchDialogLayout &layout)
    : SearchDialog(owner, layout, QStringLiteral("frmRe"), translated(kReplaceTitle),
                   translated(kReplaceNext), true),
      m_state(state) {
    load(state.ReStr, state.ReCase, state.ReNewStr);
}

void frmRe::leave(bool confirmed) {
    // Command3 accepts too, so ReOK is also true after replace all; replaceAllChosen tells the two
    // apart.
    m_state.ReOK = confirmed;
    if (!confirmed)
        return;
    m_state.ReStr = Text->text();
    m_state.ReNewStr = Text2->text();
    m_state.ReCase = M->isChecked();
}

} // namespace editing
