#pragma once
// Watches a rectangle of a window as the X server holds it (what is on the
// screen of the bench's display), from a thread of its own with a connection
// of its own, so that the GUI thread being measured is not the one looking.
#include <QRect>
#include <QWindow>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

struct xcb_connection_t;

namespace bench {

// Milliseconds on the clock the watch stamps its samples with.
double steadyMs();

class ScreenWatch {
public:
    ScreenWatch();
    ~ScreenWatch();
    bool ok() const { return m_connection != nullptr; }

    // Takes the rectangle's pixels now as the reference (rect in the
    // window's own coordinates) and watches for a sample that differs.
    void arm(WId window, const QRect &rect);
    // Runs the event loop until the pixels differ from the reference: the
    // time of that sample (steadyMs), or a negative value after timeoutMs.
    double waitChanged(int timeoutMs);
    // The median time between two samples of the last watch: the resolution.
    double samplePeriodMs() const { return m_period; }

private:
    std::vector<unsigned char> grab();
    void run();

    xcb_connection_t *m_connection = nullptr;
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_armed = false;
    bool m_stopping = false;
    quint32 m_window = 0;
    QRect m_rect;
    std::vector<unsigned char> m_reference;
    std::atomic<double> m_changedAt{-1};
    std::atomic<bool> m_cancel{false};
    double m_period = 0;
};

} // namespace bench
