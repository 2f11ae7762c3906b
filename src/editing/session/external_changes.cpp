/*
 * Guards a document's file against being written over after another program changed it. remember()
 * records the path and the disk state last read or written; a watcher signal, the window becoming
 * active or a stopped automatic write then leads to check(), which compares the file with that
 * state and asks the user. beforeWrite() makes the same comparison ahead of a write, and
 * writeIfUnchanged() does it around one on another thread. Cancel sets a conflict that stops
 * automatic writes and further checks until remember() or forget() clears it.
 */
#include "editing/session/external_changes.h"

#include "editing/dialogs/dialog_host.h"
#include "editing/messages/messages.h"
#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QTimer>
#include <QWidget>

namespace editing {

ExternalChanges::ExternalChanges(QWidget *window, ExternalChangeActions actions)
    : QObject(window), m_window(window), m_actions(std::move(actions)) {
    window->installEventFilter(this);
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, [this](const QString &) {
        watch(); // a file replaced by rename is watched under its new inode
        check();
    });
}

QString ExternalChanges::question() {
    return translated(kChangedElsewhere);
}

QString ExternalChanges::questionFor(const QString &path) {
    return QFileInfo(path).fileName() + u'\n' + question();
}

void ExternalChanges::remember(const QString &path, const DiskState &state) {
    if (path != m_path && !m_path.isEmpty())
        m_watcher.removePath(m_path);
    {
        // Path and state change under one lock, so the writer's thread never compares the new file
        // with the old one's state.
        std::lock_guard<std::mutex> lock(m_stateMutex);
        m_path = path;
        m_known = state;
    }
    m_conflict = false;
    m_missingNoted = false;
    watch();
}

void ExternalChanges::forget() {
    if (!m_path.isEmpty())
        m_watcher.removePath(m_path);
    {
        std::lock_guard<std::mutex> lock(m_stateMutex);
        m_path.clear();
        m_known = DiskState();
    }
    m_conflict = false;
}

DiskState ExternalChanges::known() const {
    std::lock_guard<std::mutex> lock(m_stateMutex);
    return m_known;
}

WriteResult ExternalChanges::writeIfUnchanged(const QString &path,
                                              const std::function<WriteResult()> &write) {
    std::lock_guard<std::mutex> lock(m_stateMutex);
    if (path == m_path && m_known.known && compareWithDisk(path, m_known) == DiskChange::Changed) {
        WriteResult refused;
        refused.changedElsewhere = true;
        refused.error = question();
        return refused;
    }
    // Runs with the lock held, and the mutex is not recursive: write must not call known() or
    // anything else here that locks. compareNow() on the GUI thread waits until it returns.
    WriteResult written = write();
    // A failed write leaves the known state as it was, so a file it left altered can still be
    // noticed.
    if (written && path == m_path)
        m_known = written.disk;
    return written;
}

// What the file is now against what is known: under the lock, so that a
// write beside the GUI thread is seen whole or not at all.
DiskChange ExternalChanges::compareNow() {
    std::lock_guard<std::mutex> lock(m_stateMutex);
    DiskState touched;
    const DiskChange change = compareWithDisk(m_path, m_known, &touched);
    if (change == DiskChange::Same && touched.known)
        m_known = touched;
    return change;
}

void ExternalChanges::watch() {
    // The watcher drops a file that is deleted or replaced, so the path is added again once it
    // exists.
    if (!m_path.isEmpty() && !m_watcher.files().contains(m_path) && QFileInfo::exists(m_path))
        m_watcher.addPath(m_path);
}

ExternalChanges::Verdict ExternalChanges::beforeWrite(const QString &path, bool command) {
    // Another path, as in Save As, or a file with no known state has nothing to be compared with.
    if (path != m_path || !known().known)
        return Verdict::Write;
    if (m_conflict && !command)
        return Verdict::Stop;
    switch (compareNow()) {
    case DiskChange::Same:
        return Verdict::Write;
    case DiskChange::Missing:
        return Verdict::WriteAgain;
    case DiskChange::Changed:
        break;
    }
    if (!command) {
        // Not inside the keystroke that found it: the question comes next.
        if (!m_checkQueued) {
            // Several automatic writes stopped before the event loop runs again queue one check,
            // not one each.
            m_checkQueued = true;
            QTimer::singleShot(0, this, [this] {
                m_checkQueued = false;
                check();
            });
        }
        return Verdict::Stop;
    }
    const Answer answer = ask();
    // The caller does the writing on this verdict; going through act() would run the overwrite
    // action as well.
    if (answer == Answer::Overwrite)
        return Verdict::Write;
    act(answer);
    return Verdict::Stop;
}

ExternalChanges::Answer ExternalChanges::ask() {
    m_asking = true;
    MessageRequest request;
    request.owner = m_window;
    request.text = questionFor(m_path);
    request.detail = QDir::toNativeSeparators(m_path);
    request.buttons = MessageButtons::ReloadOverwriteCancel;
    request.icon = MessageIcon::Question;
    const MessageAnswer answer = dialogHost().message(request);
    m_asking = false;
    switch (answer) {
    case MessageAnswer::Reload:
        return Answer::Reload;
    case MessageAnswer::Overwrite:
        return Answer::Overwrite;
    // A dialog closed without a choice counts as Cancel, which loses neither text.
    default:
        return Answer::Cancel;
    }
}

void ExternalChanges::act(Answer answer) {
    switch (answer) {
    case Answer::Reload:
        if (m_actions.reload)
            m_actions.reload();
        break;
    case Answer::Overwrite:
        if (m_actions.overwrite)
            m_actions.overwrite();
        break;
    case Answer::Cancel:
        // Set before the callback, which thus already sees conflict() as true.
        m_conflict = true;
        if (m_actions.cancelled)
            m_actions.cancelled();
        break;
    }
}

void ExternalChanges::check() {
    if (m_asking || m_path.isEmpty() || !known().known || m_conflict)
        return;
    if (QApplication::activeModalWidget())
        return; // asked when the window is active again
    switch (compareNow()) {
    case DiskChange::Same:
        m_missingNoted = false;
        return;
    case DiskChange::Missing:
        if (!m_missingNoted && m_actions.missing) {
            // Told once per deletion: later checks stay silent until the file compares as Same or
            // remember() is called.
            m_missingNoted = true;
            m_actions.missing();
        }
        return;
    case DiskChange::Changed:
        act(ask());
        return;
    }
}

bool ExternalChanges::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_window && event->type() == QEvent::WindowActivate)
        QTimer::singleShot(0, this, &ExternalChanges::check);
    return QObject::eventFilter(watched, event);
}

} // namespace editing
