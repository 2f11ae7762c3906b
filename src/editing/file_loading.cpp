/*
 * Loads a file for the text control, on the calling thread or, when it is large, on a detached
 * thread behind a progress dialog. The two threads share one Work object: the worker fills its
 * result and then sets done, which the dialog polls. Errors travel as text, and loadFailureMessage
 * tells a refusal or a cancel from other failures by that text.
 */
#include "file_loading.h"

#include "dialog_host.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <atomic>
#include <memory>
#include <thread>

namespace editing {

namespace {

// Runs on the GUI thread or on the worker, so it must not touch widgets.
LoadedFile readAndDecode(const QString &path, bool plainOnly) {
    LoadedFile out;
    ReadResult read = readFileBytes(path);
    if (!read.ok) {
        out.error = read.error;
        return out;
    }
    out.ok = true;
    if (!plainOnly && looksLikeRtf(read.bytes)) {
        out.isRtf = true;
        out.runs = readRtf(read.bytes).runs;
    } else {
        out.decoded = decodeText(read.bytes);
    }
    return out;
}

// Shared by the GUI thread and the worker, which may outlive a cancelled dialog.
struct Work {
    // Needs no lock: the worker writes it before setting done, and the GUI thread reads it only
    // after seeing done.
    LoadedFile result;
    std::atomic<bool> done{false};
};

class LoadProgress : public QDialog {
public:
    LoadProgress(QWidget *owner, const QString &path, std::shared_ptr<Work> work)
        : QDialog(owner), m_work(std::move(work)) {
        setObjectName(QStringLiteral("LoadProgress"));
        setWindowTitle(programTitle());
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(new QLabel(
            QStringLiteral("%1 を読み込んでいます…").arg(QFileInfo(path).fileName()), this));
        auto *bar = new QProgressBar(this);
        bar->setRange(0, 0); // reading and decoding tell no share done
        layout->addWidget(bar);
        auto *buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
        buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("キャンセル"));
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        layout->addWidget(buttons);
        auto *poll = new QTimer(this);
        // The dialog asks every 20 ms instead of being called by the worker, which may still run
        // when the dialog is gone.
        connect(poll, &QTimer::timeout, this, [this] {
            if (m_work->done)
                accept();
        });
        poll->start(20);
    }

private:
    std::shared_ptr<Work> m_work;
};

} // namespace

QString documentTooLargeMessage(qint64 bytes) {
    // Rounds up to whole MB, so a file one byte over the limit reads as 257 MB against 256, not as
    // equal to it.
    return QStringLiteral("ファイルが大きすぎるため開けません（%1 MB）。開けるのは %2 MB "
                          "までのファイルです。")
        .arg((bytes + (1 << 20) - 1) >> 20)
        .arg(kMaxDocumentSize >> 20);
}

QString loadCancelledMessage() {
    return QStringLiteral("読み込みを中止しました");
}

QString loadFailureMessage(const QString &error, const QString &designed) {
    if (error == loadCancelledMessage())
        return QString();
    // The first 12 characters come before the size, so they are the same for every refused file.
    if (error.startsWith(documentTooLargeMessage(0).left(12)))
        return error;
    return designed;
}

bool documentTooLarge(const QString &path) {
    const QFileInfo info(path);
    return info.isFile() && info.size() > kMaxDocumentSize;
}

LoadedFile loadFile(QWidget *owner, const QString &path, bool plainOnly) {
    const QFileInfo info(path);
    if (info.isFile() && info.size() > kMaxDocumentSize) {
        LoadedFile refused;
        refused.error = documentTooLargeMessage(info.size());
        return refused;
    }
    if (!info.isFile() || info.size() <= kProgressFileSize)
        return readAndDecode(path, plainOnly);
    auto work = std::make_shared<Work>();
    // Everything is captured by value, because after a cancel the thread goes on when this
    // function has returned; the last holder frees the Work.
    std::thread([work, path, plainOnly] {
        work->result = readAndDecode(path, plainOnly);
        work->done = true;
    }).detach();
    LoadProgress progress(owner, path, work);
    // Without the check of done, a dialog accepted in another way would let result be moved while
    // the worker still writes it.
    if (dialogHost().exec(progress) != QDialog::Accepted || !work->done) {
        LoadedFile cancelled;
        cancelled.cancelled = true;
        cancelled.error = loadCancelledMessage();
        return cancelled;
    }
    return std::move(work->result);
}

} // namespace editing
