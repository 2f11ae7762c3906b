#include "editing/app/file_drop.h"

#include <QChildEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

namespace editing {

namespace {

// The first local file of a drag; empty when it carries none.
QString droppedFile(const QMimeData *data) {
    if (!data || !data->hasUrls())
        return {};
    for (const QUrl &url : data->urls()) {
        if (url.isLocalFile())
            return url.toLocalFile();
    }
    return {};
}

class FileDropFilter : public QObject {
public:
    FileDropFilter(QWidget *pane, std::function<void(const QString &)> open)
        : QObject(pane), m_open(std::move(open)) {
        watch(pane);
    }

    bool eventFilter(QObject *, QEvent *event) override {
        switch (event->type()) {
        case QEvent::ChildAdded: {
            // The child may still be under construction: only its QObject part is used.
            QObject *child = static_cast<QChildEvent *>(event)->child();
            if (child->isWidgetType())
                child->installEventFilter(this);
            return false;
        }
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto *drag = static_cast<QDragMoveEvent *>(event);
            if (droppedFile(drag->mimeData()).isEmpty())
                return false;
            drag->setDropAction(Qt::CopyAction);
            drag->accept();
            return true;
        }
        case QEvent::Drop: {
            auto *drop = static_cast<QDropEvent *>(event);
            const QString path = droppedFile(drop->mimeData());
            if (path.isEmpty())
                return false;
            drop->setDropAction(Qt::CopyAction);
            drop->accept();
            // Opening may show a message box: not inside the drag's own loop.
            QMetaObject::invokeMethod(
                this, [this, path] { m_open(path); }, Qt::QueuedConnection);
            return true;
        }
        default:
            return false;
        }
    }

private:
    void watch(QWidget *widget) {
        widget->installEventFilter(this);
        for (QWidget *child : widget->findChildren<QWidget *>())
            child->installEventFilter(this);
    }

    std::function<void(const QString &)> m_open;
};

} // namespace

void openDroppedFiles(QWidget *pane, std::function<void(const QString &)> open) {
    // Drags reach only widgets that take drops (or their parents).
    pane->setAcceptDrops(true);
    new FileDropFilter(pane, std::move(open));
}

} // namespace editing
