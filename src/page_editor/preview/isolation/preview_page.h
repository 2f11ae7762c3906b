#pragma once
// The page of the preview. Its own dialogs (alert, confirm, prompt, and the
// question before it is left) go through the dialog host and wait there
// without blocking the window: the source pane stays usable. Once one comes
// within a second of the last, the dialog offers to show no more of them;
// after that the page's dialogs are answered as if dismissed.
#include <QElapsedTimer>
#include <QPointer>
#include <QWebEnginePage>
#include <functional>

namespace editing {
struct PageDialogRequest;
struct PageDialogReply;
} // namespace editing

namespace page_editor {

class PreviewPage : public QWebEnginePage {
public:
    PreviewPage(QWebEngineProfile *profile, QObject *parent);

    bool dialogOpen() const { return m_dialog != nullptr; }
    // Ends the dialog waiting, unanswered; afterwards runs once it has
    // ended (at once when none waits), while the page's call is still on its
    // way back: it may delete the page later, not there.
    void closeDialog(std::function<void()> afterwards);

protected:
    void javaScriptAlert(const QUrl &origin, const QString &text) override;
    bool javaScriptConfirm(const QUrl &origin, const QString &text) override;
    bool javaScriptPrompt(const QUrl &origin, const QString &text, const QString &value,
                          QString *result) override;

private:
    editing::PageDialogReply ask(editing::PageDialogRequest request);

    bool m_silenced = false;
    QElapsedTimer m_lastClosed; // when the last dialog was answered
    QPointer<QObject> m_dialog; // the context of the dialog waiting
    std::function<void()> m_afterDialog;
};

} // namespace page_editor
