/*
 * Builds a small modal-style box in its constructor: a picture, three lines of text and a button,
 * placed in twips on a window that can't be resized. Nothing is laid out again later, so a new
 * window size or a longer text needs its neighbours' numbers checked by hand.
 */
#include "page_editor/about_dialog.h"

#include "editing/dialogs/twips.h"
#include "page_editor/layout/layout.h"
#include "page_editor/messages/messages.h"
#include <QIcon>
#include <QLabel>
#include <QPushButton>

namespace page_editor {

// CustomizeWindowHint turns off the default title bar hints, leaving just those listed here.
dlgAbout::dlgAbout(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(QStringLiteral("dlgAbout"));
    setWindowTitle(translated(kAboutTitle));
    setFixedSize(editing::twipsToPixels(5430), editing::twipsToPixels(2085));

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    const int iconSize = editing::twipsToPixels(480);
    Image1->setPixmap(QIcon(QStringLiteral(":/pagelark/pagelark.png")).pixmap(iconSize, iconSize));
    placeTwips(Image1, 240, 240, 480, 480);

    Label1 = new QLabel(translated(kAboutName), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont bold(QStringLiteral("ＭＳ Ｐゴシック"), 9);
    bold.setBold(true);
    // Set before adjustSize, which measures the text in the label's current font.
    Label1->setFont(bold);
    Label1->move(editing::twipsToPixels(840), editing::twipsToPixels(480));
    Label1->adjustSize();

    Label2 = new QLabel(translated(kAboutVersion), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    // The name starts at 840, so it has 1560 twips before this label.
    Label2->move(editing::twipsToPixels(2400), editing::twipsToPixels(480));
    Label2->adjustSize();

    Label3 = new QLabel(translated(kAboutCopyright), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    placeTwips(Label3, 840, 840, 4215, 255);

    OKButton = new QPushButton(translated(kOk), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setDefault(true);
    // Ends at 5295 across and 1935 down, inside the window's 5430 by 2085.
    placeTwips(OKButton, 4080, 1560, 1215, 375);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
}

} // namespace page_editor
