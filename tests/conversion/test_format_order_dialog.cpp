// The "Set format order" dialog, driven as a user would.
#include "ConversionTest.h"

#include <string>
#include <vector>

#include "conversion/FormatOrderDialog.h"
#include "conversion/Seqio.h"

namespace
{
// Each test gets its own application object for the profile and its own CSeqio that runs the
// dialog.
class FormatOrderDialogTest : public ConversionTest
{
protected:
    // The list box's item texts and data, and the two buttons' states.
    struct View
    {
        std::vector<std::string> names;
        std::vector<int> formats;
        int nSel = -1;
        bool bUp = false, bDown = false;
        std::string prompt;
    };
    // dlg must be a FormatOrderDialog, since the cast is unchecked. The list box's item data hold
    // the catalogue indices, and the texts hold the format names.
    static View Look(CDialog& dlg)
    {
        View v;
        FormatOrderDialog& d = static_cast<FormatOrderDialog&>(dlg);
        for (int i = 0; i < d.m_lstFormats.GetCount(); ++i)
        {
            CString str;
            d.m_lstFormats.GetText(i, str);
            v.names.emplace_back(str);
            v.formats.push_back(static_cast<int>(d.m_lstFormats.GetItemData(i)));
        }
        v.nSel = d.m_lstFormats.GetCurSel();
        v.bUp = d.GetDlgItem(FormatOrderDialog::IDC_MOVE_UP)->IsWindowEnabled() != 0;
        v.bDown = d.GetDlgItem(FormatOrderDialog::IDC_MOVE_DOWN)->IsWindowEnabled() != 0;
        CString strPrompt;
        d.GetDlgItem(FormatOrderDialog::IDC_PROMPT)->GetWindowText(strPrompt);
        v.prompt = static_cast<const char*>(strPrompt);
        return v;
    }
    // The lambda captures v by reference, so the View must outlive the scripted run. The tests
    // declare it before ScriptDialog and read it after Edit returns.
    Dlg::Step Snap(View& v)
    {
        return Dlg::Call([&v](CDialog& dlg) { v = Look(dlg); });
    }
    // Every call uses the same prompt and the profile key "Lists"/"Export", so a later call sees
    // what an earlier OK stored.
    int Edit(unsigned nMask = 0x800)
    {
        return m_seqio.DoEditFormatList(nMask, "Order of the export formats:", "Lists", "Export");
    }

    CWinApp m_app{"FormatOrderDialogTest"};
    CSeqio m_seqio;
};
} // namespace

// Trace: selection 0 moved down swaps 2 and 5. Selecting row 8 (24) and moving it up twice carries
// it to row 6, ahead of 17 and 18, and the selection follows it.
TEST_F(FormatOrderDialogTest, MovesAndOkWritesTheList)
{
    View start, afterDown, afterTwoUp, atEnd;
    m_ui.ScriptDialog(FormatOrderDialog::IDD,
                      {Snap(start), Dlg::Click(FormatOrderDialog::IDC_MOVE_DOWN), Snap(afterDown),
                       Dlg::Select(FormatOrderDialog::IDC_FORMATS, 8), Snap(atEnd),
                       Dlg::Click(FormatOrderDialog::IDC_MOVE_UP), Dlg::Click(FormatOrderDialog::IDC_MOVE_UP),
                       Snap(afterTwoUp), Dlg::OK()});
    EXPECT_EQ(Edit(), IDOK);
    // Exactly one dialog must have been shown, and it must be this one.
    EXPECT_EQ(m_ui.DialogsShown(), std::vector<UINT>{FormatOrderDialog::IDD});
    EXPECT_TRUE(m_ui.ScriptErrors().empty());

    EXPECT_EQ(start.prompt, "Order of the export formats:");
    EXPECT_EQ(start.names, (std::vector<std::string>{"Clustal", "DCSE", "FASTA", "FASTA (Strict)", "MSF", "Macaw",
                                                     "Nexus/PAUP", "PHYLIP Interleaved", "TreeCon"}));
    EXPECT_EQ(start.formats, (std::vector<int>{2, 5, 3, 27, 16, 15, 17, 18, 24}));
    EXPECT_EQ(start.nSel, 0);
    EXPECT_FALSE(start.bUp);
    EXPECT_TRUE(start.bDown);

    EXPECT_EQ(afterDown.formats, (std::vector<int>{5, 2, 3, 27, 16, 15, 17, 18, 24}));
    EXPECT_EQ(afterDown.names[1], "Clustal");
    EXPECT_EQ(afterDown.nSel, 1);
    EXPECT_TRUE(afterDown.bUp);
    EXPECT_TRUE(afterDown.bDown);

    EXPECT_EQ(atEnd.nSel, 8);
    EXPECT_TRUE(atEnd.bUp);
    EXPECT_FALSE(atEnd.bDown);

    EXPECT_EQ(afterTwoUp.formats, (std::vector<int>{5, 2, 3, 27, 16, 15, 24, 17, 18}));
    EXPECT_EQ(afterTwoUp.nSel, 6);
    EXPECT_TRUE(afterTwoUp.bDown);

    // OK stores the list's order as catalogue indices separated by single spaces.
    EXPECT_STREQ(m_app.GetProfileString("Lists", "Export"), "5 2 3 27 16 15 24 17 18");

    // The stored order comes back the next time, in the dialog and for the host.
    View again;
    // Cancel still shows the stored order when the dialog opens. Only its closing writes nothing.
    m_ui.ScriptDialog(FormatOrderDialog::IDD, {Snap(again), Dlg::Cancel()});
    EXPECT_EQ(Edit(), IDCANCEL);
    EXPECT_EQ(again.formats, (std::vector<int>{5, 2, 3, 27, 16, 15, 24, 17, 18}));
    CPtrArray arr;
    EXPECT_EQ(m_seqio.LoadFormatListOrder(arr, "Lists", "Export", 0x800), 1);
    ASSERT_EQ(arr.GetSize(), 9);
    EXPECT_EQ(*static_cast<int*>(arr[6]), 24);
    // The caller owns the loaded ints and must delete them.
    for (int i = 0; i < static_cast<int>(arr.GetSize()); ++i)
        delete static_cast<int*>(arr[i]);
}

// The commands are sent directly. The move handlers themselves must leave the list and selection
// unchanged at the top and bottom.
TEST_F(FormatOrderDialogTest, CancelWritesNothingAndEndsStay)
{
    // Moves past either end change nothing; Cancel leaves the profile alone.
    View top, bottom;
    m_ui.ScriptDialog(FormatOrderDialog::IDD,
                      {Dlg::Command(FormatOrderDialog::IDC_MOVE_UP), Snap(top),
                       Dlg::Select(FormatOrderDialog::IDC_FORMATS, 1), Dlg::Command(FormatOrderDialog::IDC_MOVE_DOWN), Snap(bottom), Dlg::Cancel()});
    EXPECT_EQ(Edit(FORMAT_READ | FORMAT_TRACEDATA), IDCANCEL);
    EXPECT_EQ(top.formats, (std::vector<int>{0, 21}));
    EXPECT_EQ(top.nSel, 0);
    EXPECT_EQ(bottom.formats, (std::vector<int>{0, 21}));
    EXPECT_EQ(bottom.nSel, 1);
    EXPECT_TRUE(bottom.bUp);
    EXPECT_FALSE(bottom.bDown);
    EXPECT_STREQ(m_app.GetProfileString("Lists", "Export", "<none>"), "<none>");

    // A single format: OK stores it as one number.
    m_ui.ScriptDialog(FormatOrderDialog::IDD, {Dlg::OK()});
    EXPECT_EQ(Edit(FORMAT_AMINOONLY), IDOK);
    // With one row the stored value is a single number. LoadFormatListOrder reads that back as its
    // default, since a lone number yields no piece.
    EXPECT_STREQ(m_app.GetProfileString("Lists", "Export"), "23");
}

TEST_F(FormatOrderDialogTest, HelpOnAControl)
{
    m_ui.ScriptDialog(FormatOrderDialog::IDD, {Dlg::Help(FormatOrderDialog::IDC_FORMATS), Dlg::Cancel()});
    EXPECT_EQ(Edit(), IDCANCEL);
    ASSERT_EQ(m_ui.HelpRequests().size(), 1u);
    // The popup must carry this fixed context value and be requested as a context popup.
    EXPECT_EQ(m_ui.HelpRequests()[0].dwData, static_cast<DWORD_PTR>(0x938E0000u + 5013u));
    EXPECT_EQ(m_ui.HelpRequests()[0].nCmd, static_cast<UINT>(HELP_CONTEXTPOPUP));
}
