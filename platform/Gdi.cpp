// System colours and metrics, fonts and text measurement of the headless layer.
#include "platform/Gdi.h"

#include <algorithm>
#include <cstring>

#include "platform/Backend.h"

COLORREF GetSysColor(int nIndex)
{
    switch (nIndex) {
    case COLOR_WINDOW: return RGB(255, 255, 255);
    case COLOR_WINDOWTEXT: return RGB(0, 0, 0);
    case COLOR_BTNFACE: return RGB(192, 192, 192);
    case COLOR_BTNSHADOW: return RGB(128, 128, 128);
    case COLOR_GRAYTEXT: return RGB(128, 128, 128);
    case COLOR_BTNTEXT: return RGB(0, 0, 0);
    case COLOR_HIGHLIGHT: return RGB(0, 0, 128);
    case COLOR_HIGHLIGHTTEXT: return RGB(255, 255, 255);
    default: return RGB(0, 0, 0);
    }
}

int GetSystemMetrics(int nIndex)
{
    switch (nIndex) {
    case SM_CXSCREEN: return static_cast<int>(AfxGetBackend()->GetScreenSize().cx);
    case SM_CYSCREEN: return static_cast<int>(AfxGetBackend()->GetScreenSize().cy);
    case SM_CXVSCROLL: return 16;
    case SM_CYHSCROLL: return 16;
    case SM_CYCAPTION: return 18;
    case SM_CXBORDER:
    case SM_CYBORDER: return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME: return 3;
    case SM_CXEDGE:
    case SM_CYEDGE: return 2;
    default: return 0;
    }
}

BOOL SystemParametersInfo(UINT uiAction, UINT uiParam, void* pvParam, UINT fWinIni)
{
    (void)uiParam;
    (void)fWinIni;
    if (uiAction != SPI_GETNONCLIENTMETRICS || !pvParam)
        return FALSE;
    NONCLIENTMETRICS m{};
    m.cbSize = sizeof(NONCLIENTMETRICS);
    m.iBorderWidth = 1;
    m.iScrollWidth = m.iScrollHeight = 16;
    m.iCaptionWidth = m.iCaptionHeight = 18;
    m.iSmCaptionWidth = m.iSmCaptionHeight = 15;
    m.iMenuWidth = m.iMenuHeight = 18;
    for (LOGFONT* lf : {&m.lfCaptionFont, &m.lfSmCaptionFont, &m.lfMenuFont, &m.lfStatusFont, &m.lfMessageFont}) {
        lf->lfHeight = -12;
        lf->lfWeight = FW_NORMAL;
        std::strcpy(lf->lfFaceName, "Sans");
    }
    m.lfCaptionFont.lfWeight = FW_BOLD;
    std::memcpy(pvParam, &m, sizeof(m));
    return TRUE;
}

BOOL CFont::CreateFontIndirect(const LOGFONT* lpLogFont)
{
    if (!lpLogFont || m_bCreated)
        return FALSE;
    m_lf = *lpLogFont;
    m_lf.lfFaceName[LF_FACESIZE - 1] = '\0';
    m_bCreated = TRUE;
    return TRUE;
}

BOOL CFont::CreatePointFont(int nPointSize, LPCTSTR lpszFaceName)
{
    LOGFONT lf{};
    lf.lfHeight = -(nPointSize * 96 / 720);  // tenths of a point at 96 dots per inch
    lf.lfWeight = FW_NORMAL;
    std::strncpy(lf.lfFaceName, lpszFaceName ? lpszFaceName : "", LF_FACESIZE - 1);
    return CreateFontIndirect(&lf);
}

BOOL CFont::GetLogFont(LOGFONT* pLogFont) const
{
    if (!pLogFont || !m_bCreated)
        return FALSE;
    *pLogFont = m_lf;
    return TRUE;
}

BOOL CFont::DeleteObject()
{
    const BOOL was = m_bCreated;
    m_bCreated = FALSE;
    return was;
}

HCURSOR LoadCursor(void* hInstance, LPCTSTR lpCursorName)
{
    (void)hInstance;
    return reinterpret_cast<HCURSOR>(const_cast<char*>(lpCursorName));
}

HCURSOR SetCursor(HCURSOR hCursor)
{
    (void)hCursor;
    return nullptr;
}

CFont* CDC::SelectObject(CFont* pFont)
{
    CFont* old = m_pFont;
    m_pFont = pFont;
    return old;
}

CSize CDC::GetTextExtent(LPCTSTR lpszString, int nCount) const
{
    if (!lpszString || nCount <= 0)
        return CSize(0, kLineHeight);
    return CSize(nCount * kCharWidth, kLineHeight);
}

CSize CDC::GetTextExtent(const CString& str) const
{
    return GetTextExtent(str.GetString(), str.GetLength());
}

int CDC::DrawText(const CString& str, LPRECT lpRect, UINT nFormat)
{
    int lines = 1, longest = 0, current = 0;
    const bool single = (nFormat & DT_SINGLELINE) != 0;
    for (int i = 0; i < str.GetLength(); ++i) {
        if (str[i] == '\n' && !single) {
            ++lines;
            longest = std::max(longest, current);
            current = 0;
        } else if (str[i] != '\r') {
            ++current;
        }
    }
    longest = std::max(longest, current);
    const int height = lines * kLineHeight;
    if (lpRect && (nFormat & DT_CALCRECT)) {
        lpRect->right = lpRect->left + longest * kCharWidth;
        lpRect->bottom = lpRect->top + height;
    }
    return height;
}
