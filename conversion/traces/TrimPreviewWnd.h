#pragma once
// TrimPreviewWnd: the preview of the trace trimming dialog. It shows the
// untrimmed sequence text in rows of a fixed number of letters; letters
// outside the kept range are drawn in the button-face colour, letters inside
// it in a colour per base (A green, C blue, N purple, T/U red, others black).
//
// What is drawn comes from one pure function, ComputeLayout, that a GUI back
// end paints and tests check directly. The window keeps the model: text,
// kept range, letters per line (50), wrap flag (off), colour flag (on),
// scroll positions and the metrics of the last layout.
//
// Quirks kept on purpose:
//  - The largest vertical scroll position is length / letters per line -
//    lines that fit + 1 (never below 0), so the last row may be scrolled up
//    to the top with spaces drawn beyond the end of the text.
//  - Horizontal scrolling moves by letters: 0 to letters per line - 10 with
//    wrapping off, 0 to 0 with wrapping on; pages are 5 letters.
//  - With the colour flag off, letters inside the kept range keep the colour
//    last set (black at the start of a paint).
#include <vector>

#include "platform/afx.h"

class TrimPreviewWnd : public CWnd
{
public:
    // Scroll bar request codes (WM_HSCROLL / WM_VSCROLL low word).
    enum
    {
        SB_LINEUP = 0,
        SB_LINELEFT = 0,
        SB_LINEDOWN = 1,
        SB_LINERIGHT = 1,
        SB_PAGEUP = 2,
        SB_PAGELEFT = 2,
        SB_PAGEDOWN = 3,
        SB_PAGERIGHT = 3,
        SB_THUMBPOSITION = 4,
        SB_THUMBTRACK = 5,
        SB_TOP = 6,
        SB_BOTTOM = 7,
        SB_ENDSCROLL = 8,
    };
    enum { kDefaultLettersPerLine = 50, kHScrollMargin = 10, kHPage = 5 };

    // One letter as painted: top-left corner in client pixels, letter, colour.
    struct Cell
    {
        int x;
        int y;
        char ch;
        COLORREF crText;
    };
    struct Layout
    {
        int nLettersPerLine = 0;
        int nLinesFit = 0;
        int nMaxVScroll = 0;
        int nMaxHScroll = 0;
        COLORREF crBackground = 0;
        std::vector<Cell> cells;  // row by row, left to right
    };
    struct Params
    {
        const CString* pText = nullptr;
        int nKeptStart = 0;
        int nKeptEnd = 0;
        int nLettersPerLine = kDefaultLettersPerLine;
        BOOL bWrap = FALSE;
        BOOL bColour = TRUE;
        int nVScroll = 0;
        int nHScroll = 0;
        CSize client;
        int nCharWidth = 1;
        int nLineHeight = 1;
    };

    // What a paint draws for these inputs.
    static Layout ComputeLayout(const Params& params);
    // Colour of a letter inside the kept range with the colour flag on.
    static COLORREF LetterColour(char ch);
    // Letters per line, lines that fit and the largest scroll positions.
    static int LettersPerLine(const Params& params);
    static int LinesFit(const Params& params);
    static int MaxVScroll(const Params& params);
    static int MaxHScroll(const Params& params);

    TrimPreviewWnd();

    // A visible bordered child with both scroll bars and a sunken edge, at an
    // empty rectangle.
    BOOL Create(CWnd* pParent, UINT nID);

    void SetText(const CString& strText);
    void SetKeptRange(int nEnd, int nStart);
    void SetLettersPerLine(int nLetters);
    void SetWrap(BOOL bWrap);
    void SetColour(BOOL bColour);
    // Character cell of the display font (a GUI back end measures its own).
    void SetFontMetrics(int nCharWidth, int nLineHeight);

    // Scroll requests, as WM_HSCROLL / WM_VSCROLL deliver them.
    void OnHScroll(UINT nSBCode, UINT nPos);
    void OnVScroll(UINT nSBCode, UINT nPos);
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // Draws the layout of Paint with the fixed-pitch font, measuring the
    // character cell on the DC first.
    void OnPaint(CDC* pDC) override;

    // The layout for the window's current state and size; remembers the
    // metrics as those of the last paint.
    Layout Paint();

    const CString& GetText() const { return m_strText; }
    int GetKeptStart() const { return m_nKeptStart; }
    int GetKeptEnd() const { return m_nKeptEnd; }
    int GetLettersPerLine() const { return m_nLettersPerLine; }
    BOOL GetWrap() const { return m_bWrap; }
    int GetVScrollPos() const { return m_nVScrollPos; }
    int GetHScrollPos() const { return m_nHScrollPos; }
    int GetVScrollMax() const { return MaxVScroll(CurrentParams()); }
    int GetHScrollMax() const { return MaxHScroll(CurrentParams()); }
    int GetLinesFit() const { return LinesFit(CurrentParams()); }

private:
    Params CurrentParams() const;
    void Changed();
    // The scroll bars show the ranges and positions of the last layout.
    void UpdateScrollBars();

    CString m_strText;
    int m_nKeptStart;
    int m_nKeptEnd;
    int m_nLettersPerLine;
    BOOL m_bWrap;
    BOOL m_bColour;
    int m_nCharWidth;
    int m_nLineHeight;
    int m_nVScrollPos;
    int m_nHScrollPos;
    int m_nVScrollMax;   // as of the last paint
    int m_nHScrollMax;
    int m_nLinesFit;
    CFont m_font;  // the system fixed-pitch font
};
