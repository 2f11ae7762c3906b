#pragma once
// The old bytes of a file being written in place, kept in the state folder
// until the write is complete. A backup whose owner is no longer running
// belongs to a write that was cut short: the next start offers it.
#include <QByteArray>
#include <QList>
#include <QString>

namespace editing {

// Saves the backup; its path, or an empty one when it could not be made.
QByteArray saveWriteBackup(const QByteArray &target, const QByteArray &oldBytes, bool flush);
void dropWriteBackup(const QByteArray &backup);

struct InterruptedWrite {
    QString backupFile;
    QString target;      // the file that was being written; "" when its name is no text
                         // (pathFromStateFile): then the bytes are offered as untitled text
    QByteArray oldBytes; // its content before that write
};

// The backups of an owner that is not running (see state_folder.h). Only
// files with the names backups are given are read, or removed when malformed.
QList<InterruptedWrite> interruptedWrites(const QString &owner);

} // namespace editing
