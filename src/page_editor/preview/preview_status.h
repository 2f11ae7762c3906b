#pragma once
// The status line below the panes: why the preview's file could not be
// written (or read again), that both versions were kept, or that another
// program deleted the file. It stays until the file holds the source again,
// and never stops the typing.
#include "editing/session/document_session.h"
#include <QLabel>

namespace page_editor {

class PreviewStatus : public QLabel {
    Q_OBJECT
public:
    explicit PreviewStatus(QWidget *parent = nullptr);

    void report(editing::DiskStatus status, const QString &path, const QString &reason);
};

} // namespace page_editor
