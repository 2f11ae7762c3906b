#pragma once
// What a page shown in the preview may reach. A page opened from disk is
// outside input that runs scripts: it loads what its site holds, but its
// script reads no local file, and while it is shown nothing reaches the
// network except a visible link the user clicks; nothing goes to another
// program unless the user says so. Pages reached that way are treated as the
// web treats them. The profile's request guard (request_guard.h) decides the
// requests; this guard, on the page, the navigations and the clicks.

class QWebEngineView;

namespace page_editor {

// Puts the guard on the view's page: its navigation check, and the clicks on
// links. Call again when the view is given another page.
void guardPreview(QWebEngineView *view);

} // namespace page_editor
