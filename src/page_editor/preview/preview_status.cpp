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
        clear();
        return;
    case DiskStatus::WriteFailed:
    case DiskStatus::ReadFailed:
        setText(QString::fromUtf8(kPreviewWriteFailed) + path + QStringLiteral("（") + reason +
                QStringLiteral("）"));
        return;
    case DiskStatus::KeptBoth:
        setText(QString::fromUtf8(kKeptBoth) + path);
        return;
    case DiskStatus::Deleted:
        setText(QString::fromUtf8(kDeletedElsewhere) + path);
        return;
    }
}

} // namespace page_editor
