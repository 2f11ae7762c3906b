#include "bench_cpu_load.h"

#include "bench_processes.h"

#include <algorithm>
#include <csignal>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char **environ;

namespace bench {

CpuLoad::CpuLoad() {
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    char sh[] = "/bin/sh";
    char dashC[] = "-c";
    char loop[] = "while :; do :; done";
    char *argv[] = {sh, dashC, loop, nullptr};
    for (unsigned i = 0; i < cores; ++i) {
        pid_t pid = 0;
        if (::posix_spawn(&pid, sh, nullptr, nullptr, argv, environ) == 0) {
            m_pids << int(pid);
            leaveOutOfTree(int(pid));
        }
    }
}

CpuLoad::~CpuLoad() {
    for (int pid : m_pids) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        leaveOutOfTree(pid, false);
    }
}

} // namespace bench
