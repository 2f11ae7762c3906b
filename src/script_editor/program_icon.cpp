#include "script_editor/program_icon.h"

// The resources live in a static library: register them before first use.
static void registerResources() {
    Q_INIT_RESOURCE(quillbeck);
}

namespace script_editor {

QIcon programIcon() {
    static const bool registered = (registerResources(), true);
    Q_UNUSED(registered);
    return QIcon(QStringLiteral(":/quillbeck/quillbeck.png"));
}

} // namespace script_editor
