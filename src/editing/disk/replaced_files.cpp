#include "editing/disk/replaced_files.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

namespace editing {

namespace {

// So many old files may wait: each holds its disk space until it is closed.
constexpr size_t kMaxWaiting = 8;

class Closer {
public:
    Closer() {
        std::thread([this] { run(); }).detach();
    }

    // False when too many wait: the caller closes it itself.
    bool hand(int fd) {
        if (forked())
            return false;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_waiting.size() >= kMaxWaiting)
                return false;
            m_waiting.push_back(fd);
        }
        m_wake.notify_one();
        return true;
    }

    void wait() {
        if (forked())
            return; // nothing of this process waits
        std::unique_lock<std::mutex> lock(m_mutex);
        m_idle.wait(lock, [this] { return m_waiting.empty() && !m_closing; });
    }

private:
    // A child made by fork() has no closing thread (and maybe a lock held by it).
    bool forked() const { return ::getpid() != m_process; }

    void run() {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [this] { return !m_waiting.empty(); });
            const int fd = m_waiting.front();
            m_waiting.pop_front();
            m_closing = true;
            lock.unlock();
            ::close(fd);
            lock.lock();
            m_closing = false;
            if (m_waiting.empty())
                m_idle.notify_all();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<int> m_waiting;
    bool m_closing = false;
    const pid_t m_process = ::getpid();
};

Closer &closer() {
    // Never destroyed: its thread runs until the process ends, which closes what is left.
    static Closer *const instance = new Closer;
    return *instance;
}

} // namespace

ReplacedFile::ReplacedFile(const QByteArray &path) {
    if (!path.isEmpty())
        m_fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
}

ReplacedFile::~ReplacedFile() {
    if (m_fd >= 0 && !closer().hand(m_fd))
        ::close(m_fd);
}

void waitForReplacedFiles() {
    closer().wait();
}

} // namespace editing
