#pragma once
// What a test reads of the completion list of a text control: the labels it
// shows, in order, as the user reads them; none while it is closed.
#include <QListWidget>
#include <QStringList>

inline QStringList shownLabels(const QWidget &box) {
    QStringList labels;
    const auto *list = box.findChild<QListWidget *>(QStringLiteral("CompletionList"));
    if (!list || !list->isVisible())
        return labels;
    for (int row = 0; row < list->count(); ++row)
        labels << list->item(row)->text();
    return labels;
}
