#include "editing/app/termination.h"

#include <cstdlib>

namespace editing {

namespace {
std::function<void()> &installed() {
    static std::function<void()> terminate;
    return terminate;
}
} // namespace

void terminateProgram() {
    if (installed()) {
        installed()();
        return;
    }
    // _Exit runs no atexit handlers and no destructors, so nothing of the
    // window's close path (or Qt's teardown, which would close it) can run.
    std::_Exit(0);
}

void setTerminateFunction(std::function<void()> terminate) {
    installed() = std::move(terminate);
}

} // namespace editing
