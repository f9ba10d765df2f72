// Message boxes: captions, default icons, answers and recording.
#include "PlatformTestSupport.h"

namespace {

// The tests below use the recording backend m_ui that comes from UiTest.
class MessageBoxTest : public UiTest {};

// AfxMessageBox captions each box with the application name and adds an exclamation icon when no
// icon bits are set, except for MB_RETRYCANCEL, which gets none; an icon given explicitly is kept.
TEST_F(MessageBoxTest, AfxMessageBoxUsesAppNameAndDefaultIcons)
{
    CWinApp app("Sequence Editor");
    struct Case {
        UINT type;
        UINT icon;
    };
    const Case cases[] = {
        {MB_OK, MB_ICONEXCLAMATION},       {MB_OKCANCEL, MB_ICONEXCLAMATION},
        {MB_YESNO, MB_ICONEXCLAMATION},    {MB_YESNOCANCEL, MB_ICONEXCLAMATION},
        {MB_RETRYCANCEL, 0},               {MB_OK | MB_ICONINFORMATION, MB_ICONINFORMATION},
        {MB_OK | MB_ICONSTOP, MB_ICONSTOP},
    };
    for (const Case& c : cases)
        AfxMessageBox("text", c.type);
    // There is one record per call, in call order, so records and cases line up by index.
    ASSERT_EQ(m_ui.MessageBoxes().size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(m_ui.MessageBoxes()[i].strCaption, "Sequence Editor");
        EXPECT_EQ(m_ui.MessageBoxes()[i].Icon(), cases[i].icon) << "type " << cases[i].type;
    }
}

// CWnd::MessageBox keeps the caption it is given, falls back to the app name for a null caption,
// and adds no icon of its own.
TEST_F(MessageBoxTest, WindowMessageBoxKeepsCaptionAndAddsNoIcon)
{
    CWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, "AfxWnd", "w", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    wnd.MessageBox("File not found", "Tesselon.dll Error", MB_OK | MB_ICONSTOP);
    wnd.MessageBox("plain", nullptr, MB_OK);
    ASSERT_EQ(m_ui.MessageBoxes().size(), 2u);
    EXPECT_EQ(m_ui.MessageBoxes()[0].strCaption, "Tesselon.dll Error");
    EXPECT_EQ(m_ui.MessageBoxes()[0].Icon(), UINT(MB_ICONSTOP));
    EXPECT_EQ(m_ui.MessageBoxes()[1].strCaption, AfxGetAppName());
    EXPECT_EQ(m_ui.MessageBoxes()[1].Icon(), 0u);
}

TEST_F(MessageBoxTest, StringResourceTextAndHelpId)
{
    // Registers a string table holding only id 117, so id 118 is missing.
    AfxRegisterResources("STRINGTABLE BEGIN 117 \"Index out of range\" END", "lib");
    AfxMessageBox(117, MB_OK | MB_ICONSTOP);
    AfxMessageBox(118);
    ASSERT_EQ(m_ui.MessageBoxes().size(), 2u);
    EXPECT_EQ(m_ui.MessageBoxes()[0].strText, "Index out of range");
    // A box raised from a string id records that id as its help id.
    EXPECT_EQ(m_ui.MessageBoxes()[0].nIDHelp, 117u);
    // A missing string id shows a placeholder text instead of failing.
    EXPECT_EQ(m_ui.MessageBoxes()[1].strText, "String resource 118 is missing.");
}

TEST_F(MessageBoxTest, AnswersComeFromTheQueueThenFromTheDefaultButton)
{
    // Scripted answers are used in order; an answer the box cannot give is still taken from the
    // queue, logged as a script error and replaced by the default button.
    m_ui.ScriptMessageBoxes({IDNO, IDCANCEL, IDRETRY});
    EXPECT_EQ(AfxMessageBox("a", MB_YESNO), IDNO);
    EXPECT_EQ(AfxMessageBox("b", MB_YESNOCANCEL), IDCANCEL);
    EXPECT_EQ(AfxMessageBox("c", MB_OK), IDOK) << "an answer the box cannot give is refused";
    ASSERT_EQ(m_ui.ScriptErrors().size(), 1u);
    EXPECT_EQ(m_ui.PendingMessageBoxAnswers(), 0u);
    // With the queue empty, the default button answers: the first button unless MB_DEFBUTTON2
    // picks the second. MB_DEFBUTTON3 on a two-button box still yields the first, IDRETRY.
    EXPECT_EQ(AfxMessageBox("d", MB_YESNO), IDYES);
    EXPECT_EQ(AfxMessageBox("e", MB_YESNO | MB_DEFBUTTON2), IDNO);
    EXPECT_EQ(AfxMessageBox("f", MB_RETRYCANCEL | MB_DEFBUTTON3), IDRETRY);
    // Each record keeps the answer that was returned for that box.
    EXPECT_EQ(m_ui.MessageBoxes()[0].nAnswer, IDNO);
}

TEST_F(MessageBoxTest, HookSeesEveryBox)
{
    std::vector<CString> lines;
    // The hook runs for every box, whichever call raised it.
    m_ui.SetMessageBoxHook([&](const HeadlessBackend::MessageBoxRecord& r) {
        lines.push_back(r.strCaption + ": " + r.strText);
    });
    ::MessageBox(nullptr, "disk full", nullptr, MB_OK);
    AfxMessageBox("done", MB_OK);
    ASSERT_EQ(lines.size(), 2u);
    // ::MessageBox with a null caption uses "Error", not the application name.
    EXPECT_EQ(lines[0], "Error: disk full");
    EXPECT_EQ(lines[1], CString(AfxGetAppName()) + ": done");
}

}  // namespace
