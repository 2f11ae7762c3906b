/*
 * Forks one endlessly counting process per core, and kills and reaps them when the object goes.
 */
#include "bench_cpu_load.h"

#include "bench_processes.h"

#include <algorithm>
#include <csignal>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace bench {

CpuLoad::CpuLoad() {
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const pid_t parent = ::getpid();
    for (unsigned i = 0; i < cores; ++i) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            // Ends with the bench, however the bench ends.
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            // If the bench died before prctl took effect, no signal will come; a changed parent id
            // shows that.
            if (::getppid() != parent)
                ::_exit(0);
            for (volatile unsigned long n = 0;; n = n + 1) {
            }
        }
        if (pid > 0) {
            m_pids << int(pid);
            leaveOutOfTree(int(pid));
        }
    }
}

CpuLoad::~CpuLoad() {
    for (int pid : m_pids) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        // Once reaped, the number may go to a new process, so it must not stay on the list.
        leaveOutOfTree(pid, false);
    }
}

} // namespace bench
