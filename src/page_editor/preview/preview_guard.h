#pragma once
// What a page shown in the preview may reach. A page opened from disk is
// outside input that runs scripts: it loads its own stylesheets, images,
// scripts, fonts, media and frames, but its script reads no local file, and
// while it is shown nothing reaches the network except a link the user
// clicks. Pages reached that way are treated as the web treats them.
#include <QString>

class QIODevice;
class QObject;
class QUrl;
class QWebEngineUrlRequestJob;
class QWebEngineView;

namespace page_editor {

// Puts the guard on the view's page: its settings, its request filter and
// its navigation check. Call again if the view is given another page.
void guardPreview(QWebEngineView *view);

// Whether the address is on the network (where a page's data would leave the machine).
bool isNetworkUrl(const QUrl &url);

// The file at path, open for reading, if the preview may serve it: a regular
// file (no folder, device, pipe or socket) outside the kernel's own file
// systems (/proc, /sys and the like). Null otherwise.
QIODevice *openServedFile(const QString &path, QObject *parent);

// The same test without opening the file, for file: addresses the engine reads itself.
bool isServableFile(const QString &path);

// For the preview's file handler: a subresource of a guarded page is not
// served as a document. A no-cors load (an image, a stylesheet, a script)
// goes on to the engine's file: loader, which keeps its content from the
// page's script; so does a font. Any other cors-mode load (crossorigin
// images and stylesheets, module scripts) is refused. True when the job was
// so handled.
bool passOnSubresource(QWebEngineUrlRequestJob *job);

} // namespace page_editor
