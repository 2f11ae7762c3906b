#pragma once
// Our temporary files (".<name>.<8 letters or digits>.tmp", beside the file
// they replace) that a killed process left behind. A write holds a lock on its
// temporary file while it lives, so a file nobody holds belongs to no
// running write.
#include <QByteArray>

namespace editing {

// Marks a temporary file as held by the running write (fd stays open until then).
void holdTemporary(int fd);

// Removes the left-behind temporary files of folder that belong to us (the
// same user). A folder is looked through at its first write and then at most
// once a minute, so typing does not read the folder at every keystroke.
void removeStaleTemporaries(const QByteArray &folder);

// The same, now, whatever was looked at before.
void removeStaleTemporariesNow(const QByteArray &folder);

} // namespace editing
