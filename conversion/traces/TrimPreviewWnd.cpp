/*
 * Draws a text as a grid of fixed-width letters, with the part outside the kept range in grey and
 * the kept part coloured by letter. Static functions work out the geometry from a Params snapshot,
 * so a layout can be computed without a window; CurrentParams gathers that snapshot from the
 * members. Each setter stores its value and calls Changed, which recomputes the scroll ranges,
 * clamps both positions, updates the scroll bars and asks for a repaint. OnPaint measures the
 * font, recomputes the layout through Paint and draws each cell.
 */
#include "conversion/traces/TrimPreviewWnd.h"

#include <algorithm>

namespace
{
int Clamp(int n, int nLow, int nHigh)
{
    // When nHigh is below nLow the result is nLow.
    return std::max(nLow, std::min(n, nHigh));
}
}  // namespace

COLORREF TrimPreviewWnd::LetterColour(char ch)
{
    switch (ch)
    {
    case 'A':
    case 'a':
        return RGB(0, 128, 0);
    case 'C':
    case 'c':
        return RGB(0, 0, 192);
    case 'N':
    case 'n':
        return RGB(192, 0, 192);
    case 'T':
    case 't':
    case 'U':
    case 'u':
        return RGB(192, 0, 0);
    default:
        return RGB(0, 0, 0);
    }
}

int TrimPreviewWnd::LettersPerLine(const Params& params)
{
    // A window narrower than one letter still shows one letter per row.
    if (params.bWrap)
        return std::max(1, params.client.cx / std::max(1, params.nCharWidth));
    return std::max(1, params.nLettersPerLine);
}

int TrimPreviewWnd::LinesFit(const Params& params)
{
    return std::max(0, params.client.cy / std::max(1, params.nLineHeight));
}

int TrimPreviewWnd::MaxVScroll(const Params& params)
{
    const int nLength = params.pText != nullptr ? params.pText->GetLength() : 0;
    // 1000 letters at 50 per line make 20 rows; with 12 rows fitting, the top row can go up to 20
    // - 12 + 1 = 9.
    return std::max(0, nLength / LettersPerLine(params) - LinesFit(params) + 1);
}

int TrimPreviewWnd::MaxHScroll(const Params& params)
{
    if (params.bWrap)
        return 0;
    return std::max(0, LettersPerLine(params) - kHScrollMargin);
}

TrimPreviewWnd::Layout TrimPreviewWnd::ComputeLayout(const Params& params)
{
    Layout layout;
    layout.nLettersPerLine = LettersPerLine(params);
    layout.nLinesFit = LinesFit(params);
    layout.nMaxVScroll = MaxVScroll(params);
    layout.nMaxHScroll = MaxHScroll(params);
    layout.crBackground = GetSysColor(COLOR_WINDOW);

    static const CString kEmpty;
    const CString& strText = params.pText != nullptr ? *params.pText : kEmpty;
    const long long nLength = strText.GetLength();
    const int nCharWidth = std::max(1, params.nCharWidth);
    const int nLineHeight = std::max(1, params.nLineHeight);
    const int nPerLine = layout.nLettersPerLine;
    const COLORREF crGrey = GetSysColor(COLOR_BTNFACE);
    // Rounded up so a partly visible last row is drawn too: 100 pixels at 16 per row give 7 rows.
    const int nRows = params.client.cy > 0 ? (params.client.cy + nLineHeight - 1) / nLineHeight : 0;
    layout.cells.reserve(static_cast<size_t>(nRows) * static_cast<size_t>(nPerLine));

    COLORREF crCurrent = RGB(0, 0, 0);  // a fresh device context draws black
    // The first cell shows the letter that starts the top visible row. Horizontal scrolling shifts
    // every row left by whole letters rather than skipping letters.
    long long nLetter = static_cast<long long>(std::max(0, params.nVScroll)) * nPerLine;
    const int x0 = -std::max(0, params.nHScroll) * nCharWidth;
    for (int nRow = 0; nRow < nRows; ++nRow)
    {
        const int y = nRow * nLineHeight;
        for (int k = 0; k < nPerLine; ++k, ++nLetter)
        {
            // Cells beyond the text hold spaces, so every row has its full count of cells.
            const char ch = nLetter < nLength ? strText.str()[static_cast<size_t>(nLetter)] : ' ';
            // Letters outside [kept start, kept end) are grey whatever the colour setting.
            if (nLetter < params.nKeptStart || nLetter >= params.nKeptEnd)
                crCurrent = crGrey;
            else if (params.bColour)
                crCurrent = LetterColour(ch);
            layout.cells.push_back(Cell{x0 + k * nCharWidth, y, ch, crCurrent});
        }
    }
    return layout;
}

TrimPreviewWnd::TrimPreviewWnd()
    : m_nKeptStart(0),
      m_nKeptEnd(0),
      m_nLettersPerLine(kDefaultLettersPerLine),
      m_bWrap(FALSE),
      m_bColour(TRUE),
      m_nCharWidth(CDC::kCharWidth),
      m_nLineHeight(CDC::kLineHeight),
      m_nVScrollPos(0),
      m_nHScrollPos(0),
      m_nVScrollMax(0),
      m_nHScrollMax(kDefaultLettersPerLine - kHScrollMargin),
      m_nLinesFit(0)
{
    m_font.CreatePointFont(90, "Fixedsys");
}

BOOL TrimPreviewWnd::Create(CWnd* pParent, UINT nID)
{
    const CRect rcEmpty(0, 0, 0, 0);
    return CWnd::CreateEx(WS_EX_CLIENTEDGE, nullptr, nullptr,
                          WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_HSCROLL, rcEmpty, pParent, nID);
}

TrimPreviewWnd::Params TrimPreviewWnd::CurrentParams() const
{
    Params params;
    params.pText = &m_strText;
    params.nKeptStart = m_nKeptStart;
    params.nKeptEnd = m_nKeptEnd;
    params.nLettersPerLine = m_nLettersPerLine;
    params.bWrap = m_bWrap;
    params.bColour = m_bColour;
    params.nVScroll = m_nVScrollPos;
    params.nHScroll = m_nHScrollPos;
    CRect rc;
    // The client size is taken only once the window exists.
    if (m_hWnd != nullptr)
        GetClientRect(&rc);
    params.client = rc.Size();
    params.nCharWidth = m_nCharWidth;
    params.nLineHeight = m_nLineHeight;
    return params;
}

void TrimPreviewWnd::Changed()
{
    // Positions stay inside the ranges the new state gives.
    const Params params = CurrentParams();
    m_nVScrollMax = MaxVScroll(params);
    m_nHScrollMax = MaxHScroll(params);
    m_nLinesFit = LinesFit(params);
    m_nVScrollPos = Clamp(m_nVScrollPos, 0, m_nVScrollMax);
    m_nHScrollPos = Clamp(m_nHScrollPos, 0, m_nHScrollMax);
    UpdateScrollBars();
    if (m_hWnd != nullptr)
        Invalidate(TRUE);
}

void TrimPreviewWnd::UpdateScrollBars()
{
    if (m_hWnd == nullptr)
        return;
    SetScrollRange(SB_VERT, 0, m_nVScrollMax, FALSE);
    SetScrollPos(SB_VERT, m_nVScrollPos, TRUE);
    SetScrollRange(SB_HORZ, 0, m_nHScrollMax, FALSE);
    SetScrollPos(SB_HORZ, m_nHScrollPos, TRUE);
}

void TrimPreviewWnd::SetText(const CString& strText)
{
    m_strText = strText;
    m_nKeptStart = 0;
    m_nKeptEnd = m_strText.GetLength();
    Changed();
}

void TrimPreviewWnd::SetKeptRange(int nEnd, int nStart)
{
    m_nKeptStart = std::max(nStart, 0);
    // The start is raised to 0 and the end cut to the text length.
    m_nKeptEnd = std::min(nEnd, m_strText.GetLength());
    Changed();
}

void TrimPreviewWnd::SetLettersPerLine(int nLetters)
{
    m_nLettersPerLine = nLetters;
    Changed();
}

void TrimPreviewWnd::SetWrap(BOOL bWrap)
{
    m_bWrap = bWrap;
    Changed();
}

void TrimPreviewWnd::SetColour(BOOL bColour)
{
    m_bColour = bColour;
    Changed();
}

void TrimPreviewWnd::SetFontMetrics(int nCharWidth, int nLineHeight)
{
    // Kept at least 1 because both divide the client size.
    m_nCharWidth = std::max(1, nCharWidth);
    m_nLineHeight = std::max(1, nLineHeight);
    Changed();
}

void TrimPreviewWnd::OnHScroll(UINT nSBCode, UINT nPos)
{
    const int nMax = MaxHScroll(CurrentParams());
    int n = m_nHScrollPos;
    switch (nSBCode)
    {
    case SB_LINELEFT:
        n -= 1;
        break;
    case SB_LINERIGHT:
        n += 1;
        break;
    case SB_PAGELEFT:
        n -= kHPage;
        break;
    case SB_PAGERIGHT:
        n += kHPage;
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        n = static_cast<int>(nPos);
        break;
    default:
        return;
    }
    m_nHScrollPos = Clamp(n, 0, nMax);
    Changed();
}

void TrimPreviewWnd::OnVScroll(UINT nSBCode, UINT nPos)
{
    const Params params = CurrentParams();
    const int nMax = MaxVScroll(params);
    // A page moves one row less than fit, so the last row of one page becomes the first of the
    // next: 12 rows give a step of 11.
    const int nPage = std::max(0, LinesFit(params) - 1);
    int n = m_nVScrollPos;
    switch (nSBCode)
    {
    case SB_LINEUP:
        n -= 1;
        break;
    case SB_LINEDOWN:
        n += 1;
        break;
    case SB_PAGEUP:
        n -= nPage;
        break;
    case SB_PAGEDOWN:
        n += nPage;
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        n = static_cast<int>(nPos);
        break;
    default:
        // Other codes, such as SB_ENDSCROLL, change nothing.
        return;
    }
    m_nVScrollPos = Clamp(n, 0, nMax);
    Changed();
}

LRESULT TrimPreviewWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_HSCROLL)
    {
        OnHScroll(LOWORD(wParam), HIWORD(wParam));
        return 0;
    }
    if (message == WM_VSCROLL)
    {
        OnVScroll(LOWORD(wParam), HIWORD(wParam));
        return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

TrimPreviewWnd::Layout TrimPreviewWnd::Paint()
{
    Layout layout = ComputeLayout(CurrentParams());
    // Storing the ranges here makes the scroll bars follow the client size at paint time, even
    // when it changed after the last Changed call.
    m_nVScrollMax = layout.nMaxVScroll;
    m_nHScrollMax = layout.nMaxHScroll;
    m_nLinesFit = layout.nLinesFit;
    UpdateScrollBars();
    return layout;
}

void TrimPreviewWnd::OnPaint(CDC* pDC)
{
    CFont* pOldFont = pDC->SelectObject(&m_font);
    // The width and height of "0" in the selected font become the cell size; a zero extent keeps
    // the earlier metrics.
    const CSize cell = pDC->GetTextExtent("0", 1);
    if (cell.cx > 0 && cell.cy > 0)
    {
        m_nCharWidth = cell.cx;
        m_nLineHeight = cell.cy;
    }
    const Layout layout = Paint();
    CRect rc;
    GetClientRect(&rc);
    pDC->FillSolidRect(&rc, layout.crBackground);
    // The background was filled first, so the text is drawn without a background of its own.
    pDC->SetBkMode(TRANSPARENT);
    for (const Cell& c : layout.cells)
    {
        pDC->SetTextColor(c.crText);
        pDC->TextOut(c.x, c.y, &c.ch, 1);
    }
    // Restoring the earlier font leaves the device context as it was handed in.
    pDC->SelectObject(pOldFont);
}
