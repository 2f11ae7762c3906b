#pragma once
#include <QIcon>

namespace script_editor {

// Quillbeck's icon, compiled into the program.
QIcon programIcon();

} // namespace script_editor
