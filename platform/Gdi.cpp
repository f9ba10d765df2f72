// System colours and metrics, fonts and text measurement of the headless layer.
#include "platform/Gdi.h"

#include <algorithm>
#include <cstring>

#include "platform/Backend.h"

// Fixed colours that no theme changes. An index not listed here answers black, RGB(0, 0, 0), and
// that includes other valid COLOR_ constants.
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

// The screen size is asked of the back end on every call, so it follows whatever the back end
// reports. The frame and scroll-bar sizes are constants, and any other index gives 0.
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
    // Only the non-client metrics query is answered. A null buffer also fails, and in both cases
    // nothing is written.
    if (uiAction != SPI_GETNONCLIENTMETRICS || !pvParam)
        return FALSE;
    NONCLIENTMETRICS m{};
    m.cbSize = sizeof(NONCLIENTMETRICS);
    m.iBorderWidth = 1;
    m.iScrollWidth = m.iScrollHeight = 16;
    m.iCaptionWidth = m.iCaptionHeight = 18;
    m.iSmCaptionWidth = m.iSmCaptionHeight = 15;
    m.iMenuWidth = m.iMenuHeight = 18;
    // All five fonts get the same 12-pixel-high normal "Sans" face; the caption font alone is then
    // made bold below.
    for (LOGFONT* lf : {&m.lfCaptionFont, &m.lfSmCaptionFont, &m.lfMenuFont, &m.lfStatusFont, &m.lfMessageFont}) {
        lf->lfHeight = -12;
        lf->lfWeight = FW_NORMAL;
        std::strcpy(lf->lfFaceName, "Sans");
    }
    m.lfCaptionFont.lfWeight = FW_BOLD;
    // The whole structure is copied over the caller's buffer, so cbSize there becomes
    // sizeof(NONCLIENTMETRICS) whatever it held before.
    std::memcpy(pvParam, &m, sizeof(m));
    return TRUE;
}

// A font is created once. A second call fails and keeps the first description until DeleteObject
// clears the flag, and a null description fails too.
BOOL CFont::CreateFontIndirect(const LOGFONT* lpLogFont)
{
    if (!lpLogFont || m_bCreated)
        return FALSE;
    m_lf = *lpLogFont;
    // Forces a terminator into the last face-name byte, so an unterminated name from the caller is
    // cut to 31 characters instead of running past the array.
    m_lf.lfFaceName[LF_FACESIZE - 1] = '\0';
    m_bCreated = TRUE;
    return TRUE;
}

BOOL CFont::CreatePointFont(int nPointSize, LPCTSTR lpszFaceName)
{
    LOGFONT lf{};
    // For example, 90 (nine points) gives 90 * 96 / 720 = 12, stored as -12. Integer division
    // truncates, so 75 gives 10.
    lf.lfHeight = -(nPointSize * 96 / 720);  // tenths of a point at 96 dots per inch
    lf.lfWeight = FW_NORMAL;
    // The structure is zeroed and at most LF_FACESIZE - 1 bytes are copied, so the name stays
    // terminated. A null face name gives an empty one.
    std::strncpy(lf.lfFaceName, lpszFaceName ? lpszFaceName : "", LF_FACESIZE - 1);
    return CreateFontIndirect(&lf);
}

// Copies the stored description only while the font is created; otherwise the caller's structure
// is left untouched.
BOOL CFont::GetLogFont(LOGFONT* pLogFont) const
{
    if (!pLogFont || !m_bCreated)
        return FALSE;
    *pLogFont = m_lf;
    return TRUE;
}

// Returns whether a font existed before the call, so deleting twice gives TRUE and then FALSE. The
// stored description remains but is no longer reported by GetLogFont or GetObject.
BOOL CFont::DeleteObject()
{
    const BOOL was = m_bCreated;
    m_bCreated = FALSE;
    return was;
}

namespace {

struct SystemCursor {
    LPCTSTR id;
    const char* name;
};
// Maps each system cursor id to the name a back end shows. LoadCursor and AfxCursorName both
// search this table, so a cursor added here is known to both.
const SystemCursor kCursors[] = {{IDC_ARROW, "arrow"}, {IDC_IBEAM, "ibeam"}, {IDC_WAIT, "wait"},
                                 {IDC_CROSS, "cross"}, {IDC_NO, "no"},       {IDC_HAND, "hand"},
                                 {IDC_APPSTARTING, "appstarting"}};

}  // namespace

HCURSOR LoadCursor(void* hInstance, LPCTSTR lpCursorName)
{
    if (hInstance)
        return nullptr;
    // The handle is the id pointer itself, so loading the same cursor twice gives equal handles
    // and AfxCursorName can turn a handle back into a name. Ids not in the table give null.
    for (const SystemCursor& c : kCursors)
        if (c.id == lpCursorName)
            return reinterpret_cast<HCURSOR>(const_cast<char*>(lpCursorName));
    return nullptr;
}

HCURSOR SetCursor(HCURSOR hCursor)
{
    return AfxGetBackend()->SetCursor(hCursor);
}

HCURSOR GetCursor()
{
    return AfxGetBackend()->GetCursor();
}

const char* AfxCursorName(HCURSOR hCursor)
{
    for (const SystemCursor& c : kCursors)
        if (reinterpret_cast<HCURSOR>(const_cast<char*>(c.id)) == hCursor)
            return c.name;
    return "";
}

HICON CopyIcon(HICON hIcon)
{
    return hIcon;
}

// Nothing is released, since the handles point at no owned data; the result only tells whether a
// handle was given.
BOOL DestroyCursor(HCURSOR hCursor)
{
    return hCursor != nullptr;
}

HGDIOBJ GetStockObject(int nIndex)
{
    // Eight static bytes give eight distinct addresses for indexes 0 to 7. HOLLOW_BRUSH and
    // NULL_BRUSH share index 5 and so share one handle, and indexes outside that range give null.
    static char objects[8];
    return nIndex >= 0 && nIndex < 8 ? &objects[nIndex] : nullptr;
}

int MulDiv(int nNumber, int nNumerator, int nDenominator)
{
    if (nDenominator == 0)
        return -1;
    // The product is formed in 64 bits so that multiplying two ints cannot overflow before the
    // division.
    const long long p = static_cast<long long>(nNumber) * nNumerator;
    long long q = p / nDenominator;
    // C++ division truncates toward zero, and the remainder then decides the rounding. MulDiv(5,
    // 1, 2) has p = 5, q = 2, r = 1, and 2 * 1 >= 2 lifts q to 3. MulDiv(-5, 1, 2) has q = -2, r =
    // -1, and the differing signs move q to -3.
    const long long r = p % nDenominator;
    // Round half away from zero.
    if (2 * (r < 0 ? -r : r) >= (nDenominator < 0 ? -static_cast<long long>(nDenominator) : nDenominator))
        q += ((p < 0) != (nDenominator < 0)) ? -1 : 1;
    // A quotient outside the int range answers -1, the same value as a zero denominator.
    if (q > 0x7FFFFFFF || q < -0x7FFFFFFFLL - 1)
        return -1;
    return static_cast<int>(q);
}

BOOL CFont::CreateFont(int nHeight, int nWidth, int nEscapement, int nOrientation, int nWeight, BYTE bItalic,
                       BYTE bUnderline, BYTE cStrikeOut, BYTE nCharSet, BYTE nOutPrecision, BYTE nClipPrecision,
                       BYTE nQuality, BYTE nPitchAndFamily, LPCTSTR lpszFacename)
{
    LOGFONT lf{};
    lf.lfHeight = nHeight;
    lf.lfWidth = nWidth;
    lf.lfEscapement = nEscapement;
    lf.lfOrientation = nOrientation;
    lf.lfWeight = nWeight;
    lf.lfItalic = bItalic;
    lf.lfUnderline = bUnderline;
    lf.lfStrikeOut = cStrikeOut;
    lf.lfCharSet = nCharSet;
    lf.lfOutPrecision = nOutPrecision;
    lf.lfClipPrecision = nClipPrecision;
    lf.lfQuality = nQuality;
    lf.lfPitchAndFamily = nPitchAndFamily;
    std::strncpy(lf.lfFaceName, lpszFacename ? lpszFacename : "", LF_FACESIZE - 1);
    return CreateFontIndirect(&lf);
}

int CFont::GetObject(int nCount, LPVOID lpObject) const
{
    if (!m_bCreated)
        return 0;
    if (!lpObject)
        return static_cast<int>(sizeof(LOGFONT));
    // A negative nCount is clamped to 0, so nothing is copied and 0 is returned, just as for a
    // font not yet created.
    const int n = std::max(0, std::min(nCount, static_cast<int>(sizeof(LOGFONT))));
    std::memcpy(lpObject, &m_lf, static_cast<size_t>(n));
    return n;
}

BOOL CDC::CreateIC(LPCTSTR lpszDriverName, LPCTSTR lpszDeviceName, LPCTSTR lpszOutput, const void* lpInitData)
{
    (void)lpszDeviceName;
    (void)lpszOutput;
    (void)lpInitData;
    // Only the exact, case-sensitive driver name "DISPLAY" is accepted, and a null name fails. The
    // DC keeps no state from this call.
    return lpszDriverName && std::strcmp(lpszDriverName, "DISPLAY") == 0;
}

// Reads size and resolution through the back end on each call, as GetSystemMetrics does.
int CDC::GetDeviceCaps(int nIndex) const
{
    switch (nIndex) {
    case HORZRES: return static_cast<int>(AfxGetBackend()->GetScreenSize().cx);
    case VERTRES: return static_cast<int>(AfxGetBackend()->GetScreenSize().cy);
    case LOGPIXELSX: return static_cast<int>(AfxGetBackend()->GetScreenDpi().cx);
    case LOGPIXELSY: return static_cast<int>(AfxGetBackend()->GetScreenDpi().cy);
    default: return 0;
    }
}

COLORREF CDC::SetTextColor(COLORREF cr)
{
    const COLORREF old = m_crText;
    m_crText = cr;
    return old;
}

COLORREF CDC::SetBkColor(COLORREF cr)
{
    const COLORREF old = m_crBk;
    m_crBk = cr;
    return old;
}

int CDC::SetBkMode(int nBkMode)
{
    const int old = m_nBkMode;
    m_nBkMode = nBkMode;
    return old;
}

// The DC stores the pointer without taking ownership and returns the previous one, so that it can
// be selected back; null may be selected.
CFont* CDC::SelectObject(CFont* pFont)
{
    CFont* old = m_pFont;
    m_pFont = pFont;
    return old;
}

CPen* CDC::SelectObject(CPen* pPen)
{
    CPen* old = m_pPen;
    m_pPen = pPen;
    return old;
}

CBrush* CDC::SelectObject(CBrush* pBrush)
{
    CBrush* old = m_pBrush;
    m_pBrush = pBrush;
    return old;
}

BOOL CDC::TextOut(int x, int y, LPCTSTR lpszString, int nCount)
{
    (void)x;
    (void)y;
    (void)lpszString;
    (void)nCount;
    return TRUE;
}

void CDC::FillRect(LPCRECT lpRect, CBrush* pBrush)
{
    (void)lpRect;
    (void)pBrush;
}

CPoint CDC::MoveTo(int x, int y)
{
    const CPoint old = m_ptCurrent;
    m_ptCurrent = CPoint(x, y);
    return old;
}

// Only the current position moves, to the end point, so a following LineTo continues from there.
BOOL CDC::LineTo(int x, int y)
{
    m_ptCurrent = CPoint(x, y);
    return TRUE;
}

BOOL CDC::Rectangle(LPCRECT lpRect)
{
    (void)lpRect;
    return TRUE;
}

// A null or empty string is still one line high. Otherwise the width is the count times 7 pixels,
// so five characters measure 35 by 16. The string itself is not read, so nCount is taken as given.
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

// An empty clip box, as held before any SetClipBox, answers NULLREGION. A null lpRect still gets
// the region kind.
int CDC::GetClipBox(LPRECT lpRect) const
{
    if (lpRect != nullptr)
        *lpRect = m_rectClip;
    return m_rectClip.IsRectEmpty() ? NULLREGION : SIMPLEREGION;
}

// Each call counts as a fill, even with a null rectangle, which then leaves the last recorded
// rectangle in place. The colour is remembered in every case.
void CDC::FillSolidRect(LPCRECT lpRect, COLORREF clr)
{
    if (lpRect != nullptr)
        m_rectLastFill = *lpRect;
    m_crLastFill = clr;
    m_nFills++;
    m_crBk = clr;  // as on Windows: FillSolidRect sets the background colour
}

// Counts characters per line and skips '\r'. For example, "ab\r\ncde" without DT_SINGLELINE gives
// two lines with a longest of 3 characters, so the text is 32 high and 21 wide.
int CDC::DrawText(const CString& str, LPRECT lpRect, UINT nFormat)
{
    int lines = 1, longest = 0, current = 0;
    const bool single = (nFormat & DT_SINGLELINE) != 0;
    for (int i = 0; i < str.GetLength(); ++i) {
        // With DT_SINGLELINE a '\n' is not a break; it counts as one more character of the single
        // line.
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
    // Without DT_CALCRECT the rectangle is left as it is. With it, only right and bottom move,
    // measured from the unchanged left and top. The height is returned either way.
    if (lpRect && (nFormat & DT_CALCRECT)) {
        lpRect->right = lpRect->left + longest * kCharWidth;
        lpRect->bottom = lpRect->top + height;
    }
    return height;
}
