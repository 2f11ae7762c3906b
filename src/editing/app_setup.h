#pragma once
// What both programs do at start.
#include <QString>

class QApplication;

namespace editing {

// Before the QApplication exists: Qt WebEngine refuses to run as root with
// its sandbox on, so only then is the sandbox turned off.
void disableWebSandboxWhenRoot();

// The application name (which names the settings folder, with no
// organization), the title of message boxes that pass none, and Qt's own
// Japanese texts for the standard buttons and dialogs.
// False when the Japanese translation could not be loaded.
bool setUpApplication(QApplication &app, const QString &programName, const QString &title);

} // namespace editing
