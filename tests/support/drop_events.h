#pragma once
// Drags data onto a widget and drops it there, as a file manager or another
// program would: enter, move, drop, all at one point.
#include <QCoreApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

// True when the widget (or what watches it) accepted the drop.
inline bool dropOn(QWidget *widget, QMimeData &data, QPoint at = QPoint(5, 5)) {
    const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
    QDragEnterEvent enter(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &enter);
    QDragMoveEvent move(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &move);
    QDropEvent drop(QPointF(at), actions, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &drop);
    return drop.isAccepted();
}

inline bool dropFileOn(QWidget *widget, const QString &path) {
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    // File managers send the path as text too; the file is what counts.
    data.setText(QUrl::fromLocalFile(path).toString());
    return dropOn(widget, data);
}

inline bool dropTextOn(QWidget *widget, const QString &text) {
    QMimeData data;
    data.setText(text);
    return dropOn(widget, data);
}
