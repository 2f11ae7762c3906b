/*
 * Reads a document on the calling thread when it is small, and on a detached worker behind a modal
 * progress dialog when it is large. The dialog polls a flag the worker sets, then calls the fill
 * step on the GUI thread until it returns 1, which keeps the document's edits on that thread.
 * PartFiller is such a step: its first call takes the text out of the result and empties the
 * document, and each call appends one more part.
 */
#include "editing/text/file_loading.h"

#include "editing/dialogs/dialog_host.h"
#include "editing/messages/messages.h"
#include "editing/text/piece_document.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QVBoxLayout>

#include <atomic>
#include <memory>
#include <thread>

namespace editing {

namespace {

// Shared by the GUI thread and the worker, which may outlive a cancelled dialog.
struct Work {
    LoadedFile result;
    // Set after result is complete; result must not be read on the GUI thread before this is true.
    std::atomic<bool> done{false};
};

class LoadProgress : public QDialog {
public:
    LoadProgress(QWidget *owner, const QString &path, std::shared_ptr<Work> work,
                 const FillStep &fill)
        : QDialog(owner), m_work(std::move(work)) {
        setObjectName(QStringLiteral("LoadProgress"));
        setWindowTitle(programTitle());
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(new QLabel(translated(kLoading).arg(QFileInfo(path).fileName()), this));
        auto *bar = new QProgressBar(this);
        bar->setRange(0, 0); // reading and decoding tell no share done
        layout->addWidget(bar);
        auto *buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
        buttons->button(QDialogButtonBox::Cancel)->setText(translated(kCancel));
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        layout->addWidget(buttons);
        auto *poll = new QTimer(this);
        connect(poll, &QTimer::timeout, this, [this, poll, bar, fill] {
            if (!m_work->done)
                return;
            // A failed read also accepts the dialog: the error travels in result, and only Cancel
            // counts as cancelled.
            if (!fill || !m_work->result.ok) {
                accept();
                return;
            }
            // Then the document takes the text part by part, between events.
            bar->setRange(0, 1000);
            // With no interval the timer fires again as soon as pending events are handled, so
            // Cancel still works between parts.
            poll->setInterval(0);
            const double done = fill(m_work->result);
            bar->setValue(int(done * 1000));
            if (done >= 1)
                accept();
        });
        poll->start(20);
    }

private:
    std::shared_ptr<Work> m_work;
};

} // namespace

LoadedFile loadFile(QWidget *owner, const QString &path, bool plainOnly, const FillStep &fill) {
    // A name that is no text is not looked at under the name it would come out as.
    if (QFile::decodeName(QFile::encodeName(path)) != path)
        return readDocumentFile(path, plainOnly);
    const QFileInfo info(path);
    if (info.isFile() && info.size() > kMaxDocumentSize) {
        LoadedFile refused;
        refused.error = documentTooLargeMessage(info.size());
        return refused;
    }
    // On this path fill is not called and the document is untouched, so the caller has to insert
    // the text itself.
    if (!info.isFile() || info.size() <= kProgressFileSize)
        return readDocumentFile(path, plainOnly);
    auto work = std::make_shared<Work>();
    // The thread holds its own share of work and touches nothing of the dialog, so it can run to
    // its end after a cancel.
    std::thread([work, path, plainOnly] {
        work->result = readDocumentFile(path, plainOnly);
        work->done = true;
    }).detach();
    LoadProgress progress(owner, path, work, fill);
    if (dialogHost().exec(progress) != QDialog::Accepted || !work->done) {
        LoadedFile cancelled;
        cancelled.cancelled = true;
        cancelled.error = loadCancelledMessage();
        return cancelled;
    }
    // The fill step may already have moved the text out of this result.
    return std::move(work->result);
}

double PartFiller::step(LoadedFile &file) {
    QTextCursor c(m_doc);
    if (!m_started) {
        m_started = true;
        if (file.isRtf) {
            m_runs = std::move(file.runs);
            m_formats.reserve(m_runs.size());
            for (const RtfRun &run : m_runs)
                m_formats.push_back(m_charFormat(run.format));
        } else {
            m_runs.append({std::move(file.decoded.text), RtfFormat()});
            // Gives the moved-from string a definite empty value.
            file.decoded.text = QString();
            m_formats.push_back(m_plainFormat);
        }
        for (const RtfRun &run : m_runs)
            m_total += run.text.size();
        c.beginEditBlock();
        c.select(QTextCursor::Document);
        c.removeSelectedText();
        c.endEditBlock();
    }
    // About a million characters, to the end of a line, in one edit of its own.
    constexpr qsizetype kPart = qsizetype(1) << 20;
    qsizetype room = kPart;
    c.movePosition(QTextCursor::End);
    c.beginEditBlock();
    while (room > 0 && m_run < m_runs.size()) {
        const QString &text = m_runs.at(m_run).text;
        // With 2,500,000 characters and a line break at 1,048,600, the first part ends at
        // 1,048,601. That uses up the room, so the next call starts there. Ending after a line
        // break keeps a line from being split between two parts; short runs share one call until
        // the room is gone.
        qsizetype end =
            m_offset + room >= text.size() ? text.size() : text.indexOf(u'\n', m_offset + room);
        end = end < 0 ? text.size() : qMin(end + 1, text.size());
        const QStringView part = QStringView(text).mid(m_offset, end - m_offset);
        const int start = c.position();
        c.insertText(part.toString(), m_formats.at(size_t(m_run)));
        cutLongLines(m_doc, start, part);
        // Cutting long lines adds hidden breaks, so the end has moved further than the inserted
        // text alone.
        c.movePosition(QTextCursor::End);
        room -= part.size();
        m_done += part.size();
        m_offset = end;
        if (m_offset >= text.size()) {
            ++m_run;
            m_offset = 0;
        }
    }
    c.endEditBlock();
    // Returns exactly 1.0 at the end, as the dialog tests for it, and avoids dividing by zero for
    // an empty document.
    return m_run >= m_runs.size() || m_total == 0 ? 1.0 : double(m_done) / double(m_total);
}

} // namespace editing
