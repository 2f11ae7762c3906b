// Subresources on the preview's own scheme go on to the engine's file:
// loader, which marks their content as another origin's: shown, not read;
// those that ask to read it (cors mode) are refused, fonts aside. A file
// outside the page's site is refused the way a missing one is.
#include "page_editor/preview/isolation/request_guard.h"

#include "page_editor/preview/isolation/preview_scheme.h"
#include "page_editor/preview/isolation/served_files.h"
#include "page_editor/preview/isolation/site_root.h"

#include <QMap>
#include <QUrl>
#include <QWebEngineUrlRequestJob>

namespace page_editor {

namespace {

// The request header by which the guard tells the file handler a subresource
// (and whether a font) from a navigation, which it serves itself.
const QByteArray kSubresourceMark = "X-Pagelark-Subresource";
const QByteArray kFont = "font";
const QByteArray kOther = "other";

bool isLocalFileUrl(const QUrl &url) {
    return url.scheme() == QLatin1String("file");
}

} // namespace

bool isNetworkUrl(const QUrl &url) {
    const QString scheme = url.scheme();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
           scheme == QLatin1String("ws") || scheme == QLatin1String("wss") ||
           scheme == QLatin1String("ftp");
}

RequestGuard::RequestGuard(const SiteRoot &site, QObject *parent)
    : QWebEngineUrlRequestInterceptor(parent), m_site(site) {
    const QString scheme = previewPageUrl(QStringLiteral("/")).scheme();
    if (scheme != QLatin1String("file"))
        m_ownScheme = scheme;
}

void RequestGuard::interceptRequest(QWebEngineUrlRequestInfo &info) {
    const QUrl url = info.requestUrl();
    // The engine lists folders, reads the kernel's files and anything on the
    // disk for file: addresses; a missing file is refused here as well, so
    // that the two look alike.
    if (isLocalFileUrl(url)) {
        const QString path = url.toLocalFile();
        if (!isServableFile(path) || !m_site.allows(path)) {
            info.block(true);
            return;
        }
    }
    if (isNetworkUrl(info.firstPartyUrl()))
        return; // a page from the network, as any browser shows it
    switch (info.resourceType()) {
    case QWebEngineUrlRequestInfo::ResourceTypeMainFrame:
    case QWebEngineUrlRequestInfo::ResourceTypeSubFrame:
        return;                                      // navigations: the page's guard decides
    case QWebEngineUrlRequestInfo::ResourceTypeXhr:  // XMLHttpRequest, fetch, event streams
    case QWebEngineUrlRequestInfo::ResourceTypePing: // sendBeacon, <a ping>
    case QWebEngineUrlRequestInfo::ResourceTypeWebSocket:
    case QWebEngineUrlRequestInfo::ResourceTypeCspReport:
        info.block(true);
        return;
    default:
        if (isNetworkUrl(url)) {
            info.block(true);
        } else if (!m_ownScheme.isEmpty() && url.scheme() == m_ownScheme) {
            // Marked for the file handler, which passes it on (passOnSubresource).
            const QString path = url.path();
            const bool font =
                info.resourceType() == QWebEngineUrlRequestInfo::ResourceTypeFontResource;
            if (!isServableFile(path) || !m_site.allows(path))
                info.block(true);
            else
                info.setHttpHeader(kSubresourceMark, font ? kFont : kOther);
        }
        return;
    }
}

bool passOnSubresource(QWebEngineUrlRequestJob *job) {
    const QMap<QByteArray, QByteArray> headers = job->requestHeaders();
    const QByteArray kind = headers.value(kSubresourceMark);
    if (kind.isEmpty())
        return false;
    // A cors-mode load (it says where it comes from) would hand the page the
    // content; only a font's stays out of its reach.
    if (headers.contains("Origin") && kind != kFont)
        job->fail(QWebEngineUrlRequestJob::RequestDenied);
    else
        job->redirect(QUrl::fromLocalFile(job->requestUrl().path()));
    return true;
}

} // namespace page_editor
