#pragma once
// Geometry and the few drawing objects the windows use: POINT/SIZE/RECT with
// CPoint/CSize/CRect, colours, CFont, CBrush and a measuring-only CDC.
// Nothing is drawn by the headless back end; text is measured with fixed
// metrics (see CDC) so that layouts are deterministic in tests.
#include <cstring>

#include "platform/PlatformExport.h"
#include "platform/String.h"
#include "platform/Types.h"

typedef DWORD COLORREF;
#define RGB(r, g, b) ((COLORREF)(((BYTE)(r) | ((WORD)((BYTE)(g)) << 8)) | (((DWORD)(BYTE)(b)) << 16)))
#define GetRValue(rgb) ((BYTE)(rgb))
#define GetGValue(rgb) ((BYTE)(((WORD)(rgb)) >> 8))
#define GetBValue(rgb) ((BYTE)((rgb) >> 16))

struct POINT { LONG x; LONG y; };
struct SIZE { LONG cx; LONG cy; };
struct RECT { LONG left; LONG top; LONG right; LONG bottom; };
typedef POINT* LPPOINT;
typedef SIZE* LPSIZE;
typedef RECT* LPRECT;
typedef const RECT* LPCRECT;

class CPoint : public POINT {
public:
    CPoint() : POINT{0, 0} {}
    CPoint(int x0, int y0) : POINT{x0, y0} {}
    CPoint(POINT pt) : POINT(pt) {}
    bool operator==(const CPoint& o) const { return x == o.x && y == o.y; }
    CPoint operator+(SIZE s) const { return CPoint(x + s.cx, y + s.cy); }
    CPoint operator-(SIZE s) const { return CPoint(x - s.cx, y - s.cy); }
};

class CSize : public SIZE {
public:
    CSize() : SIZE{0, 0} {}
    CSize(int cx0, int cy0) : SIZE{cx0, cy0} {}
    CSize(SIZE s) : SIZE(s) {}
    bool operator==(const CSize& o) const { return cx == o.cx && cy == o.cy; }
};

class CRect : public RECT {
public:
    CRect() : RECT{0, 0, 0, 0} {}
    CRect(int l, int t, int r, int b) : RECT{l, t, r, b} {}
    CRect(const RECT& r) : RECT(r) {}
    CRect(POINT topLeft, SIZE size) : RECT{topLeft.x, topLeft.y, topLeft.x + size.cx, topLeft.y + size.cy} {}
    operator LPRECT() { return this; }
    operator LPCRECT() const { return this; }
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    CSize Size() const { return CSize(Width(), Height()); }
    CPoint TopLeft() const { return CPoint(left, top); }
    CPoint BottomRight() const { return CPoint(right, bottom); }
    CPoint CenterPoint() const { return CPoint((left + right) / 2, (top + bottom) / 2); }
    BOOL IsRectEmpty() const { return left >= right || top >= bottom; }
    BOOL IsRectNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
    BOOL PtInRect(POINT pt) const { return pt.x >= left && pt.x < right && pt.y >= top && pt.y < bottom; }
    void SetRect(int l, int t, int r, int b) { left = l; top = t; right = r; bottom = b; }
    void SetRectEmpty() { SetRect(0, 0, 0, 0); }
    void OffsetRect(int dx, int dy) { left += dx; right += dx; top += dy; bottom += dy; }
    void OffsetRect(POINT pt) { OffsetRect(pt.x, pt.y); }
    void InflateRect(int dx, int dy) { left -= dx; right += dx; top -= dy; bottom += dy; }
    void DeflateRect(int dx, int dy) { InflateRect(-dx, -dy); }
    bool operator==(const CRect& o) const
    {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
};

// System colours (GetSysColor indexes) and metrics (GetSystemMetrics indexes).
inline constexpr int COLOR_WINDOW = 5;
inline constexpr int COLOR_WINDOWTEXT = 8;
inline constexpr int COLOR_BTNFACE = 15;
inline constexpr int COLOR_BTNSHADOW = 16;
inline constexpr int COLOR_GRAYTEXT = 17;
inline constexpr int COLOR_BTNTEXT = 18;
inline constexpr int COLOR_HIGHLIGHT = 13;
inline constexpr int COLOR_HIGHLIGHTTEXT = 14;
inline constexpr int SM_CXSCREEN = 0;
inline constexpr int SM_CYSCREEN = 1;
inline constexpr int SM_CXVSCROLL = 2;
inline constexpr int SM_CYHSCROLL = 3;
inline constexpr int SM_CYCAPTION = 4;
inline constexpr int SM_CXBORDER = 5;
inline constexpr int SM_CYBORDER = 6;
inline constexpr int SM_CXDLGFRAME = 7;
inline constexpr int SM_CYDLGFRAME = 8;
inline constexpr int SM_CXEDGE = 45;
inline constexpr int SM_CYEDGE = 46;
PLATFORM_API COLORREF GetSysColor(int nIndex);
PLATFORM_API int GetSystemMetrics(int nIndex);

// Fonts: a description only; the headless back end measures every font alike.
inline constexpr int LF_FACESIZE = 32;
inline constexpr int FW_NORMAL = 400;
inline constexpr int FW_BOLD = 700;
inline constexpr BYTE ANSI_CHARSET = 0;
inline constexpr BYTE DEFAULT_CHARSET = 1;
inline constexpr BYTE OUT_DEFAULT_PRECIS = 0;
inline constexpr BYTE OUT_STRING_PRECIS = 1;
inline constexpr BYTE CLIP_DEFAULT_PRECIS = 0;
inline constexpr BYTE CLIP_STROKE_PRECIS = 2;
inline constexpr BYTE DEFAULT_QUALITY = 0;
inline constexpr BYTE DRAFT_QUALITY = 1;
inline constexpr BYTE DEFAULT_PITCH = 0;
inline constexpr BYTE FIXED_PITCH = 1;
inline constexpr BYTE VARIABLE_PITCH = 2;
inline constexpr BYTE FF_DONTCARE = 0x00;
inline constexpr BYTE FF_ROMAN = 0x10;
inline constexpr BYTE FF_SWISS = 0x20;
inline constexpr BYTE FF_MODERN = 0x30;
struct LOGFONT {
    LONG lfHeight;
    LONG lfWidth;
    LONG lfEscapement;
    LONG lfOrientation;
    LONG lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    char lfFaceName[LF_FACESIZE];
};
typedef LOGFONT* LPLOGFONT;

struct NONCLIENTMETRICS {
    UINT cbSize;
    int iBorderWidth;
    int iScrollWidth;
    int iScrollHeight;
    int iCaptionWidth;
    int iCaptionHeight;
    LOGFONT lfCaptionFont;
    int iSmCaptionWidth;
    int iSmCaptionHeight;
    LOGFONT lfSmCaptionFont;
    int iMenuWidth;
    int iMenuHeight;
    LOGFONT lfMenuFont;
    LOGFONT lfStatusFont;
    LOGFONT lfMessageFont;
};
inline constexpr int SPI_GETNONCLIENTMETRICS = 0x0029;
// Fills NONCLIENTMETRICS (the only query supported); returns FALSE otherwise.
PLATFORM_API BOOL SystemParametersInfo(UINT uiAction, UINT uiParam, void* pvParam, UINT fWinIni);

class PLATFORM_API CFont {
public:
    CFont() = default;
    BOOL CreateFontIndirect(const LOGFONT* lpLogFont);
    BOOL CreatePointFont(int nPointSize, LPCTSTR lpszFaceName);
    BOOL CreateFont(int nHeight, int nWidth, int nEscapement, int nOrientation, int nWeight, BYTE bItalic,
                    BYTE bUnderline, BYTE cStrikeOut, BYTE nCharSet, BYTE nOutPrecision, BYTE nClipPrecision,
                    BYTE nQuality, BYTE nPitchAndFamily, LPCTSTR lpszFacename);
    BOOL GetLogFont(LOGFONT* pLogFont) const;
    // GetObject for a font: copies min(nCount, sizeof(LOGFONT)) bytes of the
    // LOGFONT; returns the bytes copied (sizeof(LOGFONT) when lpObject is
    // null), 0 when no font is created.
    int GetObject(int nCount, LPVOID lpObject) const;
    BOOL DeleteObject();
    BOOL IsCreated() const { return m_bCreated; }

private:
    LOGFONT m_lf{};
    BOOL m_bCreated = FALSE;
};

class PLATFORM_API CBrush {
public:
    CBrush() = default;
    explicit CBrush(COLORREF cr) : m_cr(cr), m_bCreated(TRUE) {}
    BOOL CreateSolidBrush(COLORREF cr) { m_cr = cr; m_bCreated = TRUE; return TRUE; }
    BOOL DeleteObject() { m_bCreated = FALSE; return TRUE; }
    COLORREF GetColor() const { return m_cr; }

private:
    COLORREF m_cr = 0;
    BOOL m_bCreated = FALSE;
};

// Pens: a description (style, width, colour) that a drawing back end uses.
inline constexpr int PS_SOLID = 0;
inline constexpr int PS_DASH = 1;
inline constexpr int PS_DOT = 2;
inline constexpr int PS_NULL = 5;
class PLATFORM_API CPen {
public:
    CPen() = default;
    CPen(int nPenStyle, int nWidth, COLORREF cr) { CreatePen(nPenStyle, nWidth, cr); }
    BOOL CreatePen(int nPenStyle, int nWidth, COLORREF cr)
    {
        m_nStyle = nPenStyle;
        m_nWidth = nWidth;
        m_cr = cr;
        m_bCreated = TRUE;
        return TRUE;
    }
    BOOL DeleteObject() { m_bCreated = FALSE; return TRUE; }
    int GetStyle() const { return m_nStyle; }
    int GetWidth() const { return m_nWidth; }
    COLORREF GetColor() const { return m_cr; }

private:
    int m_nStyle = PS_SOLID;
    int m_nWidth = 1;
    COLORREF m_cr = 0;
    BOOL m_bCreated = FALSE;
};

// Cursors and icons are handles without content here.
struct HCURSOR__;
typedef HCURSOR__* HCURSOR;
struct HICON__;
typedef HICON__* HICON;
struct HBRUSH__;
typedef HBRUSH__* HBRUSH;
typedef void* HGDIOBJ;
inline constexpr int WHITE_BRUSH = 0;
inline constexpr int NULL_BRUSH = 5;
inline constexpr int HOLLOW_BRUSH = NULL_BRUSH;
// Stock objects are distinct constant handles (nothing to delete).
PLATFORM_API HGDIOBJ GetStockObject(int nIndex);
#define IDC_ARROW ((LPCTSTR)32512)
#define IDC_WAIT ((LPCTSTR)32514)
#define IDC_APPSTARTING ((LPCTSTR)32650)
#define IDC_HAND ((LPCTSTR)32649)
#define IDC_IBEAM ((LPCTSTR)32513)
#define IDC_CROSS ((LPCTSTR)32515)
#define IDC_NO ((LPCTSTR)32648)
// System cursors: LoadCursor(nullptr, IDC_...) gives a handle that names the
// cursor (AfxCursorName); a back end shows it by that name. Cursors of other
// modules do not exist here: a non-null hInstance gives null.
PLATFORM_API HCURSOR LoadCursor(void* hInstance, LPCTSTR lpCursorName);
// The cursor shown from now on (through the back end); returns the previous.
PLATFORM_API HCURSOR SetCursor(HCURSOR hCursor);
PLATFORM_API HCURSOR GetCursor();
// "arrow", "wait", "appstarting", "hand", "ibeam", "cross", "no", or "" for null
// and unknown handles.
PLATFORM_API const char* AfxCursorName(HCURSOR hCursor);
// System cursors are shared: copying gives the same handle and destroying
// one does nothing.
PLATFORM_API HICON CopyIcon(HICON hIcon);
PLATFORM_API BOOL DestroyCursor(HCURSOR hCursor);
inline HCURSOR CopyCursor(HCURSOR hCursor) { return reinterpret_cast<HCURSOR>(CopyIcon(reinterpret_cast<HICON>(hCursor))); }

// DrawText format bits used for measuring.
inline constexpr int DT_LEFT = 0x0000;
inline constexpr int DT_CENTER = 0x0001;
inline constexpr int DT_RIGHT = 0x0002;
inline constexpr int DT_SINGLELINE = 0x0020;
inline constexpr int DT_NOPREFIX = 0x0800;
inline constexpr int DT_CALCRECT = 0x0400;
inline constexpr int DT_WORDBREAK = 0x0010;

class CWnd;

// GetDeviceCaps indexes.
inline constexpr int HORZRES = 8;
inline constexpr int VERTRES = 10;
inline constexpr int LOGPIXELSX = 88;
inline constexpr int LOGPIXELSY = 90;
// Background modes.
inline constexpr int TRANSPARENT = 1;
inline constexpr int OPAQUE = 2;
// Region kinds answered by CDC::GetClipBox.
inline constexpr int NULLREGION = 1;
inline constexpr int SIMPLEREGION = 2;

// Device context. Every font measures the same here: each character is
// CDC::kCharWidth pixels wide and each line CDC::kLineHeight pixels high.
// The drawing calls keep their state (colours, background mode, current
// position, selected objects) and draw nothing; a drawing back end passes a
// derived DC to CWnd::OnPaint that measures with real fonts and draws.
class PLATFORM_API CDC {
public:
    static constexpr int kCharWidth = 7;
    static constexpr int kLineHeight = 16;

    CDC() = default;
    virtual ~CDC() = default;
    // An information context; only the screen ("DISPLAY") is known.
    BOOL CreateIC(LPCTSTR lpszDriverName, LPCTSTR lpszDeviceName, LPCTSTR lpszOutput, const void* lpInitData);
    BOOL DeleteDC() { return TRUE; }
    // HORZRES/VERTRES: the screen in pixels; LOGPIXELSX/LOGPIXELSY: its
    // resolution in dots per inch (CBackend::GetScreenDpi); others 0.
    int GetDeviceCaps(int nIndex) const;
    virtual CFont* SelectObject(CFont* pFont);
    virtual CPen* SelectObject(CPen* pPen);
    virtual CBrush* SelectObject(CBrush* pBrush);
    virtual CSize GetTextExtent(LPCTSTR lpszString, int nCount) const;
    CSize GetTextExtent(const CString& str) const;

    virtual COLORREF SetTextColor(COLORREF cr);  // previous colour
    COLORREF GetTextColor() const { return m_crText; }
    virtual COLORREF SetBkColor(COLORREF cr);    // previous colour
    COLORREF GetBkColor() const { return m_crBk; }
    virtual int SetBkMode(int nBkMode);          // previous mode (TRANSPARENT, OPAQUE)
    int GetBkMode() const { return m_nBkMode; }
    // Text with its top-left corner at (x, y), in the selected font and the
    // text colour; on the background colour when the mode is OPAQUE.
    virtual BOOL TextOut(int x, int y, LPCTSTR lpszString, int nCount);
    BOOL TextOut(int x, int y, const CString& str) { return TextOut(x, y, str.GetString(), str.GetLength()); }
    virtual void FillSolidRect(LPCRECT lpRect, COLORREF cr);
    virtual void FillRect(LPCRECT lpRect, CBrush* pBrush);
    virtual CPoint MoveTo(int x, int y);  // previous position
    virtual BOOL LineTo(int x, int y);    // with the selected pen; the end point is not drawn
    // Outline with the selected pen, inside with the selected brush.
    virtual BOOL Rectangle(LPCRECT lpRect);
    CFont* GetCurrentFont() const { return m_pFont; }
    CPen* GetCurrentPen() const { return m_pPen; }
    CBrush* GetCurrentBrush() const { return m_pBrush; }
    CPoint GetCurrentPosition() const { return m_ptCurrent; }
    // With DT_CALCRECT sets the rectangle's right and bottom to fit the text
    // (lines split at '\n'); returns the text height.
    int DrawText(const CString& str, LPRECT lpRect, UINT nFormat);

    // Drawing reaches no screen. The clip box is what SetClipBox gave (empty
    // by default); fills are remembered so that a test can see what a window
    // painted.
    int GetClipBox(LPRECT lpRect) const;    // NULLREGION or SIMPLEREGION
    void SetClipBox(const RECT& rect) { m_rectClip = rect; }
    int GetFillCount() const { return m_nFills; }
    CRect GetLastFillRect() const { return m_rectLastFill; }
    COLORREF GetLastFillColor() const { return m_crLastFill; }

protected:
    CFont* m_pFont = nullptr;
    CPen* m_pPen = nullptr;
    CBrush* m_pBrush = nullptr;
    COLORREF m_crText = 0;
    COLORREF m_crBk = RGB(255, 255, 255);
    int m_nBkMode = OPAQUE;
    CRect m_rectClip;
    CRect m_rectLastFill;
    COLORREF m_crLastFill = 0;
    int m_nFills = 0;
    CPoint m_ptCurrent;
};

class PLATFORM_API CClientDC : public CDC {
public:
    explicit CClientDC(CWnd* pWnd) : m_pWnd(pWnd) {}
    CWnd* m_pWnd;
};

// Win32's MulDiv: a * b / c rounded to the nearest, -1 when c is 0.
PLATFORM_API int MulDiv(int nNumber, int nNumerator, int nDenominator);
