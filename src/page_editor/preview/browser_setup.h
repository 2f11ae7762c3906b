#pragma once
// What the page editor does for its browser engine at start.

namespace page_editor {

// Before the QApplication exists: Qt WebEngine refuses to run as root with
// its sandbox on, so only then is the sandbox turned off.
void disableWebSandboxWhenRoot();

} // namespace page_editor
