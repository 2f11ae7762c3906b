/*
 * Shows the two settings files side by side as editable plain text and, on OK, writes both back
 * and ends the program. The constructor measures the warning text first, because everything
 * beneath it is shifted down by the same amount, below. OKButton_Click is a chain in which a
 * refused save prompt or a failed write returns early and leaves the dialog open. Cancel just
 * closes the dialog, and the edits in the panes are dropped.
 */
#include "script_editor/settings/settings_editor.h"

#include "editing/app/termination.h"
#include "editing/dialogs/dialog_host.h"
#include "editing/text/rich_text_box.h"
#include "script_editor/messages.h"
#include "script_editor/settings/form_layout.h"
#include "script_editor/settings/settings.h"

#include <QLabel>
#include <QPushButton>
#include <QStringList>

namespace script_editor {

namespace {

QLabel *addPathLabel(QWidget *parent, const char *name, const QString &path, int left, int top) {
    auto *label = new QLabel(QDir::toNativeSeparators(path), parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setToolTip(label->text());
    placeTwips(label, left, top);
    // As wide as the pane under it, so a long path cannot run into the other column; the tooltip
    // still gives all of it.
    label->setMaximumWidth(editing::twipsToPixels(3735));
    return label;
}

// A missing or unreadable file leaves its pane empty, without a message.
editing::RichTextBox *addPane(QWidget *parent, const char *name, const QString &path, int left,
                              int top) {
    auto *pane = new editing::RichTextBox(parent);
    pane->setObjectName(QString::fromLatin1(name));
    placeTwips(pane, left, top, 3735, 2775);
    // Loaded as plain text so that the RTF of the font file appears as its source, which can be
    // edited, and not as one formatted space.
    pane->LoadFile(path, editing::RichTextBox::rtfText);
    return pane;
}

QPushButton *addButton(QWidget *parent, const char *name, const char *caption, int left, int top) {
    auto *button = new QPushButton(translated(caption), parent);
    button->setObjectName(QString::fromLatin1(name));
    // Neither button is default or auto-default, so Enter presses none of them and cannot set off
    // the write and the program's end.
    button->setAutoDefault(false);
    placeTwips(button, left, top, 2175, 375);
    return button;
}

} // namespace

// The prompt may be an empty function; OK then goes straight on to writing.
frmEdit::frmEdit(QWidget *owner, std::function<bool()> promptToSaveDocument)
    : QDialog(owner), m_promptToSaveDocument(std::move(promptToSaveDocument)) {
    setObjectName(QStringLiteral("frmEdit"));
    setWindowTitle(translated(kSettingsEditorTitle));
    const QString font = QDir::toNativeSeparators(fontSettingsPath());
    const QString back = QDir::toNativeSeparators(backSettingsPath());
    // Both paths go into one arg call, which fills the places in a single pass. With two chained
    // calls, a path that itself contained "%2" would be altered by the second.
    Label1 = new QLabel(
        QStringList{
            translated(kWarningLine),
            translated(kNotForBeginners),
            translated(kMayNotStart),
            translated(kHowToMend).arg(font, back),
            translated(kNoResponsibility),
        }
            .join(QStringLiteral("\r\n")),
        this);
    Label1->setObjectName(QStringLiteral("Label1"));
    // The text holds file paths, so the label must not guess at its format and read part of one as
    // markup.
    Label1->setTextFormat(Qt::PlainText);
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QPalette red = Label1->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    Label1->setPalette(red);
    // The designed size has to be set before measuring, since the height needed is worked out for
    // the label's current width, with word wrap already on.
    placeTwips(Label1, 120, 120, 7695, 975);
    // The real paths make the warning longer than designed: what is below
    // it moves down by what it needs beyond its designed height.
    const int below =
        editing::pixelsToTwips(qMax(0, Label1->heightForWidth(Label1->width()) - Label1->height()));
    // At 15 twips to a pixel the designed 975 are 65 pixels. A warning that needs 95 gives below =
    // 450, and the form becomes 4800 + 450 = 5250 high. When the text fits, below is 0 and the
    // designed layout stands.
    Label1->resize(Label1->width(), Label1->height() + editing::twipsToPixels(below));
    setFixedDialogSize(this, 7815, 4800 + below);

    // Two columns of 3735: the left one runs from 120 to 3855, the right one from 3960 to 7695.
    // Whatever is placed from here on must add below to its top, or it would overlap the longer
    // warning.
    addPathLabel(this, "Label2", fontSettingsPath(), 120, 1200 + below);
    RichTextBox1 = addPane(this, "RichTextBox1", fontSettingsPath(), 120, 1390 + below);
    addPathLabel(this, "Label3", backSettingsPath(), 3960, 1200 + below);
    RichTextBox2 = addPane(this, "RichTextBox2", backSettingsPath(), 3960, 1390 + below);

    CancelButton = addButton(this, "CancelButton", kLeaveUnsaved, 3240, 4290 + below);
    OKButton = addButton(this, "OKButton", kLeaveSaved, 5520, 4290 + below);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(OKButton, &QPushButton::clicked, this, &frmEdit::OKButton_Click);
}

// The document is offered for saving first, since the program ends without
// its close path. A file that cannot be written is reported and the
// program keeps running, so that the edits are not lost silently.
void frmEdit::OKButton_Click() {
    editing::showMessage(this, translated(kMustEndNotice));
    if (m_promptToSaveDocument && !m_promptToSaveDocument())
        return;
    QStringList failed;
    const auto write = [&failed](const editing::RichTextBox &pane, const QString &path) {
        const editing::WriteResult written = pane.SaveFile(path, editing::RichTextBox::rtfText);
        if (!written.ok)
            failed << failureLine(path, written.error);
    };
    // The second file is tried even when the first failed, so that one message can name both.
    // After a single failure the other file has therefore already been replaced.
    write(*RichTextBox1, fontSettingsPath());
    write(*RichTextBox2, backSettingsPath());
    if (!failed.isEmpty()) {
        editing::showMessage(this, settingsWriteFailure(failed));
        return;
    }
    editing::terminateProgram();
}

} // namespace script_editor
