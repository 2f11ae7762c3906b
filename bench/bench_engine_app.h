#pragma once
// The application of a child process that runs the browser engine as
// Pagelark does, with its settings in a folder of its own.
#include <QApplication>
#include <QTemporaryDir>

namespace bench {

class EngineApplication {
public:
    EngineApplication();

private:
    // What must be set before the application is made.
    struct BeforeApplication {
        BeforeApplication();
    } m_before;
    int m_argc = 1;
    char m_arg0[14] = "editors_bench";
    char *m_argv[2] = {m_arg0, nullptr};

public:
    QApplication app{m_argc, m_argv};

private:
    QTemporaryDir m_settings;
};

} // namespace bench
