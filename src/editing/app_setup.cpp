/*
 * Prepares process-wide Qt state at start: an environment variable for Qt WebEngine, then the
 * application's names, the message box title and the Japanese translator.
 */
#include "app_setup.h"

#include "dialog_host.h"
#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>
#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace editing {

void disableWebSandboxWhenRoot() {
#ifdef Q_OS_UNIX
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
#endif
}

bool setUpApplication(QApplication &app, const QString &programName, const QString &title) {
    QCoreApplication::setOrganizationName(QString());
    QCoreApplication::setOrganizationDomain(QString());
    QCoreApplication::setApplicationName(programName);
    setProgramTitle(title);

    // The interface is Japanese whatever the system's language.
    auto *translator = new QTranslator(&app);
    // The translator is a child of app, which frees it after success. On failure it is deleted at
    // once, while the names and title set above stay.
    if (!translator->load(QStringLiteral("qtbase_ja"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    return true;
}

} // namespace editing
