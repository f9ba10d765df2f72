#include "cli/CliHost.h"

#include "cli/CliBackend.h"
#include "cli/Commands.h"
#include "conversion/Seqio.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <sys/ioctl.h>
#include <unistd.h>

namespace
{

// A signal handler reaches the run only through process-wide state; these
// two are the command's only globals. Both are lock-free atomics, so the
// handler may touch them.
std::atomic<HeadlessBackend*> g_pSignalBackend{nullptr};
std::atomic<int> g_bInterrupted{0};
static_assert(std::atomic<HeadlessBackend*>::is_always_lock_free);

extern "C" void OnInterrupt(int)
{
    g_bInterrupted.store(1, std::memory_order_relaxed);
    if (HeadlessBackend* pBackend = g_pSignalBackend.load(std::memory_order_relaxed))
        pBackend->RequestEscape();
    // A second Ctrl-C ends the process the usual way.
    std::signal(SIGINT, SIG_DFL);
}

void WriteStderr(const std::string& text)
{
    const char* p = text.data();
    size_t n = text.size();
    while (n > 0)
    {
        const ssize_t written = ::write(STDERR_FILENO, p, n);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return;
        p += written;
        n -= static_cast<size_t>(written);
    }
}

int TerminalColumns()
{
    winsize ws{};
    if (::ioctl(STDERR_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0)
        return ws.ws_col;
    if (const char* columns = std::getenv("COLUMNS"))
        if (const int n = std::atoi(columns); n > 0)
            return n;
    return 80;
}

// SOURCE_DATE_EPOCH fixes the clock for dates written into files, so that
// the same input gives the same bytes.
void ApplySourceDateEpoch()
{
    const char* value = std::getenv("SOURCE_DATE_EPOCH");
    if (value == nullptr || *value == '\0')
        return;
    char* end = nullptr;
    errno = 0;
    const long long seconds = std::strtoll(value, &end, 10);
    if (errno != 0 || *end != '\0' || seconds < 0)
    {
        CliError("SOURCE_DATE_EPOCH", "not a number of seconds, ignored");
        return;
    }
    CTime::SetFixedTime(static_cast<time_t>(seconds));
}

}  // namespace

struct CliHost::Impl
{
    CWinApp app{"Tesselon"};
    CliBackend backend{WriteStderr, ::isatty(STDERR_FILENO) == 1, TerminalColumns()};
};

CliHost::CliHost() = default;

CliHost::~CliHost()
{
    if (m_impl)
    {
        g_pSignalBackend.store(nullptr);
        std::signal(SIGINT, SIG_DFL);
    }
}

void CliHost::Start(const std::string& profilePath)
{
    m_impl = std::make_unique<Impl>();
    const CString strPath = profilePath.empty() ? CIniProfileStore::DefaultPath("Tesselon") : CString(profilePath.c_str());
    // Changes made during the run stay in memory: the file is only read.
    m_impl->app.SetProfileStore(std::make_shared<COverlayProfileStore>(std::make_shared<CIniProfileStore>(strPath)));
    m_impl->app.SetBackend(&m_impl->backend);

    g_pSignalBackend.store(&m_impl->backend);
    std::signal(SIGINT, OnInterrupt);

    ApplySourceDateEpoch();
    InitTesselonDll();
}

bool CliHost::Interrupted()
{
    return g_bInterrupted.load(std::memory_order_relaxed) != 0;
}
