#pragma once
// The request filter of a document's browser profile. Every request of
// every context of its pages passes here (the document, its frames, its
// dedicated workers, worklets, and a worker or page any of them starts): a
// local page loads what its site holds, reads no file by script, and sends
// nothing to the network; a page on the network is treated as the web
// treats it. Whether a navigation to the network may go is the page's guard's
// question (preview_guard.h).
#include <QWebEngineUrlRequestInterceptor>

class QUrl;
class QWebEngineUrlRequestJob;

namespace page_editor {

class SiteRoot;

// Whether the address is on the network (where a page's data would leave the machine).
bool isNetworkUrl(const QUrl &url);

class RequestGuard : public QWebEngineUrlRequestInterceptor {
public:
    // site: what the document's pages may load; it outlives the guard.
    RequestGuard(const SiteRoot &site, QObject *parent);
    void interceptRequest(QWebEngineUrlRequestInfo &info) override;

private:
    const SiteRoot &m_site;
    // The preview's own scheme; none when pages are shown as file: addresses.
    QString m_ownScheme;
};

// For the preview's file handler: a subresource the guard let through is not
// served as a document. A no-cors load (an image, a stylesheet, a script)
// goes on to the engine's file: loader, which keeps its content from the
// page's script; so does a font. Any other cors-mode load (crossorigin
// images and stylesheets, module scripts) is refused. True when the job was
// so handled.
bool passOnSubresource(QWebEngineUrlRequestJob *job);

} // namespace page_editor
