/*
 * Keeps a process-wide registry of the live application objects and answers AfxGetApp from it.
 * Constructors push themselves and destructors remove themselves under a mutex, and each change
 * republishes the last entry into an atomic pointer that AfxGetApp reads without locking. When
 * none exists, AfxGetApp makes a default application once and never frees it; it registers itself
 * like any other, so later hosts stack above it. The profile calls forward to the application's
 * store, which is never null.
 */
#include "platform/App.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <vector>

namespace {

// The application objects alive in this process, the current one last.
// `current` mirrors apps.back() (null when there is none), so that
// AfxGetApp, which the progress calls reach for every line read, takes no
// lock.
struct AppRegistry {
    std::mutex mutex;
    std::vector<CWinApp*> apps;
    std::atomic<CWinApp*> current{nullptr};

    // The release store pairs with the acquire load in AfxGetApp, so a reader sees a fully built
    // application.
    void Publish() { current.store(apps.empty() ? nullptr : apps.back(), std::memory_order_release); }
};

AppRegistry& Registry()
{
    // Made on first use, so applications built during other static initialisation find it ready.
    static AppRegistry s_registry;
    return s_registry;
}

}  // namespace

CWinApp::CWinApp(LPCTSTR lpszAppName)
    : m_pszAppName(nullptr), m_pProfile(std::make_shared<CMemoryProfileStore>())
{
    SetAppName(lpszAppName);
    AppRegistry& reg = Registry();
    std::lock_guard<std::mutex> lock(reg.mutex);
    reg.apps.push_back(this);
    reg.Publish();
}

CWinApp::~CWinApp()
{
    AppRegistry& reg = Registry();
    std::lock_guard<std::mutex> lock(reg.mutex);
    // Any entry may go, not only the last; removing a non-current application leaves the current
    // one in place.
    std::erase(reg.apps, this);
    reg.Publish();
}

void CWinApp::SetAppName(LPCTSTR lpszAppName)
{
    // Null or empty names become "Tesselon"; m_pszAppName points into m_strAppName and holds only
    // until the next SetAppName.
    m_strAppName = (lpszAppName && *lpszAppName) ? lpszAppName : "Tesselon";
    m_pszAppName = m_strAppName.GetString();
}

UINT CWinApp::GetProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nDefault)
{
    // The stored int is cast to UINT, so negative values come back as large unsigned numbers.
    return static_cast<UINT>(m_pProfile->GetInt(lpszSection, lpszEntry, nDefault));
}

BOOL CWinApp::WriteProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nValue)
{
    return m_pProfile->WriteInt(lpszSection, lpszEntry, nValue);
}

CString CWinApp::GetProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszDefault)
{
    return m_pProfile->GetString(lpszSection, lpszEntry, lpszDefault);
}

BOOL CWinApp::WriteProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszValue)
{
    return m_pProfile->WriteString(lpszSection, lpszEntry, lpszValue);
}

BOOL CWinApp::GetProfileBinary(LPCTSTR lpszSection, LPCTSTR lpszEntry, BYTE** ppData, UINT* pBytes)
{
    // Outputs are cleared first so every FALSE leaves null and 0; missing pointers, a missing
    // entry and empty data all fail.
    if (ppData)
        *ppData = nullptr;
    if (pBytes)
        *pBytes = 0;
    if (!ppData || !pBytes)
        return FALSE;
    std::vector<BYTE> data;
    if (!m_pProfile->GetBinary(lpszSection, lpszEntry, data) || data.empty())
        return FALSE;
    *ppData = new BYTE[data.size()];
    std::memcpy(*ppData, data.data(), data.size());
    *pBytes = static_cast<UINT>(data.size());
    return TRUE;
}

BOOL CWinApp::WriteProfileBinary(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPBYTE pData, UINT nBytes)
{
    return m_pProfile->WriteBinary(lpszSection, lpszEntry, pData, nBytes);
}

void CWinApp::SetProfileStore(std::shared_ptr<CProfileStore> pStore)
{
    // A null store is replaced by a fresh memory store, keeping m_pProfile non-null.
    m_pProfile = pStore ? std::move(pStore) : std::make_shared<CMemoryProfileStore>();
}

CWinApp* AfxGetApp()
{
    AppRegistry& reg = Registry();
    if (CWinApp* pApp = reg.current.load(std::memory_order_acquire))
        return pApp;
    // Made once and kept for the life of the process (never destroyed, so
    // that library code running during exit still finds it).
    static CWinApp* s_pDefault = new CWinApp(nullptr);
    std::lock_guard<std::mutex> lock(reg.mutex);
    // The list is read again under the lock, giving the last application registered.
    return reg.apps.empty() ? s_pDefault : reg.apps.back();
}

LPCTSTR AfxGetAppName()
{
    // AfxGetApp always returns an application here, so this dereference has one to read.
    return AfxGetApp()->m_pszAppName;
}
