#pragma once
// The disk that the writers beside the GUI thread reach, for a test: slowed
// down, or refusing. Installed while the object lives; declare it after what
// its seam uses, so that it goes first.
#include "editing/files/background_writer.h"
#include <QThread>

class TestDisk {
public:
    explicit TestDisk(editing::DiskSeam seam) { editing::setDiskSeam(std::move(seam)); }
    ~TestDisk() { editing::setDiskSeam({}); }
    TestDisk(const TestDisk &) = delete;
    TestDisk &operator=(const TestDisk &) = delete;
};

// A slow disk: each write takes this long.
inline editing::DiskSeam slowDisk(int ms) {
    return [ms](const QString &, const std::function<editing::WriteResult()> &write) {
        QThread::msleep(ms);
        return write();
    };
}
