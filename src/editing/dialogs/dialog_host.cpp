/*
 * Holds the dialog host in use and the program's title for the whole process, and sends
 * showMessage's requests to that host.
 */
#include "editing/dialogs/dialog_host.h"

#include "editing/dialogs/qt_dialog_host.h"
#include <QCoreApplication>

namespace editing {

namespace {
// Not owned: an installed host must stay alive until it is replaced or removed with nullptr.
DialogHost *installedHost = nullptr;

// A local static is constructed on first use, so static initialisation order in other sources does
// not matter.
QString &titleStore() {
    static QString title;
    return title;
}
} // namespace

DialogHost &dialogHost() {
    // Constructed on the first call, even when another host is installed.
    static QtDialogHost realHost;
    return installedHost ? *installedHost : realHost;
}

void setDialogHost(DialogHost *host) {
    installedHost = host;
}

void setProgramTitle(const QString &title) {
    titleStore() = title;
}

QString programTitle() {
    return titleStore().isEmpty() ? QCoreApplication::applicationName() : titleStore();
}

PageDialogReply DialogHost::pageDialog(const PageDialogRequest &request) {
    PageDialogReply reply;
    // Only an alert counts as accepted; the other kinds get false and an empty value.
    reply.accepted = request.kind == PageDialogKind::Alert;
    return reply;
}

MessageAnswer escapeAnswer(MessageButtons buttons) {
    switch (buttons) {
    case MessageButtons::YesNoCancel:
    case MessageButtons::ReloadOverwriteCancel:
        return MessageAnswer::Cancel;
    case MessageButtons::YesNo:
        return MessageAnswer::No;
    case MessageButtons::Ok:
        break;
    }
    return MessageAnswer::Ok;
}

MessageAnswer showMessage(QWidget *owner, const QString &text, MessageButtons buttons,
                          MessageIcon icon, const QString &title) {
    MessageRequest request;
    request.owner = owner;
    request.text = text;
    request.title = title;
    request.buttons = buttons;
    request.icon = icon;
    return dialogHost().message(request);
}

} // namespace editing
