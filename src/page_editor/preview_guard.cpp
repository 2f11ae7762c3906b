// The preview's navigation guard. The engine reports script navigations as
// link clicks too; only a real click of the mouse on a link counts.
#include "page_editor/preview_guard.h"

#include "page_editor/request_guard.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPointer>
#include <QWebEngineNavigationRequest>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace page_editor {

namespace {

// The guard's name among the page's children: a page has one guard.
const QString kGuardName = QStringLiteral("previewGuard");

// A click counts for the navigation it starts; the engine reports that at once.
constexpr qint64 kClickLifetimeMs = 2000;

class PreviewGuard : public QObject {
public:
    PreviewGuard(QWebEngineView *view, QWebEnginePage *page)
        : QObject(page), m_view(view), m_page(page) {
        setObjectName(kGuardName);
        connect(page, &QWebEnginePage::linkHovered, this,
                [this](const QString &url) { m_hoveredLink = QUrl(url); });
        connect(page, &QWebEnginePage::navigationRequested, this,
                [this](QWebEngineNavigationRequest &request) { checkNavigation(request); });
        // The engine's own widget under the view takes the mouse; it may be
        // made anew, so the clicks are watched on their way to any widget.
        qApp->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::MouseButtonRelease && m_view && watched->isWidgetType() &&
            static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton &&
            m_view->page() == m_page && m_view->isAncestorOf(static_cast<QWidget *>(watched))) {
            m_lastClick.start();
        }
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

    // Whether the user has just clicked the link to url: only a real link is
    // under the mouse with that address.
    bool clicked(const QUrl &url) {
        const bool recent = m_lastClick.isValid() && m_lastClick.elapsed() < kClickLifetimeMs;
        if (!recent || m_hoveredLink != url)
            return false;
        m_lastClick.invalidate(); // one click, one navigation
        return true;
    }

    QPointer<QWebEngineView> m_view;
    QWebEnginePage *m_page;
    QUrl m_hoveredLink;
    QElapsedTimer m_lastClick;
    bool m_following = false; // a clicked link's navigation is under way (redirects follow it)
};

} // namespace

void guardPreview(QWebEngineView *view) {
    QWebEnginePage *page = view->page();
    if (page->findChild<QObject *>(kGuardName, Qt::FindDirectChildrenOnly))
        return;
    new PreviewGuard(view, page);
}

} // namespace page_editor
