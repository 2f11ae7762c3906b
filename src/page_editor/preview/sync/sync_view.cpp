/*
 * Binds a web view to the sync script that runs in its page, turning calls into JavaScript and the
 * view's events into signals. A call goes out first without the script; if the page answers that
 * it has none, the script is sent along with the same call, and the caller's callback gets that
 * second answer. Event filters on the view's child widgets report input, while the watched page is
 * looked up anew whenever a load starts or ends. Points and rectangles are converted between view
 * pixels and CSS pixels by the zoom factor.
 */
#include "page_editor/preview/sync/sync_view.h"

#include "page_editor/preview/preview_patch.h"
#include "page_editor/preview/sync/fading_mark.h"
#include <QAction>
#include <QChildEvent>
#include <QFile>
#include <QMenu>
#include <QMouseEvent>
#include <QWebEnginePage>
#include <QWebEngineView>

// The script is a resource of the static library; the first use names it.
static void initPreviewSyncResources() {
    // The macro declares a function of the global namespace, so it cannot be used inside
    // page_editor.
    Q_INIT_RESOURCE(preview_sync);
}

namespace page_editor {

namespace {

const QString &library() {
    static const QString script = [] {
        initPreviewSyncResources();
        QFile file(QStringLiteral(":/pagelark/preview_sync.js"));
        file.open(QIODevice::ReadOnly);
        return QString::fromUtf8(file.readAll());
    }();
    return script;
}

// The call, or an answer that asks for the script when the page has none yet.
QString guardedCall(const QString &call) {
    // A single expression, so its value becomes the answer: `follow(3)` is sent as
    // `window.__pagelarkSync.follow(3)` behind the test.
    return QStringLiteral("window.__pagelarkSync ? window.__pagelarkSync.%1 : {status: 'script'}")
        .arg(call);
}

} // namespace

SyncView::SyncView(QWebEngineView *view, QObject *parent) : QObject(parent), m_view(view) {
    m_mark = new FadingMark(view);
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(view, &QWidget::customContextMenuRequested, this, &SyncView::showMenu);
    connect(view, &QWebEngineView::loadStarted, this, [this] {
        m_loading = true;
        followPage();
        emit loadStarted();
    });
    connect(view, &QWebEngineView::loadFinished, this, [this](bool ok) {
        m_loading = false;
        // Set after a failed load too, or isLoading() would stay true. Without the fragment, a
        // jump to `#part` in the same page does not count as loading.
        m_loadedUrl = m_view->url().adjusted(QUrl::RemoveFragment);
        followPage();
        if (ok)
            emit loaded();
    });
    // The engine's widget that takes the input may be made anew with a page.
    view->installEventFilter(this);
    // Children that exist already send no ChildAdded event.
    for (QObject *child : view->children())
        watchChild(child);
    followPage();
}

SyncView::~SyncView() {
    *m_alive = false;
}

void SyncView::watchChild(QObject *child) {
    if (child->isWidgetType() && child != m_mark)
        child->installEventFilter(this);
}

void SyncView::followPage() {
    QWebEnginePage *page = m_view ? m_view->page() : nullptr;
    // Connecting the same page twice would emit scrolled() twice for one scroll.
    if (page == m_page)
        return;
    if (m_page)
        disconnect(m_page, nullptr, this, nullptr);
    m_page = page;
    if (page)
        connect(page, &QWebEnginePage::scrollPositionChanged, this, &SyncView::scrolled);
}

bool SyncView::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_view) {
        if (event->type() == QEvent::ChildAdded)
            watchChild(static_cast<QChildEvent *>(event)->child());
        return false;
    }
    switch (event->type()) {
    case QEvent::MouseButtonDblClick: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton && m_view)
            emit doubleClicked(
                static_cast<QWidget *>(watched)->mapTo(m_view, mouse->position().toPoint()));
        break;
    }
    case QEvent::MouseButtonPress:
    case QEvent::Wheel:
    case QEvent::KeyPress:
        emit userInput();
        break;
    default:
        break;
    }
    // The events are only observed; returning true would keep them from the engine.
    return false;
}

void SyncView::showMenu(const QPoint &at) {
    if (!m_view)
        return;
    // The engine's own menu, as the view shows it, and ours after it.
    QMenu *menu = m_view->createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // Emitted before the item is added, so a directly connected slot can still note the place or
    // change the item.
    emit menuOpening(at);
    if (m_menuItem) {
        if (!menu->isEmpty())
            menu->addSeparator();
        menu->addAction(m_menuItem);
    }
    menu->popup(m_view->mapToGlobal(at));
}

void SyncView::call(const QString &call, const std::function<void(const QVariantMap &)> &done) {
    QWebEnginePage *page = m_view ? m_view->page() : nullptr;
    if (!page) {
        done({});
        return;
    }
    // The callback holds its own share of the flag, which can thus be read after this object is
    // gone.
    std::shared_ptr<bool> alive = m_alive;
    QPointer<QWebEnginePage> asked(page);
    page->runJavaScript(
        guardedCall(call), kPreviewWorld, [alive, asked, call, done](const QVariant &answer) {
            if (!*alive)
                return;
            const QVariantMap map = answer.toMap();
            if (map.value(QStringLiteral("status")).toString() != QLatin1String("script") ||
                !asked) {
                done(map);
                return;
            }
            // The page's first call: with the script before it.
            asked->runJavaScript(library() + QLatin1Char(';') + guardedCall(call), kPreviewWorld,
                                 [alive, done](const QVariant &again) {
                                     if (*alive)
                                         done(again.toMap());
                                 });
        });
}

// Base64 has neither quotes nor backslashes, so the bytes fit between single quotes unescaped. The
// script goes first because the page may not have it yet.
void SyncView::give(const QByteArray &bytes) {
    if (QWebEnginePage *page = m_view ? m_view->page() : nullptr)
        page->runJavaScript(library() + QStringLiteral(";window.__pagelarkSync.give('%1');")
                                            .arg(QString::fromLatin1(bytes.toBase64())),
                            kPreviewWorld);
}

bool SyncView::isLoading() const {
    return m_loading || (m_view && m_view->url().adjusted(QUrl::RemoveFragment) != m_loadedUrl);
}

QUrl SyncView::url() const {
    return m_view ? m_view->url() : QUrl();
}

QPointF SyncView::toPage(const QPoint &point) const {
    // At zoom 1.5 the view point (300, 150) is (200, 100) in the page.
    const double zoom = m_view ? m_view->zoomFactor() : 1.0;
    return QPointF(point) / zoom;
}

void SyncView::mark(const QVariant &pageRect) {
    const QVariantList r = pageRect.toList();
    if (!m_view || !m_mark || r.size() != 4)
        return;
    const double zoom = m_view->zoomFactor();
    const QRectF css(r[0].toDouble(), r[1].toDouble(), r[2].toDouble(), r[3].toDouble());
    // Rounds outwards to cover the whole element: at zoom 1.25, x 10 and width 33 give 12.5 to
    // 53.75, marked from 12 to 54.
    m_mark->mark(QRectF(css.topLeft() * zoom, css.size() * zoom).toAlignedRect());
}

} // namespace page_editor
