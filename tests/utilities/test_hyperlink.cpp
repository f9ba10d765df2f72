// HVHyperLink: set-up on subclassing (target and text, geometry, font,
// cursor, tooltip), colours, hover and capture, the error texts, and real
// xdg-open runs in a private home whose handler records what it received.
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "UtilitiesTestSupport.h"
#include "utilities/HVHyperLink.h"

namespace {

// Statics in dialog units; 1 dlu = 7/4 px across and 2 px down here.
const char* const kLinks = R"rc(
400 DIALOG 0, 0, 200, 120
CAPTION "Links"
BEGIN
    LTEXT           "Home page",401,8,8,80,10
    RTEXT           "Right",402,8,24,80,10
    CTEXT           "Centre",403,8,40,80,10
    CONTROL         "Middle",404,"Static",SS_LEFT | SS_CENTERIMAGE,8,56,80,20
    LTEXT           "",405,8,80,80,10
    DEFPUSHBUTTON   "OK",IDOK,140,100,50,14
END
)rc";

// Exposes protected members of HVHyperLink so the tests can read the tooltip text, the link's own
// font and the hover flag.
class TestLink : public HVHyperLink {
public:
    using HVHyperLink::ReportError;
    // The link registers its tooltip for this window under tool id 1.
    CString ToolText() { return m_ToolTip.GetToolText(this, 1); }
    const CFont& LinkFont() const { return m_Font; }
    BOOL Over() const { return m_bOverControl; }
};

class LinkDialog : public CDialog {
public:
    // Resource 400 is the kLinks template above.
    LinkDialog() : CDialog(400) {}
    TestLink m_links[5];
    CString m_strPresetURL;  // for control 405
    BOOL OnInitDialog() override
    {
        // Control 405's target is set before subclassing, so set-up finds a target to show in
        // place of its empty text.
        if (!m_strPresetURL.IsEmpty())
            m_links[4].SetURL(m_strPresetURL);
        // m_links[i] takes over control 401 + i, before the base OnInitDialog runs.
        for (int i = 0; i < 5; ++i)
            m_links[i].SubclassDlgItem(401 + i, this);
        return CDialog::OnInitDialog();
    }
};

class HyperLinkTest : public HvuUiTest {
protected:
    void SetUp() override { AfxRegisterHostResources(kLinks, "host"); }
};

TEST_F(HyperLinkTest, SetUpFromTheStaticControl)
{
    LinkDialog dlg;
    dlg.m_strPresetURL = "https://example.org/";
    // The script runs when DoModal below opens the dialog.
    m_ui.ScriptDialog(400, {Dlg::Call([](CDialog& d) {
                                auto& links = static_cast<LinkDialog&>(d).m_links;
                                struct Case {
                                    int index;
                                    const char* url;
                                    const char* text;
                                    CRect rect;  // in the dialog, pixels
                                };
                                // Each static starts 8 dlu = 14 px from the left and is 80 dlu =
                                // 140 px wide. The link shrinks to its text, at 7 px a character
                                // and 16 px high, and keeps the edge its alignment names. For 401,
                                // y = 8 dlu = 16 px, so the rect spans 14..77 across and 16..32
                                // down.
                                const Case cases[] = {
                                    // text 9 chars x 7 px, 16 px high, from the left edge
                                    {0, "Home page", "Home page", CRect(14, 16, 14 + 63, 32)},
                                    // the right edge stays (14 + 140)
                                    {1, "Right", "Right", CRect(154 - 35, 48, 154, 64)},
                                    // centred: (140 - 42) / 2 off each side
                                    {2, "Centre", "Centre", CRect(14 + 49, 80, 154 - 49, 96)},
                                    // centred vertically in 40 px: 12 off top and bottom
                                    {3, "Middle", "Middle", CRect(14, 112 + 12, 14 + 42, 152 - 12)},
                                    // empty text shows the preset target
                                    {4, "https://example.org/", "https://example.org/", CRect(14, 160, 14 + 140, 176)},
                                };
                                for (const Case& c : cases) {
                                    SCOPED_TRACE(c.text);
                                    TestLink& link = links[c.index];
                                    // Without SetURL the target is the window text.
                                    EXPECT_EQ(link.GetURL(), c.url);
                                    CString text;
                                    link.GetWindowText(text);
                                    EXPECT_EQ(text, c.text);
                                    CRect r;
                                    link.GetWindowRect(&r);
                                    d.ScreenToClient(&r);
                                    EXPECT_EQ(r, c.rect);
                                    // Set-up adds SS_NOTIFY so the static reports clicks.
                                    EXPECT_TRUE(link.GetStyle() & SS_NOTIFY);
                                    EXPECT_EQ(link.ToolText(), c.url);
                                    // The link draws with its own underlined font, not the
                                    // dialog's.
                                    EXPECT_EQ(link.GetFont(), &link.LinkFont());
                                    LOGFONT lf{};
                                    link.LinkFont().GetLogFont(&lf);
                                    EXPECT_EQ(lf.lfUnderline, 1);
                                    EXPECT_STREQ(AfxCursorName(link.GetLinkCursor()), "hand");
                                }
                                // Later changes while the window exists.
                                links[0].SetURL("https://example.org/a-much-longer-target");
                                EXPECT_EQ(links[0].ToolText(), "https://example.org/a-much-longer-target");
                                links[0].SetWindowText("Home page, longer");
                                // "Home page, longer" has 17 characters, so resizing makes the
                                // link 17 * 7 = 119 px wide.
                                links[0].SetAutoSize(TRUE);
                                CRect r;
                                links[0].GetWindowRect(&r);
                                EXPECT_EQ(r.Width(), 17 * 7);
                                // Turning the underline off rebuilds the font the window uses.
                                links[0].SetUnderline(FALSE);
                                LOGFONT lf{};
                                links[0].GetFont()->GetLogFont(&lf);
                                EXPECT_EQ(lf.lfUnderline, 0);
                            }),
                            Dlg::OK()});
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(m_ui.ScriptErrors().empty());
}

// Reads the colours the link sets when its parent asks for control colours. The brush is hollow
// and the background transparent, so only the text colour changes between states.
COLORREF TextColour(CWnd* link)
{
    CDC dc;
    EXPECT_EQ(AfxGetControlColors(link, dc), GetStockObject(NULL_BRUSH));
    EXPECT_EQ(dc.GetBkMode(), TRANSPARENT);
    return dc.GetTextColor();
}

TEST_F(HyperLinkTest, ColoursHoverAndCapture)
{
    HVHyperLink fresh;
    // Defaults in COLORREF order; the hover colour starts equal to the link colour.
    EXPECT_EQ(fresh.GetLinkColour(), 0xEE0000u);
    EXPECT_EQ(fresh.GetVisitedColour(), 0x8B1A55u);
    EXPECT_EQ(fresh.GetHoverColour(), 0xEE0000u);
    EXPECT_TRUE(fresh.GetUnderline());
    EXPECT_TRUE(fresh.GetAutoSize());
    EXPECT_FALSE(fresh.GetVisited());
    // With two colours the hover colour follows the link colour; only a third argument sets it
    // apart.
    fresh.SetColours(RGB(255, 0, 0), RGB(0, 255, 0));
    EXPECT_EQ(fresh.GetHoverColour(), RGB(255, 0, 0));
    fresh.SetColours(RGB(255, 0, 0), RGB(0, 255, 0), RGB(1, 2, 3));
    EXPECT_EQ(fresh.GetHoverColour(), RGB(1, 2, 3));

    LinkDialog dlg;
    m_ui.ScriptDialog(400, {Dlg::Call([](CDialog& d) {
                                auto& link = static_cast<LinkDialog&>(d).m_links[0];
                                link.SetColours(RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255));
                                EXPECT_EQ(TextColour(&link), RGB(255, 0, 0));
                                // Once visited, the visited colour takes the place of the link
                                // colour.
                                link.SetVisited();
                                EXPECT_EQ(TextColour(&link), RGB(0, 255, 0));
                            }),
                            Dlg::Hover(401), Dlg::Call([](CDialog& d) {
                                // Hover(401) has moved the mouse onto the link. The link then
                                // holds the mouse capture so it sees the mouse leave, shows the
                                // hand cursor and draws in the hover colour.
                                auto& link = static_cast<LinkDialog&>(d).m_links[0];
                                EXPECT_TRUE(link.Over());
                                EXPECT_EQ(CWnd::GetCapture(), &link);
                                EXPECT_STREQ(AfxCursorName(GetCursor()), "hand");
                                EXPECT_EQ(TextColour(&link), RGB(0, 0, 255));
                            }),
                            Dlg::Hover(401),  // still inside: nothing changes
                            Dlg::HoverAt(300, 200), Dlg::Call([](CDialog& d) {
                                // (300, 200) is inside the dialog but outside the link. The link
                                // releases the capture and goes back to the visited colour, not
                                // the link colour, because it was marked visited above.
                                auto& link = static_cast<LinkDialog&>(d).m_links[0];
                                EXPECT_FALSE(link.Over());
                                EXPECT_EQ(CWnd::GetCapture(), nullptr);
                                EXPECT_EQ(TextColour(&link), RGB(0, 255, 0));
                            }),
                            Dlg::OK()});
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(m_ui.ScriptErrors().empty());
}

TEST_F(HyperLinkTest, ErrorTexts)
{
    // Each listed code has its own text. A code without one is reported by number, as 4 is here.
    const std::pair<int, const char*> cases[] = {
        {0, "The operating system is out\nof memory or resources."},
        {2, "The specified file was not found."},
        {26, "A sharing violation occurred. "},
        {30, "The DDE transaction could not\nbe completed because other DDE transactions\nwere being processed."},
        {31, "There is no application associated\nwith the given filename extension."},
        {4, "Unknown Error (4) occurred."},
    };
    // ReportError needs no window. Each call shows one message box: the "Unable to open
    // hyperlink:" prefix and a blank line, the exclamation icon, and the application's name as
    // caption.
    TestLink link;
    for (const auto& [code, text] : cases)
        link.ReportError(code);
    ASSERT_EQ(m_ui.MessageBoxes().size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(m_ui.MessageBoxes()[i].strText, CString("Unable to open hyperlink:\n\n") + cases[i].second);
        EXPECT_EQ(m_ui.MessageBoxes()[i].Icon(), MB_ICONEXCLAMATION);
        EXPECT_EQ(m_ui.MessageBoxes()[i].strCaption, "HvuTest");
    }
}

// A private desktop: HOME, the XDG folders, no desktop session, a browser
// variable naming nothing, and a handler that records its arguments.
class OpenerTest : public HyperLinkTest {
protected:
    void SetUp() override
    {
        HyperLinkTest::SetUp();
        // These tests run the real xdg-open, so they are skipped where it is missing.
        if (access("/usr/bin/xdg-open", X_OK) != 0)
            GTEST_SKIP() << "xdg-open (xdg-utils) is needed";
        const std::string home = m_home.Path();
        m_record = home + "/received";
        // The recorder writes its arguments one per line to a temporary file and renames it, so
        // Received never reads a half-written record. It then sleeps RECORDER_SLEEP seconds, 0
        // unless a test sets it.
        m_home.Write("recorder.sh", "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" + m_record + ".tmp\"\nmv \"" + m_record +
                                        ".tmp\" \"" + m_record + "\"\nexec sleep \"${RECORDER_SLEEP:-0}\"\n");
        // The script must be executable for the desktop entry to run it.
        std::filesystem::permissions(home + "/recorder.sh", std::filesystem::perms::owner_all);
        // The entry puts a fixed --new-window before the target, which shows that this handler
        // ran. It declares both the https scheme and text/html.
        m_home.Write("share/applications/recorder.desktop",
                     "[Desktop Entry]\nType=Application\nName=Recorder\nExec=" + home +
                         "/recorder.sh --new-window %u\nMimeType=x-scheme-handler/https;text/html;\n");
        // HOME gets the temporary folder, and both config variables get its config subfolder,
        // where Handlers writes mimeapps.list.
        for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_CONFIG_DIRS"})
            m_env.Set(name, name[0] == 'H' ? home.c_str() : (home + "/config").c_str());
        m_env.Set("XDG_DATA_HOME", (home + "/share").c_str());
        m_env.Set("XDG_DATA_DIRS", (home + "/share").c_str());
        m_env.Set("DISPLAY", ":97");
        m_env.Set("BROWSER", "tesselon-no-such-browser");
        // Clearing these means no desktop variable from the host, and no RECORDER_SLEEP from an
        // earlier test, carries over.
        for (const char* name : {"XDG_CURRENT_DESKTOP", "XDG_SESSION_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION",
                                 "GNOME_DESKTOP_SESSION_ID", "WAYLAND_DISPLAY", "RECORDER_SLEEP"})
            m_env.Set(name, nullptr);
    }
    // Rewrites the whole mimeapps.list, so no handler from a previous case remains. An empty
    // argument leaves only the section header.
    void Handlers(const char* lines) { m_home.Write("config/mimeapps.list", std::string("[Default Applications]\n") + lines); }
    std::string Received()
    {
        // When no record exists nothing is read and the result is "", which the cases use for
        // "handler not run".
        std::ifstream in(m_record);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Clicks control 401 with the target; returns the link's visited state.
    BOOL Click(const char* target)
    {
        // The previous click's record is removed first, so a click that runs no handler reads as
        // empty.
        std::filesystem::remove(m_record);
        LinkDialog dlg;
        BOOL visited = FALSE;
        // The target is set inside the running dialog. The visited state is read before OK closes
        // it.
        m_ui.ScriptDialog(400, {Dlg::Call([&](CDialog& d) { static_cast<LinkDialog&>(d).m_links[0].SetURL(target); }),
                                Dlg::Click(401),
                                Dlg::Call([&](CDialog& d) { visited = static_cast<LinkDialog&>(d).m_links[0].GetVisited(); }),
                                Dlg::OK()});
        // DoModal runs the queued script; its return value is not needed.
        dlg.DoModal();
        return visited;
    }

    TempFolder m_home;
    ScopedEnv m_env;
    std::string m_record;
};

TEST_F(OpenerTest, OpensThroughTheDesktopHandler)
{
    Handlers("x-scheme-handler/https=recorder.desktop\n");
    // The ampersand and the quotes reach the handler unchanged, as one argument.
    EXPECT_TRUE(Click("https://example.org/page?a=1&b='2'"));
    EXPECT_EQ(Received(), "--new-window\nhttps://example.org/page?a=1&b='2'\n");
    EXPECT_TRUE(m_ui.MessageBoxes().empty());
    // A successful open neither shows a message nor beeps.
    EXPECT_TRUE(m_ui.Beeps().empty());
}

TEST_F(OpenerTest, FailuresAreReportedAndTheHtmlHandlerIsTried)
{
    struct Case {
        const char* name;
        const char* handlers;
        const char* target;
        BOOL visited;
        const char* received;  // by the recorder, "" for nothing
        const char* reason;    // after the prefix, "" for no message
    };
    // For a scheme with no handler, the text/html handler is used when one is configured. "-v"
    // reaches the handler as "./-v", so it cannot be taken as an option.
    const Case cases[] = {
        {"missing file", "", "/nonexistent/tesselon/file.txt", FALSE, "",
         "The specified file was not found."},
        {"no handler for the scheme", "", "tesselon-unknown://x", FALSE, "",
         "There is no application associated\nwith the given filename extension."},
        {"html handler as the fallback", "text/html=recorder.desktop\n", "tesselon-unknown://x", TRUE,
         "--new-window\ntesselon-unknown://x\n", ""},
        {"a leading dash is no option", "text/html=recorder.desktop\n", "-v", TRUE, "--new-window\n./-v\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Records are cleared for each case so the message-box checks see only this click. Beeps
        // are compared with the count taken just before the click.
        m_ui.ClearRecords();
        Handlers(c.handlers);
        const size_t beeps = m_ui.Beeps().size();
        EXPECT_EQ(Click(c.target), c.visited);
        EXPECT_EQ(Received(), c.received);
        // A failure shows one message with its reason and beeps once; a success shows no message.
        if (*c.reason) {
            ASSERT_EQ(m_ui.MessageBoxes().size(), 1u);
            EXPECT_EQ(m_ui.MessageBoxes()[0].strText, CString("Unable to open hyperlink:\n\n") + c.reason);
            EXPECT_EQ(m_ui.Beeps().size(), beeps + 1);
        } else {
            EXPECT_TRUE(m_ui.MessageBoxes().empty());
        }
    }
}

TEST_F(OpenerTest, AHandlerStillRunningCountsAsOpened)
{
    Handlers("x-scheme-handler/https=recorder.desktop\n");
    // The handler keeps running for 20 seconds after writing its record. The click must return
    // well before that, because a handler still running counts as opened.
    m_env.Set("RECORDER_SLEEP", "20");
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(Click("https://example.org/slow"));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(15));
    // The recorder writes its record before sleeping, so the record is already complete.
    EXPECT_EQ(Received(), "--new-window\nhttps://example.org/slow\n");
}

}  // namespace
