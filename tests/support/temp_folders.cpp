/*
 * Writes and reads test files as raw bytes, with no text mode, so line endings stay as given.
 */
#include "support/temp_folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

bool TempDocumentFolder::writeBytes(const QString &name, const QByteArray &bytes) const {
    const QString file = path(name);
    if (!QDir().mkpath(QFileInfo(file).absolutePath()))
        return false;
    QFile f(file);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

QByteArray TempDocumentFolder::readBytes(const QString &name) const {
    QFile f(path(name));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QByteArray bytes = f.readAll();
    // A null array compares equal to an empty one, so only isNull() tells a failed open from an
    // empty file.
    if (bytes.isNull())
        bytes = QByteArray(""); // an empty file reads as empty, not null
    return bytes;
}
