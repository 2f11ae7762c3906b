#include "page_editor/preview/preview_status.h"

#include "page_editor/messages/messages.h"

namespace page_editor {

PreviewStatus::PreviewStatus(QWidget *parent) : QLabel(parent) {
    setObjectName(QStringLiteral("PreviewStatus"));
}

void PreviewStatus::report(editing::DiskStatus status, const QString &path, const QString &reason) {
    using editing::DiskStatus;
    switch (status) {
    case DiskStatus::InStep:
        // Told after every write: an empty line is left alone, or the
        // status bar is laid out and painted again each time.
        if (!text().isEmpty())
            clear();
        return;
    case DiskStatus::WriteFailed:
    case DiskStatus::ReadFailed:
        setText(translated(kPreviewWriteFailed) + path + translated(kReasonOpen) + reason +
                translated(kReasonClose));
        return;
    case DiskStatus::KeptBoth:
        setText(translated(kKeptBoth) + path);
        return;
    case DiskStatus::Deleted:
        setText(translated(kDeletedElsewhere) + path);
        return;
    }
}

} // namespace page_editor
