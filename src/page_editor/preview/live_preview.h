#pragma once
// The live preview of the source: every change of the text is handed to the
// preview controller, which writes it through the session's guard beside the
// GUI thread and patches or loads the page; the preview follows the file the
// session shows (Open, reload, revert, Save As). With automatic refresh off,
// or where the session may not write, the text is kept for recovery instead.
#include "editing/commands/command_table.h"
#include "page_editor/preview/preview_controller.h"
#include <QObject>

class QAction;

namespace editing {
class DocumentSession;
class RichTextBox;
} // namespace editing

namespace page_editor {

class LivePreview : public QObject {
    Q_OBJECT
public:
    LivePreview(editing::RichTextBox &box, Browser &browser, editing::DocumentSession &session,
                QObject *parent = nullptr);
    // Waits for the writes handed over.
    ~LivePreview() override;

    bool autoRefreshOff() const { return m_autoRefreshOff; }
    void setAutoRefreshOff(bool off); // and the check mark of its item
    // The check item that switches automatic refresh off.
    editing::CommandRow autoRefreshRow(const QString &name, const QString &caption);

    // Sends the preview to the file at once; an empty path shows the blank
    // page. bytes: what the file holds, when just read (else it is read).
    void show(const QString &path, const QByteArray &bytes = QByteArray());
    // Blocks until the writes handed over are done and reported.
    void finishWrites() { m_controller.finishWrites(); }
    PreviewController &controller() { return m_controller; }

private:
    void changed();

    editing::RichTextBox &m_box;
    editing::DocumentSession &m_session;
    PreviewController m_controller;
    QAction *m_autoRefreshItem = nullptr;
    bool m_autoRefreshOff = false;
};

} // namespace page_editor
