/*
 * Turns the engine's alert, confirm and prompt calls into requests that ask() puts to the dialog
 * host. While one waits, m_dialog holds its context object; a new load or closeDialog() deletes
 * that object, and ask(), still on the stack, then finds it null and returns the dismissed reply.
 * Work left by closeDialog() runs at the end of ask().
 */
#include "page_editor/preview/isolation/preview_page.h"

#include "editing/dialogs/dialog_host.h"
#include "page_editor/messages/messages.h"
#include <QCoreApplication>
#include <QWebEngineView>

namespace page_editor {

namespace {

// Dialogs closer together than this are a page that will not stop.
constexpr qint64 kQuickSuccessionMs = 1000;

// The engine asks whether a page may be left through a confirm() of its own text.
bool isLeaveQuestion(const QString &text) {
    // Looked up once, in the engine's own translation context, so the comparison also holds in a
    // translated interface.
    static const QString leave = QCoreApplication::translate(
        "QWebEnginePage",
        "Are you sure you want to leave this page? Changes that you made may not be saved.");
    return text == leave;
}

} // namespace

PreviewPage::PreviewPage(QWebEngineProfile *profile, QObject *parent)
    : QWebEnginePage(profile, parent) {
    // A page left while its dialog waits has no more use for the answer.
    connect(this, &QWebEnginePage::loadStarted, this, [this] {
        if (m_dialog)
            delete m_dialog.data();
    });
}

void PreviewPage::closeDialog(std::function<void()> afterwards) {
    if (!m_dialog) {
        afterwards();
        return;
    }
    // Stored before the delete, since ask() picks it up once the dialog has ended.
    m_afterDialog = std::move(afterwards);
    delete m_dialog.data();
}

editing::PageDialogReply PreviewPage::ask(editing::PageDialogRequest request) {
    editing::PageDialogReply dismissed;
    // Dismissed means yes only for the leave question, so a silenced page can still be left.
    dismissed.accepted = request.kind == editing::PageDialogKind::Leave;
    if (m_silenced || m_dialog)
        return dismissed;
    request.owner = QWebEngineView::forPage(this);
    // Counted from the last closing: a dialog 400 ms after it gets the offer, one after 1000 ms or
    // the very first does not.
    if (m_lastClosed.isValid() && m_lastClosed.elapsed() < kQuickSuccessionMs)
        request.silence = translated(kSilenceDialogs);
    // Deleted to end the dialog unanswered (closeDialog).
    m_dialog = new QObject;
    request.context = m_dialog;
    const editing::PageDialogReply reply = editing::dialogHost().pageDialog(request);
    // Read before the delete below, which clears the pointer in either case.
    const bool answered = m_dialog != nullptr;
    delete m_dialog.data();
    m_lastClosed.start();
    m_silenced = m_silenced || reply.silence;
    if (auto afterwards = std::move(m_afterDialog)) {
        // A moved-from std::function may still hold its target; emptied so that no later dialog
        // runs it again.
        m_afterDialog = nullptr;
        afterwards();
    }
    return answered ? reply : dismissed;
}

void PreviewPage::javaScriptAlert(const QUrl &, const QString &text) {
    editing::PageDialogRequest request;
    request.kind = editing::PageDialogKind::Alert;
    request.text = text;
    ask(request);
}

bool PreviewPage::javaScriptConfirm(const QUrl &, const QString &text) {
    editing::PageDialogRequest request;
    request.kind =
        isLeaveQuestion(text) ? editing::PageDialogKind::Leave : editing::PageDialogKind::Confirm;
    request.text =
        request.kind == editing::PageDialogKind::Leave ? translated(kLeaveQuestion) : text;
    return ask(request).accepted;
}

bool PreviewPage::javaScriptPrompt(const QUrl &, const QString &text, const QString &value,
                                   QString *result) {
    editing::PageDialogRequest request;
    request.kind = editing::PageDialogKind::Prompt;
    request.text = text;
    request.value = value;
    const editing::PageDialogReply reply = ask(request);
    // A dismissed prompt leaves the caller's string untouched.
    if (reply.accepted && result)
        *result = reply.value;
    return reply.accepted;
}

} // namespace page_editor
