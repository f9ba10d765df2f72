#pragma once
// HVWebWorld: one internet session; fetches a small text page in one go
// (GetWebPage) or downloads a file to disk in 1024-byte pieces behind a
// modal HVProgressWnd with Cancel (DownloadWebFile). The text of the last
// error or outcome stays in the object for ReportError.
//
// Transfers use the HTTP client library behind the session (agent
// "Halvorsk Utilities", caching disabled, the proxy settings of the
// environment). Implementation notes:
//  - Only http and https URLs are fetched, also on redirects (at most 5, and
//    never from https down to http); certificates are always checked.
//  - A final status outside 200-299 fails the request as "could not open".
//  - Connecting and stalled transfers time out; a body that ends before its
//    Content-Length is a failed read.
//  - GetWebPage blocks until the page is in; DownloadWebFile pumps the
//    progress window while it waits for the network, so Cancel and the
//    Escape key keep working against a slow server.
//  - DownloadWebFile writes to a temporary file beside the target and renames
//    it into place once the whole file is in: a cancelled or failed download
//    leaves an existing file untouched and no partial file behind.
//  - Every copy opens a session of its own.

#include "platform/afx.h"
#include "utilities/HvuExport.h"

class HVU_API HVWebWorld
{
public:
    HVWebWorld();
    HVWebWorld(const HVWebWorld& other);
    HVWebWorld& operator=(const HVWebWorld& other);
    virtual ~HVWebWorld();

    // Reads the page at strURL into strPage; returns 1 when read, 0 otherwise.
    // On failure strPage holds the error message the object had on entry.
    // Pages announce their size (Content-Length) and are at most 1 MiB.
    int GetWebPage(CString& strPage, const CString& strURL);

    // Downloads strURL to strLocalPath behind a modal progress window; returns
    // 1 when the whole file was written, 0 on failure or Cancel (the error
    // message tells which). A local file that cannot be created or put in
    // place raises CFileException.
    int DownloadWebFile(CWnd* pParent, CString& strURL, CString& strLocalPath);

    // Seconds allowed for connecting, and for a transfer that moves less
    // than a byte a second, before a request fails (30 and 30 at first).
    void SetTimeouts(long nConnectSeconds, long nStallSeconds);

    void SetErrorMessage(CString strMessage);
    const CString& GetErrorMessage() const { return m_strErrorMessage; }
    // Shows the error message in a plain message box (OK, no icon).
    void ReportError();

protected:
    CString m_strErrorMessage;
    void* m_hInternet = nullptr;  // the session: null when it could not be opened
    long m_nConnectTimeout = 30;
    long m_nStallTimeout = 30;
};
