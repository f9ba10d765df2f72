/*
 * Draws progress windows as one terminal line redrawn in place, and prints message boxes as
 * escaped "caption: text" lines, all through the writer given to the constructor. WindowChanged
 * goes from any changed window up to its top-level window and checks that it is a progress window.
 * It then renders the line and writes it, skipping lines identical to the one shown and redrawing
 * an unchanged percentage at most every 100 ms. m_strLine holds what the terminal shows. EraseLine
 * clears it, and both WindowDestroyed and every message box call it first, so other output never
 * lands inside the bar.
 */
#include "cli/CliBackend.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace
{

constexpr int kIdCancel = 10;
constexpr int kIdText = 11;
constexpr int kIdBar = 12;

// Climbs parents to the root, so a change to any child control redraws the line of its whole
// window.
const CWnd* TopLevel(const CWnd& wnd)
{
    const CWnd* p = &wnd;
    while (p->GetParent() != nullptr)
        p = p->GetParent();
    return p;
}

// Null unless the text and Cancel children exist with those types; even then the bar's own cast
// may still give null.
const CProgressCtrl* ProgressBarOf(const CWnd& top)
{
    if (dynamic_cast<const CStatic*>(top.GetDlgItem(kIdText)) == nullptr ||
        dynamic_cast<const CButton*>(top.GetDlgItem(kIdCancel)) == nullptr)
        return nullptr;
    return dynamic_cast<const CProgressCtrl*>(top.GetDlgItem(kIdBar));
}

std::string FirstLine(const CString& text)
{
    std::string s(static_cast<const char*>(text), static_cast<size_t>(text.GetLength()));
    const size_t eol = s.find_first_of("\r\n");
    if (eol != std::string::npos)
        s.resize(eol);
    // Control bytes would move the cursor.
    for (char& c : s)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            c = ' ';
    return s;
}

}  // namespace

CliBackend::CliBackend(std::function<void(const std::string&)> write, bool bDrawProgress, int nColumns)
    : m_write(std::move(write)), m_bDrawProgress(bDrawProgress), m_nColumns(std::max(nColumns, 20))
{
    // The hook captures this, so each message box is printed by this object's PrintMessageBox.
    SetMessageBoxHook([this](const MessageBoxRecord& box) { PrintMessageBox(box); });
}

std::string CliBackend::RenderProgressLine(const CWnd& wnd, int nColumns, int* pnPercent)
{
    const CWnd* top = TopLevel(wnd);
    if (top->GetSafeHwnd() == nullptr || !top->IsWindowVisible())
        return {};
    const CProgressCtrl* bar = ProgressBarOf(*top);
    if (bar == nullptr)
        return {};

    int nLower = 0, nUpper = 0;
    bar->GetRange(nLower, nUpper);
    long long nPercent = 0;
    // Example: range 0..200, position 50 gives 50*100/200 = 25; an empty or inverted range stays
    // 0, and the clamp pulls positions outside the range into 0..100.
    if (nUpper > nLower)
        nPercent = (static_cast<long long>(bar->GetPos()) - nLower) * 100 / (static_cast<long long>(nUpper) - nLower);
    nPercent = std::clamp(nPercent, 0LL, 100LL);
    if (pnPercent != nullptr)
        *pnPercent = static_cast<int>(nPercent);

    CString strCaption;
    top->GetWindowText(strCaption);
    CString strText;
    top->GetDlgItem(kIdText)->GetWindowText(strText);
    std::string label = FirstLine(strText);
    if (label.empty())
        label = FirstLine(strCaption);

    char percent[8];
    std::snprintf(percent, sizeof percent, "%4lld%%", nPercent);
    // label, a blank, "[" bar "]", the percentage
    const int nBarWidth = std::clamp(nColumns / 3, 10, 40);
    // Example at 80 columns: bar 26, percent text 5 ("  42%"), label 80-1-26-3-5 = 45; the line
    // totals 79, one column short of the width. The constructor's minimum of 20 leaves a label of
    // 1.
    const int nLabelWidth = nColumns - 1 - nBarWidth - 3 - static_cast<int>(std::strlen(percent));
    if (nLabelWidth < 1)
        label.clear();
    else if (static_cast<int>(label.size()) > nLabelWidth)
        label.resize(static_cast<size_t>(nLabelWidth));
    // Example: 42 * 26 / 100 gives 10 '#' and 16 '-'.
    const int nFilled = static_cast<int>(nPercent * nBarWidth / 100);
    std::string line = label;
    line += " [";
    line.append(static_cast<size_t>(nFilled), '#');
    line.append(static_cast<size_t>(nBarWidth - nFilled), '-');
    line += ']';
    line += percent;
    return line;
}

void CliBackend::WindowChanged(CWnd& wnd)
{
    HeadlessBackend::WindowChanged(wnd);
    if (!m_bDrawProgress)
        return;
    const CWnd* top = TopLevel(wnd);
    if (ProgressBarOf(*top) == nullptr)
        return;
    int nPercent = -1;
    const std::string line = RenderProgressLine(*top, m_nColumns, &nPercent);
    if (line == m_strLine)
        return;
    if (line.empty())
    {
        EraseLine();
        return;
    }
    // Texts that change with every record would flood the terminal.
    const auto now = std::chrono::steady_clock::now();
    // A new percentage is always drawn; only text changes at the same percentage are throttled.
    if (nPercent == m_nPercent && !m_strLine.empty() && now - m_lastDraw < std::chrono::milliseconds(100))
        return;
    // "\r" returns to column one and "\x1b[K" erases whatever a longer earlier line left behind.
    m_write("\r" + line + "\x1b[K");
    m_strLine = line;
    m_nPercent = nPercent;
    m_lastDraw = now;
}

void CliBackend::WindowDestroyed(CWnd& wnd)
{
    if (m_bDrawProgress && !m_strLine.empty() && ProgressBarOf(*TopLevel(wnd)) != nullptr)
        EraseLine();
    HeadlessBackend::WindowDestroyed(wnd);
}

void CliBackend::EraseLine()
{
    if (m_strLine.empty())
        return;
    m_write("\r\x1b[K");
    m_strLine.clear();
    m_nPercent = -1;
}

std::string CliBackend::EscapeControls(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (const unsigned char c : text)
    {
        // Keeps line feed and tab; the escape byte 0x1B, for example, becomes the four characters
        // \x1B.
        if ((c < 0x20 && c != '\n' && c != '\t') || c == 0x7f)
        {
            char esc[8];
            std::snprintf(esc, sizeof esc, "\\x%02X", static_cast<unsigned>(c));
            out += esc;
        }
        else
        {
            out += static_cast<char>(c);
        }
    }
    return out;
}

void CliBackend::PrintMessageBox(const MessageBoxRecord& box)
{
    EraseLine();
    std::string text(static_cast<const char*>(box.strText), static_cast<size_t>(box.strText.GetLength()));
    // Trailing line ends are stripped so that exactly one "\n" ends each printed message.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    // Messages quote names and lines from files: their control bytes must
    // not reach the terminal.
    m_write(EscapeControls(std::string(static_cast<const char*>(box.strCaption),
                                       static_cast<size_t>(box.strCaption.GetLength())) +
                           ": " + text) +
            "\n");
}
