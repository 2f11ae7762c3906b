#pragma once
// The files the preview hands to the engine at all: regular files (no
// folder, device, pipe or socket) outside the kernel's own file systems
// (/proc, /sys and the like). Which of them a page may load is its site's
// question (site_root.h).
#include <QString>

class QIODevice;
class QObject;

namespace page_editor {

// The file at path, open for reading, if it may be served; null otherwise.
QIODevice *openServedFile(const QString &path, QObject *parent);

// The same test without opening the file, for file: addresses the engine reads itself.
bool isServableFile(const QString &path);

} // namespace page_editor
