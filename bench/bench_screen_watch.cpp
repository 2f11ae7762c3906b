/*
 * Times the first visible change in a window by fetching its pixels repeatedly and comparing them
 * with a reference. The caller arms the watch, triggers the change, then waits; the sampling
 * thread sleeps until armed and clears the armed flag when its watch ends. It holds the mutex
 * during the whole watch, so the atomics carry the result and the cancel request across meanwhile.
 * The sample period is to be read after the wait has returned.
 */
#include "bench_screen_watch.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>

namespace bench {

namespace {
// A pause between two samples, so that the X server is not kept busy by the
// watch itself (it draws the windows being measured too).
constexpr auto kPause = std::chrono::microseconds(500);
} // namespace

double steadyMs() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

ScreenWatch::ScreenWatch() {
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    // xcb_connect returns an object even on failure, which must still be disconnected. Without a
    // connection no thread starts, and the other calls return at once.
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return;
    }
    m_connection = c;
    m_thread = std::thread([this] { run(); });
}

ScreenWatch::~ScreenWatch() {
    if (!m_connection)
        return;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
        m_cancel = true;
    }
    m_wake.notify_all();
    m_thread.join();
    xcb_disconnect(m_connection);
}

std::vector<unsigned char> ScreenWatch::grab() {
    xcb_get_image_cookie_t cookie =
        xcb_get_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, m_window, qint16(m_rect.x()),
                      qint16(m_rect.y()), quint16(m_rect.width()), quint16(m_rect.height()), ~0u);
    xcb_get_image_reply_t *reply = xcb_get_image_reply(m_connection, cookie, nullptr);
    if (!reply)
        return {};
    const unsigned char *data = xcb_get_image_data(reply);
    std::vector<unsigned char> pixels(data, data + xcb_get_image_data_length(reply));
    std::free(reply);
    return pixels;
}

void ScreenWatch::arm(WId window, const QRect &rect) {
    if (!m_connection)
        return;
    std::unique_lock<std::mutex> lock(m_mutex);
    m_window = quint32(window);
    m_rect = rect;
    // Taken under the lock, before the thread is released, so the reference precedes every sample
    // it is compared with.
    m_reference = grab();
    m_changedAt = -1;
    m_cancel = false;
    m_armed = true;
    lock.unlock();
    m_wake.notify_all();
}

double ScreenWatch::waitChanged(int timeoutMs) {
    if (!m_connection)
        return -1;
    QElapsedTimer t;
    t.start();
    while (m_changedAt.load() < 0 && t.elapsed() < timeoutMs) {
        // A nested loop of about 1 ms keeps the GUI handling events, so the awaited change can be
        // painted between checks.
        QEventLoop loop;
        QTimer::singleShot(1, &loop, &QEventLoop::quit);
        loop.exec();
    }
    // Set before locking: the thread keeps the mutex until its watch ends, so locking first could
    // block past the timeout.
    m_cancel = true;
    std::unique_lock<std::mutex> lock(m_mutex);
    // Once disarmed, the thread has stored its period. A sample under way at the timeout may still
    // have found the change, so the time is loaded again.
    m_wake.wait(lock, [this] { return !m_armed; });
    return m_changedAt.load();
}

void ScreenWatch::run() {
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stopping || m_armed; });
        if (m_stopping)
            return;
        std::vector<double> periods;
        double last = steadyMs();
        while (!m_cancel) {
            std::this_thread::sleep_for(kPause);
            const std::vector<unsigned char> now = grab();
            // Stamped after the reply arrives, so the time includes the fetch.
            const double at = steadyMs();
            periods.push_back(at - last);
            last = at;
            if (!now.empty() && now != m_reference) {
                m_changedAt = at;
                break;
            }
        }
        if (!periods.empty()) {
            // Only the middle element needs its sorted place; of four periods this takes the third
            // smallest.
            std::nth_element(periods.begin(), periods.begin() + periods.size() / 2, periods.end());
            m_period = periods[periods.size() / 2];
        }
        m_armed = false;
        m_wake.notify_all();
    }
}

} // namespace bench
