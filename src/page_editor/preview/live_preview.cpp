#include "page_editor/preview/live_preview.h"

#include "editing/session/document_session.h"
#include "editing/text/rich_text_box.h"
#include <QAction>

namespace page_editor {

LivePreview::LivePreview(editing::RichTextBox &box, Browser &browser,
                         editing::DocumentSession &session, QObject *parent)
    : QObject(parent), m_box(box), m_session(session), m_controller(browser, session.writeGuard()) {
    connect(&m_controller, &PreviewController::changeWritten, this,
            [this](const QString &path, const editing::WriteResult &result) {
                m_session.automaticallyWritten(path, result, !m_controller.writing());
            });
    connect(&box, &editing::RichTextBox::Change, this, &LivePreview::changed);
    connect(&session, &editing::DocumentSession::fileShown, this, &LivePreview::show);
    session.setPendingWrites([this] { m_controller.finishWrites(); });
}

LivePreview::~LivePreview() {
    // The pending write ends while its result still has somewhere to go.
    m_controller.finishWrites();
    m_session.setPendingWrites({});
    disconnect(&m_controller, nullptr, this, nullptr);
}

void LivePreview::changed() {
    if (m_session.loading())
        return; // the session fills the text itself
    if (m_autoRefreshOff) {
        m_session.noteNotOnDisk(); // kept for recovery instead
        return;
    }
    if (!m_session.mayWriteAutomatically())
        return;
    // Written beside the GUI thread, then shown: the typing never waits.
    m_controller.documentChanged(m_session.path(), m_box.Text(), m_box.encoding(),
                                 m_box.takeTextChange());
}

void LivePreview::show(const QString &path, const QByteArray &bytes) {
    if (bytes.isNull())
        m_controller.show(path, m_box.encoding().name);
    else
        m_controller.show(path, m_box.encoding().name, bytes);
    if (path.isEmpty())
        return;
    // The next change is taken from the text shown now, encoded meanwhile.
    m_box.takeTextChange();
    m_controller.prime(path, m_box.Text(), m_box.encoding());
}

void LivePreview::setAutoRefreshOff(bool off) {
    m_autoRefreshOff = off;
    if (m_autoRefreshItem)
        m_autoRefreshItem->setChecked(off);
}

editing::CommandRow LivePreview::autoRefreshRow(const QString &name, const QString &caption) {
    editing::CommandRow row{name, caption, {}, [this] { setAutoRefreshOff(!m_autoRefreshOff); }};
    // A check item: its mark is the auto-refresh-off flag.
    row.attach = [this](QAction *item) {
        m_autoRefreshItem = item;
        item->setCheckable(true);
        item->setChecked(m_autoRefreshOff);
    };
    return row;
}

} // namespace page_editor
