#pragma once
// A CPU-bound load beside the measured work, as users' machines are busy
// too: one busy process per core, left out of the measured process trees.
#include <QList>

namespace bench {

class CpuLoad {
public:
    CpuLoad();  // starts the busy processes
    ~CpuLoad(); // stops them
    CpuLoad(const CpuLoad &) = delete;
    CpuLoad &operator=(const CpuLoad &) = delete;
    int processes() const { return int(m_pids.size()); }

private:
    QList<int> m_pids;
};

} // namespace bench
