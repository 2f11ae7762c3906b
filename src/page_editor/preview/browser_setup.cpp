#include "page_editor/preview/browser_setup.h"

#include <QByteArray>
#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace page_editor {

void disableWebSandboxWhenRoot() {
#ifdef Q_OS_UNIX
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
#endif
}

} // namespace page_editor
