// The preview's navigation guard. The engine reports script navigations as
// link clicks too; only a real click of the mouse on a link the user can see
// there (not transparent, not hidden, something of it painted under the
// mouse) counts. A link to another program's address (mail, shares, anything
// the engine does not show itself) is opened only after a question.
#include "page_editor/preview/isolation/preview_guard.h"

#include "editing/dialogs/dialog_host.h"
#include "page_editor/messages/messages.h"
#include "page_editor/preview/isolation/preview_scheme.h"
#include "page_editor/preview/isolation/request_guard.h"

#include <QApplication>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QMouseEvent>
#include <QPointer>
#include <QWebEngineNavigationRequest>
#include <QWebEnginePage>
#include <QWebEngineView>

// The scripts are a resource of the static library; the first use names it.
static void initPreviewGuardResources() {
    Q_INIT_RESOURCE(preview_guard);
}

namespace page_editor {

namespace {

// The guard's name among the page's children: a page has one guard.
const QString kGuardName = QStringLiteral("previewGuard");

// A click counts for the navigation it starts; the engine reports that at once.
constexpr qint64 kClickLifetimeMs = 2000;

// A link the engine does not follow itself: it goes to another program.
bool isHandOff(const QUrl &url) {
    static const QStringList shownHere = {
        QStringLiteral("http"),
        QStringLiteral("https"),
        QStringLiteral("file"),
        QStringLiteral("about"),
        QStringLiteral("data"),
        QStringLiteral("blob"),
        QStringLiteral("javascript"),
        QStringLiteral("filesystem"),
        previewPageUrl(QStringLiteral("/")).scheme(),
    };
    return url.isValid() && !url.isEmpty() && !shownHere.contains(url.scheme());
}

const QString &linkCheckLibrary() {
    static const QString script = [] {
        initPreviewGuardResources();
        QFile file(QStringLiteral(":/pagelark/preview_link.js"));
        file.open(QIODevice::ReadOnly);
        return QString::fromUtf8(file.readAll());
    }();
    return script;
}

// The script that answers whether the link to url is visible at the point.
QString linkCheckScript(QPointF at, const QUrl &url) {
    const QString href =
        QString::fromUtf8(QJsonDocument::fromVariant(QVariantList{url.toString(QUrl::FullyEncoded)})
                              .toJson(QJsonDocument::Compact));
    return linkCheckLibrary() +
           QStringLiteral("\nlinkVisibleAt(%1, %2, %3[0]);").arg(at.x()).arg(at.y()).arg(href);
}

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
            const QPointF at = static_cast<QWidget *>(watched)->mapTo(
                m_view, static_cast<QMouseEvent *>(event)->position().toPoint());
            m_clickAt = at / m_page->zoomFactor();
            if (isHandOff(m_hoveredLink))
                offerHandOff(m_hoveredLink);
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
            if (request.url() == m_approved)
                m_following = true; // a clicked link, sent again once seen
            m_approved.clear();
            return;
        case Nav::BackForwardNavigation:
        case Nav::ReloadNavigation:
            return; // the program's own commands, and history the user made
        case Nav::LinkClickedNavigation:
            if (request.isMainFrame() && clicked(request.url()))
                followIfVisible(request.url());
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

    // Runs then once the page says the link to url is visible where the
    // user clicked.
    template <typename Then> void whenVisible(const QUrl &url, Then then) {
        QPointer<PreviewGuard> self(this);
        m_page->runJavaScript(linkCheckScript(m_clickAt, url), kPreviewWorld,
                              [self, then](const QVariant &visible) {
                                  if (self && visible.toBool())
                                      then();
                              });
    }

    // The engine's navigation is refused, and sent again once the link is
    // found visible: the page cannot hold the question up.
    void followIfVisible(const QUrl &url) {
        whenVisible(url, [this, url] {
            m_approved = url;
            m_page->setUrl(url);
        });
    }

    void offerHandOff(const QUrl &url) {
        whenVisible(url, [this, url] {
            editing::MessageRequest question;
            question.owner = m_view;
            question.text = translated(kHandOffQuestion) + u'\n' + url.toString();
            question.buttons = editing::MessageButtons::YesNo;
            question.icon = editing::MessageIcon::Question;
            question.defaultAnswer = editing::MessageAnswer::No;
            if (editing::dialogHost().message(question) == editing::MessageAnswer::Yes)
                QDesktopServices::openUrl(url);
        });
    }

    QPointer<QWebEngineView> m_view;
    QWebEnginePage *m_page;
    QUrl m_hoveredLink;
    QElapsedTimer m_lastClick;
    QPointF m_clickAt;        // in the page's CSS pixels
    QUrl m_approved;          // a clicked link sent again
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
