#pragma once
// The program's state folder (QStandardPaths::AppLocalDataLocation): recovery
// files, backups of interrupted in-place writes and the pages as opened.
// Every file in it is named after the process that owns it, and a process
// owns its files while it holds its lock there; so two running copies never
// take each other's files. No GUI: usable from any thread.
#include <QString>
#include <QStringList>

namespace editing {

// The folder (made 0700 when missing), or one of its subfolders: "locks",
// "recovery", "backups", "originals", made 0700 when missing and narrowed to
// 0700 when others may enter it. "" on failure, and for a subfolder in whose
// place stands a symbolic link or anything but a folder: that is refused,
// never followed or emptied (see refusedStateFolders).
QString stateFolder(const QString &subfolder = QString());
// Tests point the state at a temporary folder; "" restores the usual one.
void setStateFolder(const QString &folder);
// The subfolders refused so far, by path.
QStringList refusedStateFolders();

// This process's name in the state folder ("<pid>-<8 hex digits>"); its lock
// is taken the first time.
QString stateOwner();
// A normal close: this process's lock goes (a new one is taken if the state
// is used again).
void releaseStateOwner();
// The owner of a file of a subfolder, when its name is one the program gives
// there ("<owner>.lock", "<owner>.recovery", "<owner>-<n>.backup",
// "<owner>-page.original"); "" for any other name, which is never ours to touch.
QString ownerOfStateFile(const QString &subfolder, const QString &fileName);
// True while the owner is running: its lock is held (by another process, or this one).
bool ownerRunning(const QString &owner);

// A document's path as a state file keeps it: its bytes, percent-encoded,
// so that any name (one with a line break too) comes back as the same file.
QByteArray pathForStateFile(const QByteArray &nativePath);
// Read back as outside input: "" unless it is an absolute path whose bytes
// are text (the same name comes back from them) and hold no control
// characters, which could make a question show another name than its file's.
QString pathFromStateFile(const QByteArray &kept);

// Holds a dead owner's lock while its files are handled, so that a second
// copy starting at the same time leaves them alone. Empty when the owner runs
// or another copy took it first.
class OwnerClaim {
public:
    OwnerClaim() = default;
    static OwnerClaim take(const QString &owner);
    ~OwnerClaim();
    OwnerClaim(OwnerClaim &&o) noexcept;
    OwnerClaim &operator=(OwnerClaim &&o) noexcept;
    OwnerClaim(const OwnerClaim &) = delete;
    OwnerClaim &operator=(const OwnerClaim &) = delete;
    bool isValid() const { return m_fd >= 0; }
    // Removes the lock file: the owner's files are all handled.
    void finish();

private:
    int m_fd = -1;
    QString m_path;
};

// The owners of files in the state folder that are not running; none when
// the locks cannot be looked at.
QStringList deadOwners();

} // namespace editing
