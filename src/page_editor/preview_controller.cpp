/*
 * Carries edits of the source to the preview in two stages: a background writer puts each snapshot
 * it is given on disk, then the browser is brought up to date with the bytes written. One browser
 * step runs at a time, and only the newest result waits for it in m_next. Two counters sort out
 * late answers: m_serial tells whether a written snapshot is still the latest change, m_step
 * whether a browser callback belongs to the step now running.
 */
#include "page_editor/preview_controller.h"

#include <QPointer>

namespace page_editor {

PreviewController::PreviewController(Browser &browser, QObject *parent)
    : QObject(parent), m_browser(browser) {
    connect(&m_writer, &editing::BackgroundWriter::written, this, &PreviewController::onWritten);
}

PreviewController::~PreviewController() {
    // Set before the writer finishes, so that a result arriving meanwhile is still reported but
    // starts no browser step.
    m_closing = true;
    m_writer.finish();
}

void PreviewController::documentChanged(const QString &path, const QString &text,
                                        const editing::TextEncoding &encoding) {
    editing::DocumentSnapshot snapshot;
    snapshot.path = path;
    snapshot.text = text;
    snapshot.encoding = encoding;
    snapshot.serial = ++m_serial;
    m_writer.submit(snapshot);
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
    // Snapshots submitted earlier no longer match the serial, so their results cannot replace the
    // page shown here.
    ++m_serial;
    m_next.reset();
    ++m_step; // whatever runs now ends unheeded
    m_running = false;
    navigate(Target{path, bytes, encodingName});
}

void PreviewController::finishWrites() {
    m_writer.finish();
}

void PreviewController::onWritten(const editing::SnapshotWritten &written) {
    emit changeWritten(written.snapshot.path, written.result);
    if (m_closing || written.snapshot.serial != m_serial)
        return; // a newer change is on its way
    // A failed write still shows the file, as it was.
    m_next = Target{written.snapshot.path, written.bytes, written.snapshot.encoding.name};
    pump();
}

void PreviewController::pump() {
    if (m_running || !m_next)
        return;
    const Target target = std::move(*m_next);
    // Moving the value out leaves the optional filled, so it must be emptied by hand or the same
    // target would run again.
    m_next.reset();
    // Null bytes mean the content is not known, which leaves nothing to patch with.
    if (m_shownLoaded && target.path == m_shownPath && !target.bytes.isNull())
        patch(target);
    else
        navigate(target);
}

void PreviewController::patch(const Target &target) {
    m_running = true;
    // Step and running flag are set before the call, because a browser may answer before it
    // returns.
    const quint64 step = ++m_step;
    QPointer<PreviewController> self(this);
    m_browser.applyDocument(target.path, target.bytes, [self, step, target](bool applied) {
        if (!self || step != self->m_step)
            return;
        self->m_running = false;
        if (!applied) {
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
    const quint64 step = ++m_step;
    m_shownPath = target.path;
    // False until the load ends well, so that no patch is tried on a page half loaded or failed.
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
