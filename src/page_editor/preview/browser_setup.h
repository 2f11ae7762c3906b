#pragma once
// What the page editor does for its browser engine at start.

namespace page_editor {

// Before the QApplication exists: Qt WebEngine refuses to run as root with
// its sandbox on, so only then is the sandbox turned off.
void disableWebSandboxWhenRoot();

// Before the QApplication exists: the engine's own switches take away what
// would reach the network without passing the request guard: WebTransport,
// shared workers (whose WebSockets the guard is never asked about) and
// WebRTC over UDP. Switches already in QTWEBENGINE_CHROMIUM_FLAGS are kept.
void closeUnguardedChannels();

} // namespace page_editor
