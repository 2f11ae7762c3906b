/*
 * Builds the About box at fixed twip positions and carries out the reset of a settings file. The
 * constructor lays out the title labels and an outer frame, and has addSettingsFrame fill that
 * with one inner frame per settings file. Each inner frame hands back its button, which is then
 * connected to reset with the path of its file. A reset goes from a question through a notice to
 * closing this dialog and the main window, and deletes the file last.
 */
#include "script_editor/settings/settings_dialog.h"

#include "editing/dialogs/dialog_host.h"
#include "script_editor/messages.h"
#include "script_editor/settings/form_layout.h"
#include "script_editor/settings/path_field.h"
#include "script_editor/settings/settings.h"

#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace script_editor {

namespace {

QLabel *addLabel(QWidget *parent, const char *name, const QString &text, int left, int top) {
    auto *label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    placeTwips(label, left, top);
    return label;
}

QGroupBox *addFrame(QWidget *parent, const char *name, const char *title, int left, int top,
                    int width, int height) {
    auto *frame = new QGroupBox(translated(title), parent);
    frame->setObjectName(QString::fromLatin1(name));
    placeTwips(frame, left, top, width, height);
    return frame;
}

// One settings file's frame: where it is kept, and its reset button.
QPushButton *addSettingsFrame(QWidget *parent, const char *frameName, const char *title, int top,
                              const char *captionLabel, const char *pathLabel, const QString &path,
                              const char *buttonName) {
    // The measures fit the outer frame of 5895 by 2895: 120 + 5655 leaves 120 at the right, and
    // the second frame, at 1560, ends at 2775, again 120 short of the edge.
    QGroupBox *frame = addFrame(parent, frameName, title, 120, top, 5655, 1215);
    QLabel *caption = addLabel(frame, captionLabel, translated(kKeptIn), 120, 360);
    // Up to the frame's inner edge; a longer path is cut in the middle.
    auto *where = new PathField(QDir::toNativeSeparators(path), frame);
    where->setObjectName(QString::fromLatin1(pathLabel));
    // The field takes its natural height and is centred on the caption, so their texts line up.
    // With a caption 12 pixels high and a field of 20, the offset is (12 - 20) / 2 = -4, and the
    // field starts 4 pixels above the caption.
    const int height = where->sizeHint().height();
    where->setGeometry(editing::twipsToPixels(840), caption->y() + (caption->height() - height) / 2,
                       editing::twipsToPixels(5655 - 840 - 120), height);
    auto *button = new QPushButton(translated(kResetButton), frame);
    button->setObjectName(QString::fromLatin1(buttonName));
    // A push button in a dialog is auto-default unless told otherwise and would take over Enter
    // while it has the focus. Turned off, Enter stays with OK and cannot start a reset.
    button->setAutoDefault(false);
    // Ends 120 twips inside the frame both ways: 3000 + 2535 = 5535 of 5655, and 720 + 375 = 1095
    // of 1215.
    placeTwips(button, 3000, 720, 2535, 375);
    return button;
}

} // namespace

// The main window is both the parent of the dialog and the window that reset closes.
Dialog::Dialog(QWidget *mainWindow) : QDialog(mainWindow), m_mainWindow(mainWindow) {
    setObjectName(QStringLiteral("Dialog"));
    setWindowTitle(translated(kAboutTitle));
    setFixedDialogSize(this, 6135, 4575);

    auto *picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("Picture1"));
    // The program's icon, as its main window carries it.
    picture->setPixmap(windowIcon().pixmap(editing::twipsToPixels(495)));
    placeTwips(picture, 240, 120, 495, 495);

    QFont labelFont(QStringLiteral("ＭＳ Ｐゴシック"));
    labelFont.setPointSize(9);
    labelFont.setBold(true);
    const auto addTitleLabel = [&](const char *name, const QString &text, int left, int top) {
        QLabel *label = new QLabel(text, this);
        label->setObjectName(QString::fromLatin1(name));
        label->setFont(labelFont);
        placeTwips(label, left, top);
    };
    addTitleLabel("Label1", QStringLiteral("Quillbeck"), 960, 360);
    addTitleLabel("Label2", translated(kRelease), 3000, 360);
    addTitleLabel("Label3", translated(kCopyright), 960, 720);

    QGroupBox *frame1 = addFrame(this, "Frame1", kSettingsFolderFrame, 120, 1080, 5895, 2895);
    Command1 = addSettingsFrame(frame1, "Frame2", kFontSettingsFrame, 240, "Label4", "Label5",
                                fontSettingsPath(), "Command1");
    Command2 = addSettingsFrame(frame1, "Frame3", kBackSettingsFrame, 1560, "Label7", "Label6",
                                backSettingsPath(), "Command2");

    // Default and cancel button: Enter presses it, and Esc closes the dialog.
    OKButton = new QPushButton(translated(kOkButton), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setDefault(true);
    // The right edge, 4560 + 1455 = 6015, lines up with that of Frame1, 120 + 5895.
    placeTwips(OKButton, 4560, 4080, 1455, 375);

    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(Command1, &QPushButton::clicked, this, [this] { reset(fontSettingsPath()); });
    connect(Command2, &QPushButton::clicked, this, [this] { reset(backSettingsPath()); });
}

// The file is deleted after the main window's close, whose settings save
// would otherwise write it again. Every step goes on past a failure.
void Dialog::reset(const QString &settingsFile) {
    // Every answer other than Yes leaves the file, the dialog and the main window as they are.
    if (editing::showMessage(this, translated(kResetQuestion), editing::MessageButtons::YesNo,
                             editing::MessageIcon::Question) != editing::MessageAnswer::Yes)
        return;
    editing::showMessage(this, translated(kMustEndNotice));
    // The dialog is put away before its owner closes. close() delivers the close event before it
    // returns, so whatever the main window writes in handling it is on disk by the time the file
    // is removed.
    accept();
    m_mainWindow->close();
    QFile::remove(settingsFile);
}

} // namespace script_editor
