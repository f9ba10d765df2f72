// HVHyperLink: colours, size, cursor and tooltip of a link, and opening its
// target with the desktop's opener.
#include "utilities/HVHyperLink.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

namespace {

// One tool id serves the tooltip throughout: PreSubclassWindow's AddTool and SetURL's
// UpdateTipText must name the same tool.
constexpr UINT_PTR kToolId = 1;
// Milliseconds that Spawn's intermediate process waits for the opener or browser; a program still
// running after that counts as opened.
constexpr int kOpenerWaitMs = 5000;

// Spawn's outcomes besides an exit status.
constexpr int kStillRunning = -1;
// The outcomes are negative, so none can clash with an exit status, which is 0 to 255.
constexpr int kNotInstalled = -2;
constexpr int kFailed = -3;

// kOpened is 33, the lowest value above 32, the line callers of GotoURL draw between "opened" and
// an error code. The other two are codes ReportError has texts for.
constexpr int kOpened = 33;
constexpr int SE_ERR_FNF = 2;
constexpr int SE_ERR_NOASSOC = 31;

// A program name resolved through PATH ("" when not found).
std::string FindProgram(const std::string& name)
{
    // An empty name never resolves.
    if (name.empty())
        return "";
    auto runnable = [](const std::string& p) {
        struct stat st{};
        return stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(p.c_str(), X_OK) == 0;
    };
    // A name containing a slash is taken as a path and only checked, never searched for in PATH.
    if (name.find('/') != std::string::npos)
        return runnable(name) ? name : "";
    const char* path = std::getenv("PATH");
    std::string dirs = path && *path ? path : "/usr/local/bin:/usr/bin:/bin";
    size_t start = 0;
    // Testing start <= size lets a trailing colon yield one last, empty entry.
    while (start <= dirs.size()) {
        const size_t end = dirs.find(':', start);
        std::string dir = dirs.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // An empty PATH entry means the current folder: with "/usr/bin::/bin" the middle try is
        // "./name".
        if (dir.empty())
            dir = ".";
        const std::string candidate = dir + "/" + name;
        if (runnable(candidate))
            return candidate;
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return "";
}

long long NowMs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    // CLOCK_MONOTONIC keeps the wait deadline unaffected by changes to the wall clock.
    return static_cast<long long>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// Runs args[0] (found through PATH) with the other arguments, never through
// a shell, in a session of its own with standard input, output and error on
// /dev/null. An
// intermediate process waits up to waitMs for it, so a program still running
// then goes on by itself without being left for this process to reap.
// Returns the exit status, kStillRunning, kNotInstalled or kFailed.
int Spawn(const std::vector<std::string>& args, int waitMs)
{
    if (args.empty())
        return kFailed;
    const std::string program = FindProgram(args[0]);
    if (program.empty())
        return kNotInstalled;
    // argv points into the strings of args, so args must outlive execv; the null pointer ends the
    // list.
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    int report[2];
    // The report pipe carries the outcome from the intermediate process back here; O_CLOEXEC keeps
    // both ends out of the launched program.
    if (pipe2(report, O_CLOEXEC) != 0)
        return kFailed;
    const int devnull = open("/dev/null", O_RDWR | O_CLOEXEC);
    const pid_t middle = fork();
    if (middle == 0) {
        // setsid in the intermediate process gives the program a new session, apart from the
        // host's terminal and process group.
        setsid();
        int result = kFailed;
        int execPipe[2];
        // execPipe's write end is close-on-exec: a successful execv closes it, so the read below
        // sees end of file, while a failed one writes errno first.
        if (devnull >= 0 && pipe2(execPipe, O_CLOEXEC) == 0) {
            const pid_t child = fork();
            if (child == 0) {
                // Nothing of the host's: no terminal input, and no output
                // pipes held open by a program that outlives this call.
                dup2(devnull, 0);
                dup2(devnull, 1);
                dup2(devnull, 2);
                execv(program.c_str(), argv.data());
                const int e = errno;
                (void)!write(execPipe[1], &e, sizeof e);
                _exit(127);
            }
            // The intermediate closes its own write end so that only the child holds one;
            // otherwise the read would never see end of file.
            close(execPipe[1]);
            if (child > 0) {
                int e = 0;
                ssize_t n;
                do
                    n = read(execPipe[0], &e, sizeof e);
                while (n < 0 && errno == EINTR);
                // A whole errno means execv failed. ENOENT or EACCES count as not installed and
                // anything else as failed; the dead child is reaped at once.
                if (n == static_cast<ssize_t>(sizeof e)) {
                    waitpid(child, nullptr, 0);
                    result = e == ENOENT || e == EACCES ? kNotInstalled : kFailed;
                } else {
                    // Otherwise the program started, and this loop polls every 10 ms until it
                    // exits or the deadline passes: with 5000 ms, about 500 polls. A program ended
                    // by a signal counts as failed.
                    result = kStillRunning;
                    const long long deadline = NowMs() + waitMs;
                    for (;;) {
                        int status = 0;
                        const pid_t w = waitpid(child, &status, WNOHANG);
                        if (w == child) {
                            result = WIFEXITED(status) ? WEXITSTATUS(status) : kFailed;
                            break;
                        }
                        // A failing waitpid also stops polling and leaves kStillRunning.
                        if (w < 0 || NowMs() >= deadline)
                            break;
                        const timespec pause{0, 10 * 1000 * 1000};
                        nanosleep(&pause, nullptr);
                    }
                }
            }
        }
        (void)!write(report[1], &result, sizeof result);
        // The intermediate exits at once, so the host reaps only it; a child still running is no
        // longer this process's child.
        _exit(0);
    }
    // The parent closes its write end so that the read returns end of file if the intermediate
    // dies before writing; result then stays kFailed.
    close(report[1]);
    if (devnull >= 0)
        close(devnull);
    int result = kFailed;
    // A failed fork (middle < 0) skips the read and reports kFailed.
    if (middle > 0) {
        int value = 0;
        ssize_t n;
        do
            n = read(report[0], &value, sizeof value);
        while (n < 0 && errno == EINTR);
        if (n == static_cast<ssize_t>(sizeof value))
            result = value;
        // The wait is retried on EINTR so that the intermediate is always reaped.
        while (waitpid(middle, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
    close(report[0]);
    return result;
}

// A target the opener cannot take for an option.
std::string SafeTarget(const char* url)
{
    std::string target = url ? url : "";
    // "-h" becomes "./-h", and a null url becomes the empty text.
    if (!target.empty() && target[0] == '-')
        target = "./" + target;
    return target;
}

// xdg-open's outcome as the error codes of ReportError.
int OpenerResult(int outcome)
{
    // Exit statuses without a case pass through: 4 reaches ReportError as "Unknown Error (4)
    // occurred.".
    switch (outcome) {
    case 0:
    case kStillRunning: return kOpened;
    case 2: return SE_ERR_FNF;
    case 3:
    case kNotInstalled: return SE_ERR_NOASSOC;
    case kFailed: return 0;
    default: return outcome;
    }
}

// A program's outcome as a launcher's result codes.
int LaunchResult(int outcome)
{
    // Unlike OpenerResult, a missing browser program and exit status 2 both mean file not found,
    // and 3 passes through unchanged.
    switch (outcome) {
    case 0:
    case kStillRunning: return kOpened;
    case kNotInstalled: return SE_ERR_FNF;
    case kFailed: return 0;
    default: return outcome == 2 ? SE_ERR_FNF : outcome;
    }
}

std::vector<std::string> SplitList(const char* value, const char* fallback)
{
    // A null or empty value falls back to the default list. Empty entries are dropped, so "a::b"
    // gives {"a", "b"}.
    std::string s = value && *value ? value : fallback;
    std::vector<std::string> out;
    size_t start = 0;
    while (start <= s.size()) {
        const size_t end = s.find(':', start);
        std::string one = s.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!one.empty())
            out.push_back(one);
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return out;
}

// The value of `key` in section `section` of a desktop-style key file
// (bounded: at most 1 MiB is read).
bool ReadKey(const std::string& path, const char* section, const std::string& key, std::string& value)
{
    // Returns the first matching line's value, everything after "=" kept as is; an unreadable file
    // counts as not found.
    std::ifstream in(path);
    if (!in)
        return false;
    std::string line;
    bool inSection = false;
    size_t total = 0;
    // The limit counts each line's length plus one for its newline and is checked after each read,
    // so the line that crosses 1 MiB is still examined.
    while (std::getline(in, line) && total < (1u << 20)) {
        total += line.size() + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty() && line[0] == '[') {
            // Any header switches sections, and only an exact "[section]" reopens this one, so a
            // repeated section is searched again.
            inSection = line == std::string("[") + section + "]";
            continue;
        }
        // The key must start the line with "=" right after it: "Exec=" does not match
        // "ExecStart=x", and "text/html = x" does not match either.
        if (inSection && line.compare(0, key.size() + 1, key + "=") == 0) {
            value = line.substr(key.size() + 1);
            return true;
        }
    }
    return false;
}

std::string Home()
{
    const char* home = std::getenv("HOME");
    // With HOME unset the default folders become "/.config" and "/.local/share".
    return home ? home : "";
}

// Splits a desktop entry's Exec value into words: double quotes group, and
// inside them a backslash escapes the next character.
std::vector<std::string> SplitCommand(const std::string& command)
{
    std::vector<std::string> words;
    std::string word;
    bool inWord = false, quoted = false;
    // For example, "\"/opt/my app/bin\" --new %u" gives the words "/opt/my app/bin", "--new" and
    // "%u". A backslash outside quotes is kept as it is.
    for (size_t i = 0; i < command.size(); ++i) {
        const char c = command[i];
        if (quoted) {
            // A backslash as the last character inside quotes is kept literally.
            if (c == '\\' && i + 1 < command.size())
                word += command[++i];
            else if (c == '"')
                quoted = false;
            else
                word += c;
        } else if (c == '"') {
            // A quote in mid-word continues that word, so a"b c" gives "ab c", and a lone "" gives
            // an empty word.
            quoted = inWord = true;
        } else if (c == ' ' || c == '\t') {
            if (inWord)
                words.push_back(word);
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord)
        words.push_back(word);
    return words;
}

}  // namespace

// Only colours and flags are set here; the font, cursor and tooltip wait for PreSubclassWindow,
// when a window exists.
HVHyperLink::HVHyperLink()
    : m_crLinkColour(RGB(0, 0, 238)), m_crVisitedColour(RGB(85, 26, 139)), m_crHoverColour(RGB(0, 0, 238)),
      m_bOverControl(FALSE), m_bVisited(FALSE), m_bUnderline(TRUE), m_bAdjustToFit(TRUE), m_hLinkCursor(nullptr)
{
}

// The link font and the held cursor belong to this control and are freed here.
HVHyperLink::~HVHyperLink()
{
    m_Font.DeleteObject();
    if (m_hLinkCursor)
        DestroyCursor(m_hLinkCursor);
    m_hLinkCursor = nullptr;
    if (m_ToolTip.m_hWnd)
        m_ToolTip.DestroyWindow();
}

void HVHyperLink::SetURL(CString strURL)
{
    // A URL set before subclassing is stored only; PreSubclassWindow then uses it for the tooltip.
    m_strURL = strURL;
    if (IsWindow(m_hWnd)) {
        PositionWindow();
        m_ToolTip.UpdateTipText(m_strURL, this, kToolId);
    }
}

CString HVHyperLink::GetURL() const
{
    return m_strURL;
}

void HVHyperLink::SetColours(COLORREF crLinkColour, COLORREF crVisitedColour, COLORREF crHoverColour)
{
    m_crLinkColour = crLinkColour;
    m_crVisitedColour = crVisitedColour;
    // The default 0xFFFFFFFF makes the hover colour follow the link colour.
    m_crHoverColour = crHoverColour == 0xFFFFFFFF ? crLinkColour : crHoverColour;
    if (IsWindow(m_hWnd))
        Invalidate();
}

COLORREF HVHyperLink::GetLinkColour() const
{
    return m_crLinkColour;
}

COLORREF HVHyperLink::GetVisitedColour() const
{
    return m_crVisitedColour;
}

COLORREF HVHyperLink::GetHoverColour() const
{
    return m_crHoverColour;
}

void HVHyperLink::SetVisited(BOOL bVisited)
{
    m_bVisited = bVisited;
    if (IsWindow(m_hWnd))
        Invalidate();
}

BOOL HVHyperLink::GetVisited() const
{
    return m_bVisited;
}

void HVHyperLink::SetLinkCursor(HCURSOR hCursor)
{
    // A null cursor brings back the hand, because SetDefaultCursor acts only when no cursor is
    // held.
    m_hLinkCursor = hCursor;
    if (!m_hLinkCursor)
        SetDefaultCursor();
}

HCURSOR HVHyperLink::GetLinkCursor() const
{
    return m_hLinkCursor;
}

void HVHyperLink::SetUnderline(BOOL bUnderline)
{
    // Before subclassing, only the flag is stored, and PreSubclassWindow builds the font later.
    m_bUnderline = bUnderline;
    if (IsWindow(m_hWnd))
        BuildLinkFont();
}

BOOL HVHyperLink::GetUnderline() const
{
    return m_bUnderline;
}

void HVHyperLink::SetAutoSize(BOOL bAutoSize)
{
    m_bAdjustToFit = bAutoSize;
    if (IsWindow(m_hWnd))
        PositionWindow();
}

BOOL HVHyperLink::GetAutoSize() const
{
    return m_bAdjustToFit;
}

BOOL HVHyperLink::PreTranslateMessage(MSG* pMsg)
{
    // The tooltip needs the mouse messages relayed to it before they are dispatched.
    m_ToolTip.RelayEvent(pMsg);
    return CStatic::PreTranslateMessage(pMsg);
}

void HVHyperLink::BuildLinkFont()
{
    LOGFONT lf{};
    // The system message font is used when the control has no font or its font cannot be read.
    // After the first build WM_GETFONT returns m_Font, so later rebuilds keep the face and change
    // only the underline.
    auto* current = reinterpret_cast<CFont*>(SendMessage(WM_GETFONT));
    if (!current || !current->GetLogFont(&lf)) {
        NONCLIENTMETRICS metrics{};
        metrics.cbSize = sizeof metrics;
        SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
        lf = metrics.lfMessageFont;
    }
    lf.lfUnderline = static_cast<BYTE>(m_bUnderline ? 1 : 0);
    // The previous font is deleted before the same CFont is created again, and WM_SETFONT with
    // TRUE redraws.
    m_Font.DeleteObject();
    m_Font.CreateFontIndirect(&lf);
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(&m_Font), TRUE);
}

void HVHyperLink::PreSubclassWindow()
{
    // SS_NOTIFY makes the static control send STN_CLICKED, which OnChildNotify catches.
    ModifyStyle(0, SS_NOTIFY);
    if (m_strURL.IsEmpty())
        GetWindowText(m_strURL);
    CString text;
    GetWindowText(text);
    if (text.IsEmpty())
        SetWindowText(m_strURL);
    // The order matters: the text is settled first, and the font is built before PositionWindow,
    // which measures with m_Font. The tooltip rectangle is read after the resize.
    BuildLinkFont();
    PositionWindow();
    SetDefaultCursor();
    CRect rect;
    GetClientRect(&rect);
    m_ToolTip.Create(this, 0);
    m_ToolTip.AddTool(this, m_strURL, &rect, kToolId);
    CStatic::PreSubclassWindow();
}

BOOL HVHyperLink::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // Both messages arrive reflected from the parent.
    if (message == WM_COMMAND && HIWORD(wParam) == STN_CLICKED) {
        OnClicked();
        *pResult = 0;
        return TRUE;
    }
    if (message == WM_CTLCOLOR) {
        *pResult = reinterpret_cast<LRESULT>(CtlColor(reinterpret_cast<CDC*>(wParam), static_cast<UINT>(lParam)));
        return TRUE;
    }
    return CStatic::OnChildNotify(message, wParam, lParam, pResult);
}

HBRUSH HVHyperLink::CtlColor(CDC* pDC, UINT nCtlColor)
{
    (void)nCtlColor;
    if (pDC) {
        // Hover outranks visited, and visited outranks the plain link colour.
        pDC->SetTextColor(m_bOverControl ? m_crHoverColour : m_bVisited ? m_crVisitedColour : m_crLinkColour);
        pDC->SetBkMode(TRANSPARENT);
    }
    // NULL_BRUSH together with TRANSPARENT leaves the parent's background showing.
    return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
}

void HVHyperLink::OnMouseMove(UINT nFlags, CPoint point)
{
    CStatic::OnMouseMove(nFlags, point);
    // The first move captures the mouse so that moves outside still arrive here; the move that
    // leaves the client area releases the capture and repaints.
    if (!m_bOverControl) {
        m_bOverControl = TRUE;
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        SetCapture();
    } else {
        CRect rect;
        GetClientRect(&rect);
        if (!rect.PtInRect(point)) {
            m_bOverControl = FALSE;
            ReleaseCapture();
            RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        }
    }
}

BOOL HVHyperLink::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    (void)pWnd;
    (void)nHitTest;
    (void)message;
    // With no cursor held, FALSE is returned and the cursor is not changed here.
    if (m_hLinkCursor) {
        ::SetCursor(m_hLinkCursor);
        return TRUE;
    }
    return FALSE;
}

void HVHyperLink::PositionWindow()
{
    // Nothing is resized before subclassing or while auto size is off.
    if (!IsWindow(m_hWnd) || !m_bAdjustToFit)
        return;
    CRect rect;
    GetWindowRect(&rect);
    // GetWindowRect gives screen coordinates, but SetWindowPos on a child takes the parent's
    // client coordinates.
    if (CWnd* parent = GetParent())
        parent->ScreenToClient(&rect);
    CString text;
    GetWindowText(text);
    CClientDC dc(this);
    CFont* old = dc.SelectObject(&m_Font);
    const CSize extent = dc.GetTextExtent(text);
    dc.SelectObject(old);
    const DWORD style = GetStyle();
    if (style & SS_CENTERIMAGE) {
        // For example, a height of 30 with text 16 high gives dy = 7, so the height becomes 16
        // around the same centre.
        const int dy = (rect.Height() - extent.cy) / 2;
        rect.top += dy;
        rect.bottom -= dy;
    } else {
        rect.bottom = rect.top + extent.cy;
    }
    if (style & SS_CENTER) {
        // An odd difference keeps a pixel: width 101 with text 60 wide gives dx = 20 and a width
        // of 61.
        const int dx = (rect.Width() - extent.cx) / 2;
        rect.left += dx;
        rect.right -= dx;
    } else if (style & SS_RIGHT) {
        rect.left = rect.right - extent.cx;
    } else {
        rect.right = rect.left + extent.cx;
    }
    SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(), SWP_NOZORDER);
}

void HVHyperLink::SetDefaultCursor()
{
    // An existing cursor is kept. CopyCursor gives the control its own copy, which the destructor
    // may destroy.
    if (m_hLinkCursor)
        return;
    if (HCURSOR hand = LoadCursor(nullptr, IDC_HAND))
        m_hLinkCursor = CopyCursor(hand);
}

BOOL HVHyperLink::GetBrowserCommand(CString& rCommand)
{
    // The handler of text/html: the first mimeapps.list that names one, in
    // the XDG order, then its desktop entry in the data folders.
    const std::string home = Home();
    // Unset or empty XDG variables fall back to "~/.config" and "~/.local/share" under HOME.
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    const std::string config = configHome && *configHome ? configHome : home + "/.config";
    const std::string data = dataHome && *dataHome ? dataHome : home + "/.local/share";
    // The search order is the config home, XDG_CONFIG_DIRS, the data home, then XDG_DATA_DIRS,
    // each data folder under "applications".
    std::vector<std::string> lists{config + "/mimeapps.list"};
    for (const std::string& d : SplitList(std::getenv("XDG_CONFIG_DIRS"), "/etc/xdg"))
        lists.push_back(d + "/mimeapps.list");
    std::vector<std::string> dataDirs{data};
    for (const std::string& d : SplitList(std::getenv("XDG_DATA_DIRS"), "/usr/local/share:/usr/share"))
        dataDirs.push_back(d);
    for (const std::string& d : dataDirs)
        lists.push_back(d + "/applications/mimeapps.list");
    std::string entry;
    for (const std::string& list : lists) {
        std::string value;
        if (ReadKey(list, "Default Applications", "text/html", value)) {
            // The value "a.desktop;b.desktop;" gives "a.desktop"; an empty first item moves on to
            // the next list.
            entry = value.substr(0, value.find(';'));
            if (!entry.empty())
                break;
        }
    }
    // A name containing a slash is refused, so the entry is looked up only directly inside the
    // applications folders.
    if (entry.empty() || entry.find('/') != std::string::npos)
        return FALSE;
    // The first data folder whose entry has a non-empty Exec wins.
    for (const std::string& d : dataDirs) {
        std::string exec;
        if (ReadKey(d + "/applications/" + entry, "Desktop Entry", "Exec", exec) && !exec.empty()) {
            rCommand = exec.c_str();
            return TRUE;
        }
    }
    return FALSE;
}

HINSTANCE HVHyperLink::GotoURL(const char* url, int showcmd)
{
    (void)showcmd;
    // Result codes travel as pointer-sized HINSTANCE values, which OnClicked casts back to int.
    auto asHandle = [](int code) { return reinterpret_cast<HINSTANCE>(static_cast<intptr_t>(code)); };
    const std::string target = SafeTarget(url);
    const int shell = OpenerResult(Spawn({"xdg-open", target}, kOpenerWaitMs));
    // Above 32 means xdg-open opened the target; its code is returned without trying a browser.
    if (shell > 32)
        return asHandle(shell);
    CString command;
    // Without a browser entry, the caller gets xdg-open's error code.
    if (!GetBrowserCommand(command))
        return asHandle(shell);
    // The command up to its first field code, then the target.
    std::vector<std::string> args;
    // Exec "firefox --new-window %u" gives firefox, --new-window and the target. A word such as
    // "--url=%u" also stops the list and is dropped.
    for (const std::string& word : SplitCommand(command.GetString())) {
        const size_t percent = word.find('%');
        if (percent != std::string::npos && percent + 1 < word.size() &&
            std::string("uUfF").find(word[percent + 1]) != std::string::npos)
            break;
        // A two-character word starting with '%' is skipped; a longer word with another code is
        // kept.
        if (word.size() == 2 && word[0] == '%')
            continue;  // %i, %c, %k and the like
        args.push_back(word);
    }
    // If no word survives, the entry is of no use and xdg-open's code stands.
    if (args.empty())
        return asHandle(shell);
    args.push_back(target);
    return asHandle(LaunchResult(Spawn(args, kOpenerWaitMs)));
}

void HVHyperLink::OnClicked()
{
    const int result = static_cast<int>(reinterpret_cast<intptr_t>(GotoURL(m_strURL, SW_SHOW)));
    // The visited state follows the outcome, so a failure clears an earlier visit.
    m_bVisited = result > 32;
    if (m_bVisited) {
        SetVisited(TRUE);
    } else {
        MessageBeep(MB_ICONEXCLAMATION);
        ReportError(result);
    }
}

void HVHyperLink::ReportError(int nError)
{
    CString text;
    // Codes without a text, such as 4 or 33, fall to the default and are shown with their number.
    switch (nError) {
    case 0: text = "The operating system is out\nof memory or resources."; break;
    case 2: text = "The specified file was not found."; break;
    case 3: text = "The specified path was not found."; break;
    case 5: text = "The operating system denied\naccess to the specified file."; break;
    case 8: text = "There was not enough memory to complete the operation."; break;
    case 11: text = "The .EXE file is invalid\n(non-Win32 .EXE or error in .EXE image)."; break;
    case 26: text = "A sharing violation occurred. "; break;
    case 27: text = "The filename association is\nincomplete or invalid."; break;
    case 28: text = "The DDE transaction could not\nbe completed because the request timed out."; break;
    case 29: text = "The DDE transaction failed."; break;
    case 30:
        text = "The DDE transaction could not\nbe completed because other DDE transactions\nwere being processed.";
        break;
    case 31: text = "There is no application associated\nwith the given filename extension."; break;
    case 32: text = "The specified dynamic-link library was not found."; break;
    default: text.Format("Unknown Error (%d) occurred.", nError); break;
    }
    AfxMessageBox(CString("Unable to open hyperlink:\n\n") + text, MB_ICONEXCLAMATION | MB_OK, 0);
}
