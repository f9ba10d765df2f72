#include "utilities/HVWebWorld.h"

#include "platform/TextNumbers.h"
#include "utilities/HVProgressWnd.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>

namespace
{

const char* const kAgent = "Halvorsk Utilities";

const char* const kMsgReadFailed = "File read failed.";
const char* const kMsgCannotOpen = "Could not open URL";
const char* const kMsgNoSize = "Could not get file size";
const char* const kMsgCancelled = "Download cancelled";
const char* const kMsgComplete = "Download complete!";
const char* const kProgressText = "Downloading update. File size: %.1f kb.\n%.0f kb downloaded.";

constexpr size_t kPiece = 1024;                   // bytes per read of a download
constexpr long long kMaxPage = 1024 * 1024;       // GetWebPage's largest page
constexpr long kStallSpeed = 1;                   // bytes per second below which a transfer stalls
constexpr long kMaxRedirects = 5;
constexpr int kPumpIntervalMs = 50;               // waiting with a window to pump
constexpr int kBlockIntervalMs = 1000;            // waiting without one

void GlobalInit()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// A session: connections, host names and TLS sessions shared by the
// transfers of one HVWebWorld.
void* OpenSession()
{
    GlobalInit();
    CURLSH* pShare = curl_share_init();
    if (pShare == nullptr)
        return nullptr;
    curl_share_setopt(pShare, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
    curl_share_setopt(pShare, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
    curl_share_setopt(pShare, CURLSHOPT_SHARE, CURL_LOCK_DATA_CONNECT);
    return pShare;
}

void CloseSession(void* hSession)
{
    if (hSession != nullptr)
        curl_share_cleanup(static_cast<CURLSH*>(hSession));
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(prefix[i])))
            return false;
    return true;
}

// One GET. Open waits for the headers of the final response (redirects are
// followed); Read then hands out the body in pieces as the network delivers
// it. While waiting, the idle function runs every kPumpIntervalMs; when it
// returns false the wait ends (the caller has been cancelled).
class Transfer
{
public:
    using Idle = std::function<bool()>;

    Transfer(void* hSession, long nConnectTimeout, long nStallTimeout)
        : m_hSession(static_cast<CURLSH*>(hSession)), m_nConnectTimeout(nConnectTimeout), m_nStallTimeout(nStallTimeout)
    {
    }
    ~Transfer()
    {
        if (m_pMulti != nullptr && m_pEasy != nullptr)
            curl_multi_remove_handle(m_pMulti, m_pEasy);
        if (m_pEasy != nullptr)
            curl_easy_cleanup(m_pEasy);
        if (m_pMulti != nullptr)
            curl_multi_cleanup(m_pMulti);
        if (m_pHeaders != nullptr)
            curl_slist_free_all(m_pHeaders);
    }
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;

    // True when the final response has a 2xx status.
    bool Open(const char* lpszURL, const Idle& idle)
    {
        if (m_hSession == nullptr || lpszURL == nullptr)
            return false;
        m_pMulti = curl_multi_init();
        m_pEasy = curl_easy_init();
        if (m_pMulti == nullptr || m_pEasy == nullptr)
            return false;

        // No downgrade: a transfer that starts on https stays on https.
        const bool bSecure = StartsWithNoCase(lpszURL, "https://");
        m_pHeaders = curl_slist_append(nullptr, "Cache-Control: no-cache");
        m_pHeaders = curl_slist_append(m_pHeaders, "Pragma: no-cache");

        CURL* e = m_pEasy;
        bool ok = curl_easy_setopt(e, CURLOPT_URL, lpszURL) == CURLE_OK;
        ok = ok && curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK;
        ok = ok && curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, bSecure ? "https" : "http,https") == CURLE_OK;
        ok = ok && curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L) == CURLE_OK;
        ok = ok && curl_easy_setopt(e, CURLOPT_MAXREDIRS, kMaxRedirects) == CURLE_OK;
        ok = ok && curl_easy_setopt(e, CURLOPT_USERAGENT, kAgent) == CURLE_OK;
        ok = ok && curl_easy_setopt(e, CURLOPT_HTTPHEADER, m_pHeaders) == CURLE_OK;
        ok = ok && curl_easy_setopt(e, CURLOPT_HTTPGET, 1L) == CURLE_OK;
        ok = ok && curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT, m_nConnectTimeout) == CURLE_OK;
        ok = ok && curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, kStallSpeed) == CURLE_OK;
        ok = ok && curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, m_nStallTimeout) == CURLE_OK;
        ok = ok && curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L) == CURLE_OK;
        ok = ok && curl_easy_setopt(e, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L) == CURLE_OK;
        ok = ok && curl_easy_setopt(e, CURLOPT_SHARE, m_hSession) == CURLE_OK;
        ok = ok && curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &Transfer::OnHeader) == CURLE_OK;
        ok = ok && curl_easy_setopt(e, CURLOPT_HEADERDATA, this) == CURLE_OK;
        ok = ok && curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Transfer::OnBody) == CURLE_OK;
        ok = ok && curl_easy_setopt(e, CURLOPT_WRITEDATA, this) == CURLE_OK;
        if (!ok || curl_multi_add_handle(m_pMulti, e) != CURLM_OK)
            return false;

        if (!Wait([this] { return m_bHeadersDone; }, idle) || !m_bHeadersDone)
            return false;
        return m_nStatus >= 200 && m_nStatus <= 299;
    }

    // The final response's Content-Length, read as atoll would (saturated).
    bool ContentLength(long long& nLength) const
    {
        if (!m_bHasLength)
            return false;
        nLength = AtollSaturated(m_strLength.c_str());
        return true;
    }

    // Reads up to nCount bytes, waiting until that many have arrived or the
    // body has ended. Returns the count (0 once a complete body is used up),
    // or -1 when the transfer failed or the wait was stopped.
    long long Read(char* pBuf, size_t nCount, const Idle& idle)
    {
        if (!Wait([&] { return Pending() >= nCount; }, idle))
            return -1;
        const size_t n = std::min(nCount, Pending());
        if (n == 0 && m_result != CURLE_OK)
            return -1;
        std::memcpy(pBuf, m_body.data() + m_nBodyPos, n);
        m_nBodyPos += n;
        if (m_nBodyPos == m_body.size())
        {
            m_body.clear();
            m_nBodyPos = 0;
        }
        return static_cast<long long>(n);
    }

    // True when the whole body arrived without error.
    bool Complete() const { return m_bDone && m_result == CURLE_OK; }

private:
    size_t Pending() const { return m_body.size() - m_nBodyPos; }

    // Runs the transfer until ready() holds or it ends; false when idle
    // stopped the wait.
    template <class Ready>
    bool Wait(Ready ready, const Idle& idle)
    {
        for (;;)
        {
            int nRunning = 0;
            curl_multi_perform(m_pMulti, &nRunning);
            int nLeft = 0;
            while (CURLMsg* pMsg = curl_multi_info_read(m_pMulti, &nLeft))
            {
                if (pMsg->msg == CURLMSG_DONE && pMsg->easy_handle == m_pEasy)
                {
                    m_bDone = true;
                    m_result = pMsg->data.result;
                }
            }
            if (ready() || m_bDone)
                return true;
            if (idle && !idle())
                return false;
            curl_multi_poll(m_pMulti, nullptr, 0, idle ? kPumpIntervalMs : kBlockIntervalMs, nullptr);
        }
    }

    static size_t OnHeader(char* pData, size_t nSize, size_t nItems, void* pUser)
    {
        auto* self = static_cast<Transfer*>(pUser);
        const size_t nBytes = nSize * nItems;
        std::string_view line(pData, nBytes);
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
            line.remove_suffix(1);

        if (StartsWithNoCase(line, "HTTP/"))
        {
            // A new response (the first, or one after a redirect or 1xx).
            self->m_bLocation = false;
            self->m_bHasLength = false;
            self->m_strLength.clear();
        }
        else if (StartsWithNoCase(line, "location:"))
        {
            self->m_bLocation = true;
        }
        else if (StartsWithNoCase(line, "content-length:"))
        {
            self->m_bHasLength = true;
            self->m_strLength.assign(line.substr(std::strlen("content-length:")));
        }
        else if (line.empty())
        {
            long nStatus = 0;
            curl_easy_getinfo(self->m_pEasy, CURLINFO_RESPONSE_CODE, &nStatus);
            // 1xx answers come before the real one; a 3xx with a Location is
            // followed (or fails the transfer when the limit is reached).
            const bool bInterim = nStatus < 200 || (nStatus >= 300 && nStatus <= 399 && self->m_bLocation);
            if (!bInterim)
            {
                self->m_bHeadersDone = true;
                self->m_nStatus = nStatus;
            }
        }
        return nBytes;
    }

    static size_t OnBody(char* pData, size_t nSize, size_t nItems, void* pUser)
    {
        auto* self = static_cast<Transfer*>(pUser);
        const size_t nBytes = nSize * nItems;
        // The body of a failed request is not wanted: end the transfer.
        if (self->m_nStatus < 200 || self->m_nStatus > 299)
            return 0;
        self->m_body.append(pData, nBytes);
        return nBytes;
    }

    CURLSH* m_hSession = nullptr;
    long m_nConnectTimeout;
    long m_nStallTimeout;
    CURLM* m_pMulti = nullptr;
    CURL* m_pEasy = nullptr;
    curl_slist* m_pHeaders = nullptr;

    bool m_bHeadersDone = false;
    long m_nStatus = 0;
    bool m_bLocation = false;
    bool m_bHasLength = false;
    std::string m_strLength;

    std::string m_body;  // received, not yet read
    size_t m_nBodyPos = 0;
    bool m_bDone = false;
    CURLcode m_result = CURLE_OK;
};

// The download's file: written under a temporary name beside the target and
// renamed over it by Commit; removed unless committed.
class TempFile
{
public:
    explicit TempFile(const CString& strTarget) : m_strTarget(strTarget), m_strTemp(strTarget + ".XXXXXX")
    {
        m_fd = ::mkostemp(m_strTemp.str().data(), O_CLOEXEC);
        if (m_fd < 0)
            CFileException::ThrowErrno(errno, m_strTarget);
    }
    ~TempFile()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        if (!m_bCommitted)
            ::unlink(m_strTemp);
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    void Write(const char* p, size_t n)
    {
        while (n > 0)
        {
            const ssize_t nDone = ::write(m_fd, p, n);
            if (nDone < 0 && errno == EINTR)
                continue;
            if (nDone <= 0)
                CFileException::ThrowErrno(nDone < 0 ? errno : ENOSPC, m_strTarget);
            p += nDone;
            n -= static_cast<size_t>(nDone);
        }
    }

    // Puts the file in place: an existing file's mode is kept.
    void Commit()
    {
        struct stat st{};
        const mode_t mode = ::stat(m_strTarget, &st) == 0 ? (st.st_mode & 07777) : 0644;
        if (::fchmod(m_fd, mode) != 0 || ::close(m_fd) != 0)
        {
            m_fd = -1;
            CFileException::ThrowErrno(errno, m_strTarget);
        }
        m_fd = -1;
        if (::rename(m_strTemp, m_strTarget) != 0)
            CFileException::ThrowErrno(errno, m_strTarget);
        m_bCommitted = true;
    }

private:
    CString m_strTarget;
    CString m_strTemp;
    int m_fd = -1;
    bool m_bCommitted = false;
};

}  // namespace

HVWebWorld::HVWebWorld() : m_hInternet(OpenSession())
{
}

HVWebWorld::HVWebWorld(const HVWebWorld& other)
    : m_strErrorMessage(other.m_strErrorMessage), m_hInternet(OpenSession()),
      m_nConnectTimeout(other.m_nConnectTimeout), m_nStallTimeout(other.m_nStallTimeout)
{
}

HVWebWorld& HVWebWorld::operator=(const HVWebWorld& other)
{
    // The session stays this object's own.
    m_strErrorMessage = other.m_strErrorMessage;
    m_nConnectTimeout = other.m_nConnectTimeout;
    m_nStallTimeout = other.m_nStallTimeout;
    return *this;
}

void HVWebWorld::SetTimeouts(long nConnectSeconds, long nStallSeconds)
{
    // 0 would mean "never" to the client: keep at least a second.
    m_nConnectTimeout = nConnectSeconds > 0 ? nConnectSeconds : 1;
    m_nStallTimeout = nStallSeconds > 0 ? nStallSeconds : 1;
}

HVWebWorld::~HVWebWorld()
{
    CloseSession(m_hInternet);
}

int HVWebWorld::GetWebPage(CString& strPage, const CString& strURL)
{
    strPage = m_strErrorMessage;

    Transfer transfer(m_hInternet, m_nConnectTimeout, m_nStallTimeout);
    if (!transfer.Open(strURL, {}))
        return 0;
    long long nLength = 0;
    if (!transfer.ContentLength(nLength))
        return 0;

    // The announced size is the server's word: refuse what no page needs.
    if (nLength < 0 || nLength > kMaxPage)
    {
        m_strErrorMessage = kMsgReadFailed;
        return 0;
    }
    std::string text(static_cast<size_t>(nLength), '\0');
    if (transfer.Read(text.data(), text.size(), {}) != nLength)
    {
        m_strErrorMessage = kMsgReadFailed;
        return 0;
    }
    // The page ends at its first zero byte.
    text.resize(std::strlen(text.c_str()));
    strPage = CString(std::move(text));
    return 1;
}

int HVWebWorld::DownloadWebFile(CWnd* pParent, CString& strURL, CString& strLocalPath)
{
    m_strErrorMessage = kMsgComplete;

    Transfer transfer(m_hInternet, m_nConnectTimeout, m_nStallTimeout);
    if (!transfer.Open(strURL, {}))
    {
        m_strErrorMessage = kMsgCannotOpen;
        return 0;
    }
    long long nSize = 0;
    if (!transfer.ContentLength(nSize) || nSize <= 0)
    {
        m_strErrorMessage = kMsgNoSize;
        return 0;
    }

    TempFile file(strLocalPath);
    int nResult = 1;
    {
        HVProgressWnd progress(pParent, "Progress", 0);
        progress.SetWindowTitle("Downloading");
        progress.GoModal("Progress", 0);
        progress.SetRange(0, 100, 1);
        progress.SetPos(0);

        // While the network keeps us waiting, the window stays alive and
        // Cancel or Escape end the wait.
        const Transfer::Idle pump = [&progress] {
            progress.PeekAndPump(1);
            return !progress.Cancelled();
        };

        char buffer[kPiece];
        long long nReceived = 0;
        while (nReceived < nSize)
        {
            const long long nRead = transfer.Read(buffer, sizeof buffer, pump);
            if (progress.Cancelled())
            {
                nResult = 0;
                m_strErrorMessage = kMsgCancelled;
                break;
            }
            if (nRead <= 0)
            {
                // The body failed, stalled or ended before its announced size.
                nResult = 0;
                m_strErrorMessage = kMsgReadFailed;
                break;
            }
            nReceived += nRead;
            progress.SetPos(static_cast<int>(static_cast<double>(nReceived) / static_cast<double>(nSize) * 100));
            progress.SetText(kProgressText, static_cast<double>(nSize) / 1024, static_cast<double>(nReceived) / 1024);
            progress.PeekAndPump(1);
            if (progress.Cancelled())
            {
                nResult = 0;
                m_strErrorMessage = kMsgCancelled;
                break;
            }
            file.Write(buffer, static_cast<size_t>(nRead));
        }
    }
    if (nResult)
        file.Commit();
    return nResult;
}

void HVWebWorld::SetErrorMessage(CString strMessage)
{
    m_strErrorMessage = strMessage;
}

void HVWebWorld::ReportError()
{
    ::MessageBox(nullptr, m_strErrorMessage, AfxGetAppName(), MB_OK);
}
