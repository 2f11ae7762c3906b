#pragma once
// The file an atomic write replaces. When the rename drops its last name, the
// kernel frees its cached pages and blocks inside that rename, which costs
// about as much as writing the new file. Held open across the rename, the old
// file is freed instead when that descriptor is closed, here on a thread of
// its own, so that the write (and the typing waiting on it) is over sooner.
// The next write waits until that is done, so the disk never holds more old
// copies than it would without this.
#include <QByteArray>

namespace editing {

class ReplacedFile {
public:
    // Opens the file at path for reading, if it can; else (or for an empty
    // path) nothing is held.
    explicit ReplacedFile(const QByteArray &path);
    // Hands the descriptor to the closing thread (closed here when it lags).
    ~ReplacedFile();
    ReplacedFile(const ReplacedFile &) = delete;
    ReplacedFile &operator=(const ReplacedFile &) = delete;

private:
    int m_fd = -1;
};

// Returns once the old files handed over so far are closed and freed.
void waitForReplacedFiles();

} // namespace editing
