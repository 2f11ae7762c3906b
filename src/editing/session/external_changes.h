#pragma once
// A document's file changed by another program: noticed before each write,
// when the window becomes active again and when the file is seen to change,
// and never written over without the user's answer.
#include "editing/disk/disk_state.h"
#include "editing/disk/file_io.h"
#include <QFileSystemWatcher>
#include <QObject>
#include <functional>
#include <mutex>

class QWidget;

namespace editing {

struct ExternalChangeActions {
    std::function<void()> reload;    // 再読み込み: the file's text replaces the window's
    std::function<void()> overwrite; // 上書き: the window's text is written
    std::function<void()> cancelled; // キャンセル: both kept
    std::function<void()> missing;   // the file was deleted elsewhere
};

class ExternalChanges : public QObject {
    Q_OBJECT
public:
    ExternalChanges(QWidget *window, ExternalChangeActions actions);

    static QString question();
    // The question as asked: the file's name on a line of its own above it.
    static QString questionFor(const QString &path);

    // What the document last read or wrote; the file is watched from then on.
    void remember(const QString &path, const DiskState &state);
    void forget();
    QString path() const { return m_path; }
    DiskState known() const;
    // Cancel was answered: no automatic write until a save or a reload.
    bool conflict() const { return m_conflict; }

    enum class Verdict { Write, WriteAgain, Stop };
    // Before a write to path. A command asks at once; an automatic write
    // (the preview) writes nothing when the file changed and asks right after.
    // WriteAgain: the file was deleted elsewhere and is to be written anew.
    Verdict beforeWrite(const QString &path, bool command);

    // For a write beside the GUI thread: compares the file with what the
    // document knows and runs write only when nobody else changed it; what
    // it wrote becomes known under the same lock, so a check on the GUI
    // thread never takes our own write for another program's. A refusal has
    // changedElsewhere set; the question is then check()'s.
    WriteResult writeIfUnchanged(const QString &path, const std::function<WriteResult()> &write);

    // Compares now and asks if the file changed; put off while a modal
    // dialog is open (the window becomes active again after it).
    void check();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class Answer { Reload, Overwrite, Cancel };
    Answer ask();
    DiskChange compareNow();
    void act(Answer answer);
    void watch();

    QWidget *m_window;
    ExternalChangeActions m_actions;
    QFileSystemWatcher m_watcher;
    // Written by the GUI thread, read by the writer's thread too.
    mutable std::mutex m_stateMutex;
    QString m_path;
    DiskState m_known;
    bool m_conflict = false;
    bool m_asking = false;
    bool m_checkQueued = false;
    bool m_missingNoted = false;
};

} // namespace editing
