#include "cli/TempFiles.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace
{

// One path a signal handler may remove. The path is written while the slot
// is unused and published by `used`; the handler reads only used slots.
struct Slot
{
    std::atomic<bool> used{false};
    bool bFolder = false;
    char path[PATH_MAX] = {};
};
static_assert(std::atomic<bool>::is_always_lock_free);

// A run holds at most a few folders at once (the spooled input and the
// output); the table leaves room to spare.
std::array<Slot, 16> g_slots;
std::atomic_flag g_claim = ATOMIC_FLAG_INIT;

int Claim(const std::string& path, bool bFolder)
{
    if (path.size() >= PATH_MAX)
        return -1;
    while (g_claim.test_and_set(std::memory_order_acquire))
    {
    }
    int nSlot = -1;
    for (size_t i = 0; i < g_slots.size(); ++i)
    {
        if (!g_slots[i].used.load(std::memory_order_relaxed))
        {
            std::memcpy(g_slots[i].path, path.c_str(), path.size() + 1);
            g_slots[i].bFolder = bFolder;
            g_slots[i].used.store(true, std::memory_order_release);
            nSlot = static_cast<int>(i);
            break;
        }
    }
    g_claim.clear(std::memory_order_release);
    return nSlot;
}

void Release(int& nSlot)
{
    if (nSlot >= 0)
        g_slots[static_cast<size_t>(nSlot)].used.store(false, std::memory_order_release);
    nSlot = -1;
}

}  // namespace

PrivateFolder::~PrivateFolder()
{
    Remove();
}

std::string PrivateFolder::TempRoot()
{
    const char* tmp = std::getenv("TMPDIR");
    return (tmp != nullptr && *tmp != '\0') ? std::string(tmp) : std::string("/tmp");
}

int PrivateFolder::Create(const std::string& parent, const std::string& prefix, const std::string& fileName)
{
    Remove();
    std::string templ = parent + "/" + prefix + "XXXXXX";
    if (::mkdtemp(templ.data()) == nullptr)
        return errno != 0 ? errno : EIO;
    m_dir = templ;
    m_file = m_dir + "/" + fileName;
    m_nDirSlot = Claim(m_dir, true);
    m_nFileSlot = Claim(m_file, false);
    return 0;
}

void PrivateFolder::Remove()
{
    if (m_dir.empty())
        return;
    ::unlink(m_file.c_str());
    ::rmdir(m_dir.c_str());
    Release(m_nFileSlot);
    Release(m_nDirSlot);
    m_dir.clear();
    m_file.clear();
}

void RemoveTempFilesNow() noexcept
{
    // Files first, then the folders they were in.
    for (Slot& slot : g_slots)
        if (slot.used.load(std::memory_order_acquire) && !slot.bFolder)
            ::unlink(slot.path);
    for (Slot& slot : g_slots)
        if (slot.used.load(std::memory_order_acquire) && slot.bFolder)
            ::rmdir(slot.path);
}
