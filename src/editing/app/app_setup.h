#pragma once
// What both programs do at start.
#include <QString>

class QApplication;

namespace editing {

// The application name (which names the settings folder, with no
// organization), the title of message boxes that pass none, and Qt's own
// Japanese texts for the standard buttons and dialogs.
// False when the Japanese translation could not be loaded.
bool setUpApplication(QApplication &app, const QString &programName, const QString &title);

} // namespace editing
