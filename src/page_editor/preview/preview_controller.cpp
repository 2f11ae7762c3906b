#include "page_editor/preview/preview_controller.h"

#include "editing/files/text_codec.h"

#include <QPointer>

#include <algorithm>

namespace page_editor {

PreviewController::PreviewController(Browser &browser, editing::BackgroundWriter::WriteGuard guard,
                                     QObject *parent)
    : QObject(parent), m_browser(browser), m_writer(std::move(guard)) {
    connect(&m_writer, &editing::BackgroundWriter::written, this, &PreviewController::onWritten);
}

PreviewController::~PreviewController() {
    takeWaitingChange();
    m_closing = true;
    m_writer.finish();
}

void PreviewController::documentChanged(const QString &path, const QString &text,
                                        const editing::TextEncoding &encoding,
                                        const editing::TextChange &change) {
    if (m_waitingChange && m_waitingChange->path != path)
        take(*m_waitingChange); // that document's newest bytes still go to it
    m_waitingChange.reset();
    Change encoded = encode(path, text, encoding, change);
    if (!m_turnTaken) {
        m_turnTaken = true;
        // Queued behind what the loop holds now (key events included).
        QMetaObject::invokeMethod(this, &PreviewController::takeWaitingChange,
                                  Qt::QueuedConnection);
        take(encoded);
        return;
    }
    m_waitingChange = std::move(encoded);
}

PreviewController::Change PreviewController::encode(const QString &path, const QString &text,
                                                    const editing::TextEncoding &encoding,
                                                    const editing::TextChange &change) {
    if (m_primed.valid()) {
        editing::EncodedText primed = m_primed.get(); // waits for what is left of it
        if (path == m_primedPath) {
            m_encoded = std::move(primed);
            m_encodedPath = path;
        }
    }
    if (path != m_encodedPath) {
        m_encoded.clear();
        m_encodedPath = path;
    }
    // Encoded here, the page can take the change while the file is written.
    const editing::EncodedText::Update update = m_encoded.update(text, encoding, change);
    Change out{path, encoding, QString(), update.ok};
    if (!update.ok)
        out.text = text; // the writer reports why it cannot be written
    return out;
}

void PreviewController::takeWaitingChange() {
    m_turnTaken = false;
    if (!m_waitingChange)
        return;
    const Change change = std::move(*m_waitingChange);
    m_waitingChange.reset();
    take(change);
}

void PreviewController::take(const Change &change) {
    editing::DocumentSnapshot snapshot;
    snapshot.path = change.path;
    snapshot.encoding = change.encoding;
    snapshot.serial = ++m_serial;
    // The snapshot keeps the bytes alone: holding the text too would make the
    // control copy the whole document at the next keystroke.
    const bool current = change.encoded && change.path == m_encodedPath && m_encoded.isKnown();
    if (current)
        snapshot.bytes = m_encoded.bytes();
    else
        snapshot.text = change.text;
    m_writer.submit(snapshot);
    if (!current)
        return; // the writer reports it
    m_next = Target{change.path, snapshot.bytes, change.encoding.name, snapshot.serial};
    pump();
}

void PreviewController::show(const QString &path, const QByteArray &encodingName) {
    QByteArray bytes;
    if (!path.isEmpty()) {
        const editing::ReadResult read = editing::readFileBytes(path);
        if (read.ok)
            bytes = read.bytes;
    }
    show(path, encodingName, bytes);
}

void PreviewController::show(const QString &path, const QByteArray &encodingName,
                             const QByteArray &bytes) {
    takeWaitingChange();          // written to the document it was made in
    m_primed = {};                // (waits for an encoding still running)
    m_encoded.clear();            // the text the next change is made on is the file's
    m_writtenSerial = ++m_serial; // the file is what it shows
    m_next.reset();
    ++m_step; // whatever runs now ends unheeded
    m_running = false;
    navigate(Target{path, bytes, encodingName, m_serial});
}

void PreviewController::prime(const QString &path, const QString &text,
                              const editing::TextEncoding &encoding) {
    m_primed = {};
    m_primedPath = path;
    // The text is the task's own argument, let go of once encoded: while a
    // copy lives, the control's next edit copies the whole text.
    m_primed = std::async(
        std::launch::async,
        // NOLINTNEXTLINE(performance-unnecessary-value-param): moved in, so it goes on return
        [encoding](QString shown) {
            editing::EncodedText encoded;
            encoded.update(shown, encoding, editing::TextChange::whole(shown.size(), shown.size()));
            return encoded;
        },
        text);
}

void PreviewController::finishWrites() {
    takeWaitingChange();
    m_writer.finish();
}

void PreviewController::onWritten(const editing::SnapshotWritten &written) {
    emit changeWritten(written.snapshot.path, written.result);
    const quint64 serial = written.snapshot.serial;
    m_writtenSerial = std::max(m_writtenSerial, serial);
    if (m_closing || serial != m_serial)
        return; // a newer change is on its way
    if (!written.result) {
        // Shows the file as it is, whatever the page took.
        m_next =
            Target{written.snapshot.path, QByteArray(), written.snapshot.encoding.name, serial};
    } else if (m_pageSerial == serial || (m_running && m_runningSerial == serial) ||
               (m_next && m_next->serial == serial)) {
        // The page has the change, or takes it next; a load waiting for
        // the file goes now.
    } else {
        m_next =
            Target{written.snapshot.path, written.bytes, written.snapshot.encoding.name, serial};
    }
    pump();
}

void PreviewController::pump() {
    if (m_running || !m_next)
        return;
    const bool patchable = m_shownLoaded && m_next->path == m_shownPath && !m_next->bytes.isNull();
    // A load reads the file: it waits for the file to hold the change.
    if (!patchable && m_next->serial > m_writtenSerial)
        return;
    const Target target = std::move(*m_next);
    m_next.reset();
    if (patchable)
        patch(target);
    else
        navigate(target);
}

void PreviewController::patch(const Target &target) {
    m_running = true;
    m_runningSerial = target.serial;
    const quint64 step = ++m_step;
    QPointer<PreviewController> self(this);
    m_browser.applyDocument(target.path, target.bytes, [self, step, target](bool applied) {
        if (!self || step != self->m_step)
            return;
        self->m_running = false;
        if (applied) {
            self->m_pageSerial = target.serial;
        } else {
            // The page is loaded again; a newer change goes with that load.
            self->m_shownLoaded = false;
            if (!self->m_next)
                self->m_next = target;
        }
        self->pump();
    });
}

void PreviewController::navigate(const Target &target) {
    m_running = true;
    m_runningSerial = target.serial;
    const quint64 step = ++m_step;
    m_shownPath = target.path;
    m_shownLoaded = false;
    // A page that declares no charset is read in the document's own encoding.
    m_browser.setTextEncoding(target.encodingName);
    QPointer<PreviewController> self(this);
    m_browser.showDocument(target.path, target.bytes, [self, step](bool ok) {
        if (!self || step != self->m_step)
            return;
        self->m_running = false;
        self->m_shownLoaded = ok && !self->m_shownPath.isEmpty();
        self->pump();
    });
}

} // namespace page_editor
