#pragma once
// Helpers of the platform tests.

#include "TestSupport.h"

#include <QtCore/QByteArray>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <sys/resource.h>

#include <csignal>
#include <optional>

namespace platformtest {

// Sets (or with a null value unsets) an environment variable for one scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : m_name(name)
    {
        m_hadOld = qEnvironmentVariableIsSet(name);
        m_old = qgetenv(name);
        if (value)
            qputenv(name, QByteArray(value));
        else
            qunsetenv(name);
    }
    ~ScopedEnv()
    {
        if (m_hadOld)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* m_name;
    bool m_hadOld = false;
    QByteArray m_old;
};

struct ToolResult {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Runs an outside tool; nullopt when it is not installed.
inline std::optional<ToolResult> runTool(const QString& program, const QStringList& args,
                                         const QByteArray& input = QByteArray())
{
    const QString path = QStandardPaths::findExecutable(program);
    if (path.isEmpty())
        return std::nullopt;
    QProcess process;
    process.start(path, args);
    if (!process.waitForStarted(qnvtest::kHangMs))
        return std::nullopt;
    process.write(input);
    process.closeWriteChannel();
    process.waitForFinished(qnvtest::kHangMs);
    return ToolResult{process.exitCode(), process.readAllStandardOutput(),
                      process.readAllStandardError()};
}

// A full disk without root: the process may not write files larger than
// `bytes` for one scope (the write fails with EFBIG; SIGXFSZ is ignored).
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = m_saved;
        limited.rlim_cur = bytes;
        m_active = setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    ~FileSizeLimit() { lift(); }
    void lift()
    {
        if (!m_active)
            return;
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_oldHandler);
        m_active = false;
    }
    [[nodiscard]] bool active() const { return m_active; }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_saved{};
    void (*m_oldHandler)(int) = SIG_DFL;
    bool m_active = false;
};

} // namespace platformtest
