// The preview's guard. With local pages denied each other's content, the
// engine gives every local document an opaque origin, which keeps a framed
// document away from the page's script. Subresources on the preview's own
// scheme go on to the engine's file: loader, which marks their content as
// another origin's: shown, not read; those that ask to read it (cors mode)
// are refused, fonts aside. The request filter refuses what the
// engine still lets a local page do: script reads (XHR and fetch), beacons,
// WebSockets, any load from the network, and navigations to the network that
// no click of the user made.
#include "page_editor/preview/preview_guard.h"

#include "page_editor/preview/web_browser.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMouseEvent>
#include <QPointer>
#include <QWebEngineNavigationRequest>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineView>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#ifdef __linux__
#include <linux/magic.h>
#endif

namespace page_editor {

namespace {

// The request header by which the guard tells the file handler a subresource
// (and whether a font) from a navigation, which it serves itself.
const QByteArray kSubresourceMark = "X-Pagelark-Subresource";
const QByteArray kFont = "font";
const QByteArray kOther = "other";

// The guard's name among the page's children: a page has one guard.
const QString kGuardName = QStringLiteral("previewGuard");

// A click counts for the navigation it starts; the engine reports that at once.
constexpr qint64 kClickLifetimeMs = 2000;

// The kernel's views of itself: regular files to stat(), but they hold the
// system's state (environment, memory maps, settings), not documents.
bool onKernelFileSystem(const struct statfs &fs) {
#ifdef __linux__
    switch (static_cast<unsigned long>(fs.f_type)) {
    case PROC_SUPER_MAGIC:
    case SYSFS_MAGIC:
    case DEBUGFS_MAGIC:
    case TRACEFS_MAGIC:
    case SECURITYFS_MAGIC:
    case SELINUX_MAGIC:
    case SMACK_MAGIC:
    case CGROUP_SUPER_MAGIC:
    case CGROUP2_SUPER_MAGIC:
    case BPF_FS_MAGIC:
    case PSTOREFS_MAGIC:
    case EFIVARFS_MAGIC:
    case BINFMTFS_MAGIC:
    case DEVPTS_SUPER_MAGIC:
    case 0x62656570: // configfs
    case 0x65735543: // fusectl
        return true;
    default:
        return false;
    }
#else
    Q_UNUSED(fs);
    return false;
#endif
}

bool isLocalFileUrl(const QUrl &url) {
    return url.scheme() == QLatin1String("file");
}

class PreviewGuard : public QWebEngineUrlRequestInterceptor {
public:
    PreviewGuard(QWebEngineView *view, QWebEnginePage *page)
        : QWebEngineUrlRequestInterceptor(page), m_view(view), m_page(page) {
        setObjectName(kGuardName);
        page->setUrlRequestInterceptor(this);
        connect(page, &QWebEnginePage::linkHovered, this,
                [this](const QString &url) { m_hoveredLink = QUrl(url); });
        connect(page, &QWebEnginePage::navigationRequested, this,
                [this](QWebEngineNavigationRequest &request) { checkNavigation(request); });
        // The engine's own widget under the view takes the mouse; it may be
        // made anew, so the clicks are watched on their way to any widget.
        qApp->installEventFilter(this);
    }

    void interceptRequest(QWebEngineUrlRequestInfo &info) override {
        const QUrl url = info.requestUrl();
        // The engine lists folders and reads the kernel's files for file: addresses.
        if (isLocalFileUrl(url) && !isServableFile(url.toLocalFile())) {
            info.block(true);
            return;
        }
        if (isNetworkUrl(info.firstPartyUrl()))
            return; // a page from the network, as any browser shows it
        switch (info.resourceType()) {
        case QWebEngineUrlRequestInfo::ResourceTypeMainFrame:
        case QWebEngineUrlRequestInfo::ResourceTypeSubFrame:
            return;                                      // navigations: decided in checkNavigation
        case QWebEngineUrlRequestInfo::ResourceTypeXhr:  // XMLHttpRequest and fetch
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
                const bool font =
                    info.resourceType() == QWebEngineUrlRequestInfo::ResourceTypeFontResource;
                if (!isServableFile(url.path()))
                    info.block(true);
                else
                    info.setHttpHeader(kSubresourceMark, font ? kFont : kOther);
            }
            return;
        }
    }

    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::MouseButtonRelease && m_view && watched->isWidgetType() &&
            static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton &&
            m_view->isAncestorOf(static_cast<QWidget *>(watched)))
            m_lastClick.start();
        return false;
    }

private:
    void checkNavigation(QWebEngineNavigationRequest &request) {
        using Nav = QWebEngineNavigationRequest;
        const bool followed = m_following;
        if (request.isMainFrame() && request.navigationType() != Nav::RedirectNavigation)
            m_following = false;
        if (!isNetworkUrl(request.url()) || isNetworkUrl(m_page->url()))
            return;
        switch (request.navigationType()) {
        case Nav::TypedNavigation:
        case Nav::BackForwardNavigation:
        case Nav::ReloadNavigation:
            return; // the program's own commands, and history the user made
        case Nav::LinkClickedNavigation:
            if (request.isMainFrame() && clicked(request.url())) {
                m_following = true;
                return;
            }
            break;
        case Nav::RedirectNavigation:
            if (request.isMainFrame() && followed) {
                m_following = true;
                return;
            }
            break;
        default:
            break; // forms and script navigations
        }
        request.reject();
    }

    // Whether the user has just clicked the link to url: the engine reports
    // script navigations as link clicks too, but only a real link is under
    // the mouse with that address.
    bool clicked(const QUrl &url) {
        const bool recent = m_lastClick.isValid() && m_lastClick.elapsed() < kClickLifetimeMs;
        if (!recent || m_hoveredLink != url)
            return false;
        m_lastClick.invalidate(); // one click, one navigation
        return true;
    }

    // The preview's own scheme; none when pages are shown as file: addresses.
    const QString m_ownScheme = [] {
        const QString scheme = WebBrowser::pageUrl(QStringLiteral("/")).scheme();
        return scheme == QLatin1String("file") ? QString() : scheme;
    }();
    QPointer<QWebEngineView> m_view;
    QWebEnginePage *m_page;
    QUrl m_hoveredLink;
    QElapsedTimer m_lastClick;
    bool m_following = false; // a clicked link's navigation is under way (redirects follow it)
};

} // namespace

bool isNetworkUrl(const QUrl &url) {
    const QString scheme = url.scheme();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
           scheme == QLatin1String("ws") || scheme == QLatin1String("wss") ||
           scheme == QLatin1String("ftp");
}

void guardPreview(QWebEngineView *view) {
    QWebEnginePage *page = view->page();
    if (page->findChild<QObject *>(kGuardName, Qt::FindDirectChildrenOnly))
        return;
    // As a browser treats file: pages: one opaque origin per document, and
    // no reach from a local page to the network.
    page->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    page->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    new PreviewGuard(view, page);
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

QIODevice *openServedFile(const QString &path, QObject *parent) {
    // Non-blocking, so that a named pipe does not wait for a writer; it is refused below.
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return nullptr;
    struct stat st;
    struct statfs fs;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || ::fstatfs(fd, &fs) != 0 ||
        onKernelFileSystem(fs)) {
        ::close(fd);
        return nullptr;
    }
    auto *file = new QFile(parent);
    if (!file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        delete file;
        return nullptr;
    }
    return file;
}

bool isServableFile(const QString &path) {
    const QByteArray native = QFile::encodeName(path);
    struct stat st;
    struct statfs fs;
    return ::stat(native.constData(), &st) == 0 && S_ISREG(st.st_mode) &&
           ::statfs(native.constData(), &fs) == 0 && !onKernelFileSystem(fs);
}

} // namespace page_editor
