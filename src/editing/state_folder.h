#pragma once
// The program's state folder (QStandardPaths::AppLocalDataLocation): recovery
// files, backups of interrupted in-place writes and the pages as opened.
// Every file in it is named after the process that owns it, and a process
// owns its files while it holds its lock there; so two running copies never
// take each other's files. No GUI: usable from any thread.
#include <QString>
#include <QStringList>

namespace editing {

// The folder, or one of its subfolders, created when missing ("" on failure).
QString stateFolder(const QString &subfolder = QString());
// Tests point the state at a temporary folder; "" restores the usual one.
void setStateFolder(const QString &folder);

// This process's name in the state folder ("<pid>-<random>"); its lock is
// taken the first time.
QString stateOwner();
// The owner part of a state file name ("<owner>.<kind>" or "<owner>-<n>.<kind>").
QString ownerOfStateFile(const QString &fileName);
// True while the owner is running: its lock is held (by another process, or this one).
bool ownerRunning(const QString &owner);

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

// The owners in the state folder that are not running.
QStringList deadOwners();

} // namespace editing
