// The trimming preview: what a paint draws, and the scrolling model.
#include "ProcessingTest.h"

#include "conversion/traces/TrimPreviewWnd.h"

namespace
{
using Preview = TrimPreviewWnd;

// Checks TrimPreviewWnd's layout function and the window built on it. ComputeLayout takes a Params
// describing the text, the half-open kept range, letters per line, cell size, client size, scroll
// positions and the colour and wrap flags. It returns a Layout of positioned, coloured cells
// together with the scroll ranges and the lines that fit. Params here fixes 7-pixel characters and
// 10-pixel lines in a client exactly one line wide, and Letters and Colours flatten the cells for
// comparison. The window tests go through messages and setters on a live child window.
const COLORREF kGrey = GetSysColor(COLOR_BTNFACE);
const COLORREF kGreen = RGB(0, 128, 0);
const COLORREF kBlue = RGB(0, 0, 192);
const COLORREF kPurple = RGB(192, 0, 192);
const COLORREF kRed = RGB(192, 0, 0);
const COLORREF kBlack = RGB(0, 0, 0);

// Fields not set here keep their initial values from Preview::Params, so tests change only scroll,
// colour or wrap as needed.
Preview::Params Params(const CString& text, int nStart, int nEnd, int nPerLine, int nRowsHigh)
{
    Preview::Params p;
    p.pText = &text;
    p.nKeptStart = nStart;
    p.nKeptEnd = nEnd;
    p.nLettersPerLine = nPerLine;
    p.nCharWidth = 7;
    p.nLineHeight = 10;
    p.client = CSize(nPerLine * 7, nRowsHigh);
    return p;
}

std::string Letters(const Preview::Layout& layout)
{
    std::string s;
    for (const auto& cell : layout.cells)
        s += cell.ch;
    return s;
}

std::vector<COLORREF> Colours(const Preview::Layout& layout)
{
    std::vector<COLORREF> colours;
    for (const auto& cell : layout.cells)
        colours.push_back(cell.crText);
    return colours;
}

TEST(PreviewLayout, LettersRowsAndColours)
{
    const CString text("AcgTNuX");
    // 4 letters per line; a client 21 pixels high shows 3 rows (the third partly).
    const Preview::Layout layout = Preview::ComputeLayout(Params(text, 1, 6, 4, 21));
    // A client 21 high shows three rows of four, so seven letters and five blanks are laid out;
    // 21/10 gives two whole lines for nLinesFit. Inside the kept range 1..6, c is blue, g black, T
    // and u red and N purple, while A, X and the blanks are grey. Cell 5 is column 1 of row 1,
    // hence x 7 and y 10.
    EXPECT_EQ(Letters(layout), "AcgTNuX     ");
    const std::vector<COLORREF> expected = {kGrey, kBlue,  kBlack, kRed,  kPurple, kRed,
                                            kGrey, kGrey,  kGrey,  kGrey, kGrey,   kGrey};
    EXPECT_EQ(Colours(layout), expected);
    EXPECT_EQ(layout.cells[5].x, 7);
    EXPECT_EQ(layout.cells[5].y, 10);
    EXPECT_EQ(layout.cells[8].y, 20);
    EXPECT_EQ(layout.nLinesFit, 2);
    EXPECT_EQ(layout.crBackground, GetSysColor(COLOR_WINDOW));
}

TEST(PreviewLayout, ScrollPositionsChooseTheFirstLetterAndShiftRows)
{
    const CString text("ACGTACGTNN");
    Preview::Params p = Params(text, 0, 10, 4, 10);
    p.nVScroll = 2;
    p.nHScroll = 3;
    const Preview::Layout layout = Preview::ComputeLayout(p);
    // Vertical scroll 2 skips two lines of four, so drawing starts at letter 8 and shows NN and
    // two blanks.
    EXPECT_EQ(Letters(layout), "NN  ");
    // Horizontal scroll 3 moves every cell three characters left: the first to -21 and the fourth
    // to 0.
    EXPECT_EQ(layout.cells[0].x, -21);
    EXPECT_EQ(layout.cells[3].x, 0);
}

TEST(PreviewLayout, WithoutColourInsideLettersKeepTheColourLastSet)
{
    const CString text("ACGTN");
    Preview::Params p = Params(text, 0, 5, 5, 10);
    p.bColour = FALSE;
    // With colour off and the range starting at 0, kept letters are black; starting the range at 2
    // sets grey first, and the kept letters carry that grey on.
    EXPECT_EQ(Colours(Preview::ComputeLayout(p)), std::vector<COLORREF>(5, kBlack));
    p.nKeptStart = 2;
    EXPECT_EQ(Colours(Preview::ComputeLayout(p)), std::vector<COLORREF>(5, kGrey));
    p.bColour = TRUE;
    // With colour on, G is black, T red and N purple.
    EXPECT_EQ(Colours(Preview::ComputeLayout(p)), (std::vector<COLORREF>{kGrey, kGrey, kBlack, kRed, kPurple}));
}

TEST(PreviewLayout, ScrollRanges)
{
    struct Case
    {
        int nLength, nPerLine, nClientHeight;
        BOOL bWrap;
        int nMaxV, nMaxH, nLettersPerLine;
    };
    // The expected ranges agree with lines minus lines that fit plus one, floored at 0: 400/50 is
    // 8 lines and 40/10 is 4 that fit, giving 5, and 80 lines give 77. They also agree with
    // letters per line minus 10, floored at 0: 50 gives 40 and 5 gives 0.
    const Case cases[] = {
        {400, 50, 40, FALSE, 5, 40, 50},  // 8 lines of text, 4 fit
        {20, 50, 40, FALSE, 0, 40, 50},   // fits: never negative
        {400, 10, 40, TRUE, 5, 0, 50},    // wrapping: width / char width letters per line
        {400, 5, 40, FALSE, 77, 0, 5},    // fewer than 10 letters per line: no horizontal range
    };
    for (const Case& c : cases)
    {
        const CString text(std::string(static_cast<size_t>(c.nLength), 'A'));
        Preview::Params p = Params(text, 0, c.nLength, c.nPerLine, c.nClientHeight);
        // A width of 350 holds 50 letters of 7 pixels, the count wrapping uses whatever nPerLine
        // says.
        p.client.cx = 350;
        p.bWrap = c.bWrap;
        const Preview::Layout layout = Preview::ComputeLayout(p);
        EXPECT_EQ(layout.nMaxVScroll, c.nMaxV) << c.nLength << "/" << c.nPerLine;
        EXPECT_EQ(layout.nMaxHScroll, c.nMaxH) << c.nLength << "/" << c.nPerLine;
        EXPECT_EQ(layout.nLettersPerLine, c.nLettersPerLine) << c.nLength << "/" << c.nPerLine;
    }
}

// The preview is child 1000 of a 400 by 300 popup and holds 400 A's. With four lines fitting, 8
// lines of text give a vertical maximum of 5 and a horizontal maximum of 40.
class PreviewWindowTest : public ProcessingTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_parent.CreateEx(0, nullptr, "parent", WS_POPUP, CRect(0, 0, 400, 300), nullptr, 0));
        ASSERT_TRUE(m_wnd.Create(&m_parent, 1000));
        // Four whole lines of the headless font.
        m_wnd.MoveWindow(0, 0, 300, 4 * CDC::kLineHeight + 3);
        m_wnd.SetText(CString(std::string(400, 'A')));
    }
    CWnd m_parent;
    Preview m_wnd;
};

TEST_F(PreviewWindowTest, CreatedAsABorderedChildWithScrollBars)
{
    EXPECT_EQ(m_wnd.GetDlgCtrlID(), 1000);
    const DWORD dwStyle = m_wnd.GetStyle();
    for (DWORD bit : {WS_CHILD, WS_VISIBLE, WS_BORDER, WS_VSCROLL, WS_HSCROLL})
        EXPECT_TRUE(dwStyle & bit) << bit;
    EXPECT_TRUE(m_wnd.GetExStyle() & WS_EX_CLIENTEDGE);
}

TEST_F(PreviewWindowTest, ScrollRequestsMoveWithinTheirRanges)
{
    using P = Preview;
    struct Step
    {
        bool bVertical;
        UINT nCode;
        UINT nPos;
        int nExpected;
    };
    // Horizontal line steps move 1 and page steps 5 within 0 to 40, and vertical line steps move 1
    // and page steps 3 within 0 to 5. Thumb codes set the given position, and ENDSCROLL leaves it
    // where it was.
    const Step steps[] = {
        {false, P::SB_LINERIGHT, 0, 1},       {false, P::SB_PAGERIGHT, 0, 6},  {false, P::SB_THUMBTRACK, 39, 39},
        {false, P::SB_PAGERIGHT, 0, 40},      {false, P::SB_LINERIGHT, 0, 40}, {false, P::SB_THUMBPOSITION, 2, 2},
        {false, P::SB_PAGELEFT, 0, 0},        {false, P::SB_LINELEFT, 0, 0},   {true, P::SB_LINEDOWN, 0, 1},
        {true, P::SB_PAGEDOWN, 0, 4},         {true, P::SB_PAGEDOWN, 0, 5},    {true, P::SB_LINEDOWN, 0, 5},
        {true, P::SB_PAGEUP, 0, 2},           {true, P::SB_PAGEUP, 0, 0},      {true, P::SB_THUMBTRACK, 3, 3},
        {true, P::SB_LINEUP, 0, 2},           {true, P::SB_ENDSCROLL, 0, 2},
    };
    EXPECT_EQ(m_wnd.GetLinesFit(), 4);
    EXPECT_EQ(m_wnd.GetVScrollMax(), 5);
    EXPECT_EQ(m_wnd.GetHScrollMax(), 40);
    for (const Step& s : steps)
    {
        // The code goes in the low word of wParam and the thumb position in the high word, as
        // scroll messages carry them.
        m_wnd.SendMessage(s.bVertical ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(s.nCode, s.nPos));
        EXPECT_EQ(s.bVertical ? m_wnd.GetVScrollPos() : m_wnd.GetHScrollPos(), s.nExpected)
            << (s.bVertical ? "V" : "H") << s.nCode;
    }
}

TEST_F(PreviewWindowTest, KeptRangeIsClampedAndWrappingRemovesHorizontalScrolling)
{
    // The ends are ordered before clamping: (500, -3) becomes 0 to 400, and (300, 20) later keeps
    // 20 to 300, where cell 19 is grey and cell 20 a green A.
    m_wnd.SetKeptRange(500, -3);
    EXPECT_EQ(m_wnd.GetKeptStart(), 0);
    EXPECT_EQ(m_wnd.GetKeptEnd(), 400);
    m_wnd.SetKeptRange(300, 20);
    const Preview::Layout layout = m_wnd.Paint();
    ASSERT_GE(layout.cells.size(), 50u);
    EXPECT_EQ(layout.cells[19].crText, kGrey);
    EXPECT_EQ(layout.cells[20].crText, kGreen);

    // After scrolling right to 30, turning wrap on removes the horizontal range and resets the
    // position to 0.
    m_wnd.OnHScroll(Preview::SB_THUMBTRACK, 30);
    m_wnd.SetWrap(TRUE);
    EXPECT_EQ(m_wnd.GetHScrollMax(), 0);
    EXPECT_EQ(m_wnd.GetHScrollPos(), 0);
}
}  // namespace
