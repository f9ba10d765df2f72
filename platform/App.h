#pragma once
// The application object: the host's name, its profile store and its user
// interface back end.
//
// The host makes one CWinApp (or a subclass); AfxGetApp() returns it. When the
// host has made none, the first AfxGetApp() makes a default one named
// "Tesselon" with a memory profile, so library code and tests always have an
// application. When several exist, the one made last is current; destroying
// it makes the one before current again.
#include <memory>

#include "platform/PlatformExport.h"
#include "platform/Profile.h"
#include "platform/String.h"
#include "platform/Types.h"

class CBackend;
class CWnd;

class PLATFORM_API CWinApp {
public:
    // A null name means "Tesselon". The profile starts as a memory store.
    explicit CWinApp(LPCTSTR lpszAppName = nullptr);
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;
    virtual ~CWinApp();

    virtual BOOL InitInstance() { return TRUE; }
    virtual int ExitInstance() { return 0; }

    CString GetAppName() const { return m_strAppName; }
    void SetAppName(LPCTSTR lpszAppName);

    // Profile calls, with the framework's signatures.
    UINT GetProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nDefault);
    BOOL WriteProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nValue);
    CString GetProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszDefault = nullptr);
    BOOL WriteProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszValue);
    // On success *ppData is a new[] array of *pBytes bytes that the caller
    // delete[]s; on failure *ppData is null and *pBytes 0.
    BOOL GetProfileBinary(LPCTSTR lpszSection, LPCTSTR lpszEntry, BYTE** ppData, UINT* pBytes);
    BOOL WriteProfileBinary(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPBYTE pData, UINT nBytes);

    void SetProfileStore(std::shared_ptr<CProfileStore> pStore);
    CProfileStore* GetProfileStore() const { return m_pProfile.get(); }
    std::shared_ptr<CProfileStore> GetProfileStorePtr() const { return m_pProfile; }

    // The user interface back end; not owned. Null until the host sets one.
    void SetBackend(CBackend* pBackend) { m_pBackend = pBackend; }
    CBackend* GetBackend() const { return m_pBackend; }

    LPCTSTR m_pszAppName;         // points into the stored name
    CWnd* m_pMainWnd = nullptr;

private:
    CString m_strAppName;
    std::shared_ptr<CProfileStore> m_pProfile;
    CBackend* m_pBackend = nullptr;
};

PLATFORM_API CWinApp* AfxGetApp();
PLATFORM_API LPCTSTR AfxGetAppName();
