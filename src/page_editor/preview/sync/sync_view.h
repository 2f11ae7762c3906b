#pragma once
// The preview's side of the sync between source and preview: calls of
// preview_sync.js in the page's own script world (the page's scripts see
// none of it), the preview's double-clicks, context menu, scrolling and
// input, and the mark drawn above the view after a jump.
#include <QAction>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QUrl>
#include <QVariantMap>
#include <functional>
#include <memory>

class QWebEnginePage;
class QWebEngineView;

namespace page_editor {

class FadingMark;

class SyncView : public QObject {
    Q_OBJECT
public:
    explicit SyncView(QWebEngineView *view, QObject *parent = nullptr);
    ~SyncView() override;

    // Runs a call of the script's interface (`follow(…)`) in the page shown;
    // done gets the answer, an empty map when the page has gone meanwhile.
    void call(const QString &call, const std::function<void(const QVariantMap &)> &done);
    // Gives the script the bytes of the page shown, for the calls after it.
    void give(const QByteArray &bytes);

    QUrl url() const;
    // From the moment a page is asked for: until its load has started, the
    // view still holds the page it replaces.
    bool isLoading() const;
    // A point of the view in the page's CSS pixels.
    QPointF toPage(const QPoint &point) const;
    // Marks a rectangle of the page ([x, y, width, height] in CSS pixels).
    void mark(const QVariant &pageRect);
    // The item the context menu shows after the engine's own.
    void setMenuItem(QAction *item) { m_menuItem = item; }

signals:
    void loadStarted();
    void loaded();
    // Where the user double-clicked, and where he opened the context menu.
    void doubleClicked(const QPoint &at);
    void menuOpening(const QPoint &at);
    // The page was scrolled, by anyone.
    void scrolled();
    // The user turned the wheel, pressed a button or a key in the view.
    void userInput();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watchChild(QObject *child);
    void followPage();
    void showMenu(const QPoint &at);

    QPointer<QWebEngineView> m_view;
    QPointer<QWebEnginePage> m_page; // the page whose scrolling is watched
    QPointer<FadingMark> m_mark;
    QPointer<QAction> m_menuItem;
    bool m_loading = false;
    QUrl m_loadedUrl; // the address whose load ended last, without its fragment
    // Cleared first on destruction: answers from the engine then find no one.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace page_editor
