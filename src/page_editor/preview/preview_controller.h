#pragma once
// The live preview behind Form1: each change of the source is encoded, handed
// to a writer beside the GUI thread, and applied to the page in place at once
// where that gives what a reload gives (a patch carries its bytes and needs no
// file); else the file is loaded again once it is written. One load or patch
// runs at a time; while it runs only the newest change waits. The bytes follow
// the text edit by edit (an edit encodes the text around it, not the whole
// text). Changes that come faster than the event loop turns (key events
// queued up behind a slow one) are handed on as one: the first at once, the
// others when the loop comes round.
#include "editing/changes/encoded_text.h"
#include "editing/files/background_writer.h"
#include "page_editor/preview/web_browser.h"
#include <QObject>
#include <future>
#include <optional>

namespace page_editor {

class PreviewController : public QObject {
    Q_OBJECT
public:
    // Every write goes through guard, beside the GUI thread, just before it writes.
    PreviewController(Browser &browser, editing::BackgroundWriter::WriteGuard guard,
                      QObject *parent = nullptr);
    // Waits for the writes handed over.
    ~PreviewController() override;

    // The source of the document at path changed (by `change` since the
    // last call): show it, and write it.
    void documentChanged(const QString &path, const QString &text,
                         const editing::TextEncoding &encoding, const editing::TextChange &change);
    // Sends the preview to the file at once (Open, New, Save As); an empty
    // path shows the blank page. Changes not shown yet are not shown.
    void show(const QString &path, const QByteArray &encodingName);
    // The same for a file just read, with the bytes it holds.
    void show(const QString &path, const QByteArray &encodingName, const QByteArray &bytes);
    // The text of the document at path as the preview now shows it, encoded
    // beside the GUI thread: the first change after it then encodes the text
    // around it, not the whole text (on a large page, a freeze at the first key).
    void prime(const QString &path, const QString &text, const editing::TextEncoding &encoding);
    // Blocks until the changes handed over are written and reported.
    void finishWrites();

    // Whether a change handed over is still waiting or being written.
    bool writing() const { return m_writer.busy(); }

signals:
    // Once per change written (or not), on the GUI thread.
    void changeWritten(const QString &path, const editing::WriteResult &result);

private:
    // What the preview should show next: a file and the bytes it now holds
    // (null when not known).
    struct Target {
        QString path;
        QByteArray bytes;
        QByteArray encodingName;
        quint64 serial = 0; // the change it shows
    };

    // A change encoded but not handed on yet: its document and encoding; the
    // text only when it cannot be encoded (the writer says why).
    struct Change {
        QString path;
        editing::TextEncoding encoding;
        QString text;
        bool encoded = false;
    };

    Change encode(const QString &path, const QString &text, const editing::TextEncoding &encoding,
                  const editing::TextChange &change);
    void take(const Change &change);
    void takeWaitingChange();
    void onWritten(const editing::SnapshotWritten &written);
    void pump();
    void navigate(const Target &target);
    void patch(const Target &target);

    Browser &m_browser;
    editing::BackgroundWriter m_writer;
    quint64 m_serial = 0;        // the newest change; older results are not shown
    quint64 m_writtenSerial = 0; // the newest change the file holds (or failed to)
    quint64 m_pageSerial = 0;    // the change the page was patched to last
    quint64 m_runningSerial = 0; // the change the load or patch running shows
    quint64 m_step = 0;          // the load or patch whose end is awaited
    bool m_running = false;
    bool m_closing = false;
    std::optional<Target> m_next;
    std::optional<Change> m_waitingChange; // comes when the event loop turns
    editing::EncodedText m_encoded;        // the bytes of the text of m_encodedPath
    QString m_encodedPath;
    std::future<editing::EncodedText> m_primed; // of m_primedPath, being encoded
    QString m_primedPath;
    bool m_turnTaken = false; // a change was taken in this turn
    QString m_shownPath;      // the document whose page the preview holds
    bool m_shownLoaded = false;
};

} // namespace page_editor
