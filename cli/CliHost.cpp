#include "cli/CliHost.h"

#include "cli/CliBackend.h"
#include "cli/Commands.h"
#include "cli/TempFiles.h"
#include "conversion/Seqio.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <mutex>
#include <sys/ioctl.h>
#include <unistd.h>

namespace
{

// A signal handler reaches the run only through process-wide state: these
// atomics, and the table of temporary files (cli/TempFiles.h). All are
// lock-free, so the handlers may touch them.
std::atomic<HeadlessBackend*> g_pSignalBackend{nullptr};
std::atomic<int> g_bInterrupted{0};
std::atomic<int> g_bEscapeOnInterrupt{1};
static_assert(std::atomic<HeadlessBackend*>::is_always_lock_free);

// Standard error is shared by the progress line of the writing thread and
// the messages of the main thread.
std::mutex g_stderrMutex;
bool g_bStatusShown = false;

void WriteAll(int fd, const char* p, size_t n) noexcept
{
    while (n > 0)
    {
        const ssize_t written = ::write(fd, p, n);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return;
        p += written;
        n -= static_cast<size_t>(written);
    }
}

// Ends the run from a signal handler: temporary files go, the progress line
// is erased, and the exit code is the documented one for a cancel.
[[noreturn]] void EndRunFromSignal() noexcept
{
    RemoveTempFilesNow();
    static const char kTerminal[] = "\r\x1b[Ktesselon: cancelled\n";
    static const char kPlain[] = "tesselon: cancelled\n";
    if (::isatty(STDERR_FILENO) == 1)
        WriteAll(STDERR_FILENO, kTerminal, sizeof kTerminal - 1);
    else
        WriteAll(STDERR_FILENO, kPlain, sizeof kPlain - 1);
    ::_exit(CLI_EXIT_NOT_WRITTEN);
}

extern "C" void OnInterrupt(int)
{
    const int saved = errno;
    const bool bSecond = g_bInterrupted.exchange(1, std::memory_order_relaxed) != 0;
    HeadlessBackend* pBackend = g_pSignalBackend.load(std::memory_order_relaxed);
    if (bSecond || pBackend == nullptr || g_bEscapeOnInterrupt.load(std::memory_order_relaxed) == 0)
        EndRunFromSignal();
    pBackend->RequestEscape();
    errno = saved;
}

extern "C" void OnTerminate(int)
{
    EndRunFromSignal();
}

// A reader that went away (`tesselon convert IN - | head`): the temporary
// files go, then the process ends by SIGPIPE as other tools in a pipe do.
extern "C" void OnBrokenPipe(int)
{
    RemoveTempFilesNow();
    std::signal(SIGPIPE, SIG_DFL);
    std::raise(SIGPIPE);
}

void WriteStderrLocked(const std::string& text)
{
    if (g_bStatusShown && !text.empty() && text[0] != '\r')
        WriteAll(STDERR_FILENO, "\r\x1b[K", 4);
    if (!text.empty() && text[0] == '\r')
        g_bStatusShown = false;
    WriteAll(STDERR_FILENO, text.data(), text.size());
    if (!text.empty() && text.back() == '\n')
        g_bStatusShown = false;
}

void WriteStderr(const std::string& text)
{
    const std::lock_guard<std::mutex> lock(g_stderrMutex);
    WriteStderrLocked(text);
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
    explicit Impl(bool bQuiet) : backend{WriteStderr, !bQuiet && ::isatty(STDERR_FILENO) == 1, TerminalColumns()} {}
    CWinApp app{"Tesselon"};
    CliBackend backend;
};

CliHost::CliHost() = default;

CliHost::~CliHost()
{
    if (m_impl)
    {
        g_pSignalBackend.store(nullptr);
        std::signal(SIGINT, SIG_DFL);
        std::signal(SIGTERM, SIG_DFL);
        std::signal(SIGHUP, SIG_DFL);
        std::signal(SIGPIPE, SIG_DFL);
    }
}

void CliHost::Start(const std::string& profilePath, bool bQuiet)
{
    m_impl = std::make_unique<Impl>(bQuiet);
    const CString strPath = profilePath.empty() ? CIniProfileStore::DefaultPath("Tesselon") : CString(profilePath.c_str());
    // Changes made during the run stay in memory: the file is only read.
    m_impl->app.SetProfileStore(std::make_shared<COverlayProfileStore>(std::make_shared<CIniProfileStore>(strPath)));
    m_impl->app.SetBackend(&m_impl->backend);

    g_pSignalBackend.store(&m_impl->backend);
    InstallSignalHandlers();

    ApplySourceDateEpoch();
    InitTesselonDll();
}

bool CliHost::Interrupted()
{
    return g_bInterrupted.load(std::memory_order_relaxed) != 0;
}

void CliHost::InstallSignalHandlers()
{
    struct sigaction action{};
    sigemptyset(&action.sa_mask);
    action.sa_handler = OnInterrupt;
    ::sigaction(SIGINT, &action, nullptr);
    action.sa_handler = OnTerminate;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGHUP, &action, nullptr);
    action.sa_handler = OnBrokenPipe;
    ::sigaction(SIGPIPE, &action, nullptr);
}

void CliHost::SetEscapeOnInterrupt(bool bEscape)
{
    g_bEscapeOnInterrupt.store(bEscape ? 1 : 0, std::memory_order_relaxed);
    // A Ctrl-C that came while nobody listened for Escape ends the run now.
    if (!bEscape && g_bInterrupted.load(std::memory_order_relaxed) != 0)
        EndRunFromSignal();
}

void CliHost::WriteStderr(const std::string& text)
{
    ::WriteStderr(text);
}

void CliHost::ShowStatus(const std::string& line)
{
    const std::lock_guard<std::mutex> lock(g_stderrMutex);
    WriteAll(STDERR_FILENO, "\r", 1);
    WriteAll(STDERR_FILENO, line.data(), line.size());
    WriteAll(STDERR_FILENO, "\x1b[K", 3);
    g_bStatusShown = true;
}

void CliHost::ClearStatus()
{
    const std::lock_guard<std::mutex> lock(g_stderrMutex);
    if (g_bStatusShown)
        WriteAll(STDERR_FILENO, "\r\x1b[K", 4);
    g_bStatusShown = false;
}
