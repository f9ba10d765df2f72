/*
 * Fetches the update file once into m_strUpdateText and answers INI-style queries by scanning that
 * text line by line. GetUpdateProfileString downloads when the text is empty, finds the section
 * header with IsSectionHeader, then walks the following lines with GetUpdateProfileLine until one
 * begins with the key. The Int and Float readers parse that value and use -1 for not found. A
 * failed download empties the text, so each later query tries the download again.
 */
#include "utilities/HVUpdates.h"

#include "platform/TextNumbers.h"
#include "utilities/HVWebWorld.h"

#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <locale.h>

#ifndef HVU_UPDATE_URL
#error "HVU_UPDATE_URL names the update file's URL (set by the build)"
#endif

namespace
{

const char* const kMsgCannotDownload = "Cannot download update information";

// Whether the section name first occurs at the line's second character.
bool IsSectionHeader(const CString& strLine, const char* lpszSection, size_t nLength)
{
    const std::string& line = strLine.str();
    // The name must fit after index 0: "Versions" (8 characters) needs a line of at least 9.
    if (line.size() < nLength + 1)
        return false;
    // An occurrence at the first character would come first.
    if (line.compare(0, nLength, lpszSection, nLength) == 0)
        return false;
    return line.compare(1, nLength, lpszSection, nLength) == 0;
}

// atof in the C locale, whatever locale the host has set.
double AtofC(const char* p)
{
    // Made on the first call and kept for the process; without it "1.5" would read as 1 under a
    // locale whose decimal mark is a comma.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    if (cLocale == static_cast<locale_t>(nullptr))
        return std::strtod(p, nullptr);
    return strtod_l(p, nullptr, cLocale);
}

}  // namespace

HVUpdates::HVUpdates() : m_strUpdateURL(HVU_UPDATE_URL)
{
}

HVUpdates::HVUpdates(const CString& strUpdateURL) : m_strUpdateURL(strUpdateURL)
{
}

HVUpdates::~HVUpdates() = default;

int HVUpdates::DownloadUpdateData()
{
    HVWebWorld web;
    // GetWebPage first copies this message into the page text, which is what a failure leaves
    // there.
    web.SetErrorMessage(kMsgCannotDownload);
    const int nResult = web.GetWebPage(m_strUpdateText, m_strUpdateURL);
    if (!nResult)
    {
        // The text holds the message the fetch started with.
        ::MessageBox(nullptr, m_strUpdateText, AfxGetAppName(), MB_OK);
        // Otherwise the message would be parsed as the update file on the next query.
        m_strUpdateText.Empty();
    }
    return nResult;
}

int HVUpdates::GetUpdateProfileLine(CString& strLine, int nStart)
{
    // nStart equal to the length is accepted; Find then finds nothing and -1 follows.
    if (nStart < 0 || nStart > m_strUpdateText.GetLength())
        return -1;
    const int nEnd = m_strUpdateText.Find('\n', nStart);
    if (nEnd < 0)
        return -1;
    // For "A=1\nB" from 0: nEnd is 3, the line is "A=1" and 4 is returned; from 4 no line feed
    // follows, so "B" is never read.
    strLine = m_strUpdateText.Mid(nStart, nEnd - nStart);
    return nEnd + 1;
}

int HVUpdates::GetUpdateProfileString(const char* lpszSection, const char* lpszKey, CString& strValue)
{
    if (lpszSection == nullptr || lpszKey == nullptr)
        return 0;
    // Only an empty text triggers a fetch, so a downloaded file that is empty is fetched again on
    // every query.
    if (m_strUpdateText.IsEmpty() && !DownloadUpdateData())
        return 0;

    const size_t nSection = std::strlen(lpszSection);
    const size_t nKey = std::strlen(lpszKey);
    CString strLine;
    int nPos = 0;
    for (;;)
    {
        nPos = GetUpdateProfileLine(strLine, nPos);
        if (nPos < 0)
            return 0;
        if (IsSectionHeader(strLine, lpszSection, nSection))
            break;
    }
    for (;;)
    {
        nPos = GetUpdateProfileLine(strLine, nPos);
        if (nPos < 0)
            return 0;
        if (strLine.GetAt(0) == '[')
            return 0;
        // A key of length 0 matches the first line that gets here.
        if (strLine.str().compare(0, nKey, lpszKey, nKey) != 0)
            continue;
        const int nEquals = strLine.Find('=');
        if (nEquals < 0)
            return 0;
        // For "Version==2.1 " this gives "==2.1 ", then "2.1" after both trims.
        strValue = strLine.Mid(nEquals);
        strValue.TrimLeft('=');
        strValue.TrimRight();
        return 1;
    }
}

int HVUpdates::GetUpdateProfileInt(const char* lpszSection, const char* lpszKey)
{
    CString strValue;
    if (!GetUpdateProfileString(lpszSection, lpszKey, strValue))
        return -1;
    // A stored value of -1 gives the same answer as a missing key.
    return AtoiSaturated(strValue);
}

float HVUpdates::GetUpdateProfileFloat(const char* lpszSection, const char* lpszKey)
{
    CString strValue;
    if (!GetUpdateProfileString(lpszSection, lpszKey, strValue))
        return -1;
    const double dValue = AtofC(strValue);
    float fValue;
    // A double beyond float's range would be undefined to convert; 1e39 becomes HUGE_VALF instead.
    if (dValue > FLT_MAX)
        fValue = HUGE_VALF;
    else if (dValue < -FLT_MAX)
        fValue = -HUGE_VALF;
    else
        fValue = static_cast<float>(dValue);  // NaN stays NaN
    // An unparsable value such as "abc" reads as 0 and is also answered with -1.
    return fValue == 0 ? -1 : fValue;
}

int HVUpdates::DownloadFile(CWnd* pParent, CString strURL, CString strLocalPath)
{
    HVWebWorld web;
    // A fresh HVWebWorld each call, so its session and error message last only for this download.
    return web.DownloadWebFile(pParent, strURL, strLocalPath);
}
