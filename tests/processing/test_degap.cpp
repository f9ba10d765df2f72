// Degapping and export preparation, driven through the scripted dialogs.
#include "ProcessingTest.h"

#include "conversion/processing/DegapDialog.h"
#include "conversion/traces/TraceProcessingDialog.h"

namespace
{
using Degap = DegapDialog;
using Trim = TraceProcessingDialog;

// Drives the handler's export preparation against a headless UI backend whose scripted dialogs act
// as the user. Each test checks the record texts, which dialogs and message boxes appeared, the
// help requests and the profile entries written. PrepareForExport's second argument decides
// whether the degap stage runs: 1 runs it, and 0 skips it as alignment writers do. Trace records
// are trimmed afterwards with one trimming dialog each, in record order. Each ScriptDialog call
// supplies the script for one showing of that dialog.
class DegapTest : public ProcessingTest
{
};

TEST_F(DegapTest, RemovesEveryDegapCharacterAndNothingElse)
{
    struct Case
    {
        const char* in;
        const char* out;
    };
    // Every character of the second input except X counts as a gap, while space, comma, digits and
    // lower case survive, and the empty text stays empty.
    const Case cases[] = {
        {"AC-GT..A*", "ACGTA"},
        {"_.-*?<>{}[]()!@#$%^&=+;:'/|`~\"\\X", "X"},
        {"AC GT,12", "AC GT,12"},  // space, comma and digits are not gaps
        {"acgt", "acgt"},
        {"", ""},
    };
    RecordList recs;
    for (const Case& c : cases)
        recs.Add(c.in);
    // No script is queued, yet the dialog is shown once and the gaps go, so the dialog's initial
    // choice removes gaps; 1 means the export may go on.
    EXPECT_EQ(m_handler.PrepareForExport(&recs.arr, 1), 1);
    for (int i = 0; i < recs.arr.GetSize(); ++i)
        EXPECT_EQ(recs.Text(i), cases[i].out) << cases[i].in;
    EXPECT_EQ(m_ui.DialogsShown(), std::vector<UINT>{Degap::IDD});
    // The progress window is hidden after degapping, unlike in the keep-gaps case, where it stays
    // visible.
    EXPECT_FALSE(m_handler.m_wndProgress.IsWindowVisible());
    // m_nLength is the writer's business.
    EXPECT_EQ(static_cast<CSequence*>(recs.arr[0])->m_nLength, 9);
}

TEST_F(DegapTest, NoDegapCharacterMeansNoDialogWhateverTheSettings)
{
    // Texts without any degap character skip the dialog whatever DegapOpt says, and an empty
    // record list succeeds as well.
    for (int nOpt : {0, 1})
    {
        WriteInt("Degap", "DegapOpt", nOpt);
        RecordList recs{"AC GT", "acgtn"};
        EXPECT_EQ(m_handler.DegapSequences(&recs.arr), 1);
        EXPECT_EQ(recs.Texts(), (std::vector<std::string>{"AC GT", "acgtn"}));
    }
    RecordList none;
    EXPECT_EQ(m_handler.DegapSequences(&none.arr), 1);
    EXPECT_TRUE(m_ui.DialogsShown().empty());
    EXPECT_TRUE(m_ui.MessageBoxes().empty());
}

TEST_F(DegapTest, LeaveTheGapsAloneKeepsTextsAndProgressWindow)
{
    // Keep-gaps plus OK stores DegapOpt=1 with the dialog still enabled.
    m_ui.ScriptDialog(Degap::IDD, {Dlg::Click(Degap::IDC_KEEP_GAPS), Dlg::OK()});
    RecordList recs{"AC-GT", "A.C"};
    EXPECT_EQ(m_handler.PrepareForExport(&recs.arr, 1), 1);
    EXPECT_EQ(recs.Texts(), (std::vector<std::string>{"AC-GT", "A.C"}));
    EXPECT_TRUE(m_handler.m_wndProgress.IsWindowVisible());
    EXPECT_EQ(ProfileInt("Degap", "DegapOpt"), 1);
    EXPECT_EQ(ProfileInt("Degap", "ShowDegapDlg"), 1);
    EXPECT_TRUE(m_ui.MessageBoxes().empty());
}

TEST_F(DegapTest, CancelStopsTheExportAndWritesNothing)
{
    // Cancel returns 0 and writes neither entry, even after keep-gaps was clicked, so settings are
    // stored only on OK.
    m_ui.ScriptDialog(Degap::IDD, {Dlg::Click(Degap::IDC_KEEP_GAPS), Dlg::Cancel()});
    RecordList recs{"AC-GT"};
    EXPECT_EQ(m_handler.PrepareForExport(&recs.arr, 1), 0);
    EXPECT_EQ(recs.Text(0), "AC-GT");
    EXPECT_FALSE(HasEntry("Degap", "DegapOpt"));
    EXPECT_FALSE(HasEntry("Degap", "ShowDegapDlg"));
}

TEST_F(DegapTest, SwitchingTheDialogOffShowsMessageOnceThenStaysHidden)
{
    // Unchecking the show box and pressing OK degaps with the initial choice, stores
    // ShowDegapDlg=0 and shows one information box.
    m_ui.ScriptDialog(Degap::IDD, {Dlg::Check(Degap::IDC_SHOW, false), Dlg::OK()});
    RecordList first{"A-C"};
    EXPECT_EQ(m_handler.PrepareForExport(&first.arr, 1), 1);
    EXPECT_EQ(first.Text(0), "AC");
    EXPECT_EQ(ProfileInt("Degap", "ShowDegapDlg"), 0);
    ASSERT_EQ(m_ui.MessageBoxes().size(), 1u);
    const auto& box = m_ui.MessageBoxes()[0];
    EXPECT_EQ(box.strText.str(),
              "You have disabled the \"Degap sequences\" dialog box.  Tesselon will use the values you have entered "
              "as the default.  To re-enable this dialog box, check \"Degap sequences\" in the \"dialogs\" tab of "
              "the \"options\" dialog box.");
    EXPECT_EQ(box.Icon(), static_cast<UINT>(MB_ICONINFORMATION));
    EXPECT_EQ(box.strCaption.str(), "Tesselon");

    // Next export: stored choice applies, nothing shown, nothing written.
    WriteInt("Degap", "DegapOpt", 1);
    // DegapOpt=1 was written directly, so G-T keeps its gap and the counts below are still those
    // of the first export.
    RecordList second{"G-T"};
    EXPECT_EQ(m_handler.PrepareForExport(&second.arr, 1), 1);
    EXPECT_EQ(second.Text(0), "G-T");
    EXPECT_EQ(m_ui.DialogsShown().size(), 1u);
    EXPECT_EQ(m_ui.MessageBoxes().size(), 1u);
}

TEST_F(DegapTest, HelpOnAControlAsksForItsPopup)
{
    m_ui.ScriptDialog(Degap::IDD, {Dlg::Help(Degap::IDC_KEEP_GAPS), Dlg::OK()});
    RecordList recs{"A-C"};
    m_handler.PrepareForExport(&recs.arr, 1);
    ASSERT_EQ(m_ui.HelpRequests().size(), 1u);
    // The help data is a fixed base plus the control ID, and the trimming dialog uses a different
    // base.
    EXPECT_EQ(m_ui.HelpRequests()[0].dwData, 0x938F0000u + Degap::IDC_KEEP_GAPS);
    EXPECT_EQ(m_ui.HelpRequests()[0].nCmd, static_cast<UINT>(HELP_CONTEXTPOPUP));
}

TEST_F(DegapTest, AlignmentWritersSkipTheDegapStage)
{
    RecordList recs{"AC-GT", "A.C"};
    // With 0 the degap stage is skipped entirely: no dialog, and the gaps remain.
    EXPECT_EQ(m_handler.PrepareForExport(&recs.arr, 0), 1);
    EXPECT_EQ(recs.Texts(), (std::vector<std::string>{"AC-GT", "A.C"}));
    EXPECT_TRUE(m_ui.DialogsShown().empty());
}

TEST_F(DegapTest, EveryTraceRecordGetsItsOwnTrimmingDialog)
{
    // With a 5' cut of 10, each 100-base trace keeps 90. The middle record is no trace, so it gets
    // no trimming dialog, but it is still degapped.
    const std::string trace(100, 'A');
    RecordList recs;
    recs.Add(trace, SEQFLAG_TRACE);
    recs.Add("CCCC-GGGG");  // not a trace: passed over, but degapped
    recs.Add(trace, SEQFLAG_TRACE);
    const DialogScript trim5 = {Dlg::Check(Trim::IDC_TRIM_LEFT, true), Dlg::SetText(Trim::IDC_LEFT_CUTOFF, "10"),
                                Dlg::OK()};
    m_ui.ScriptDialog(Trim::IDD, trim5);
    m_ui.ScriptDialog(Trim::IDD, trim5);
    EXPECT_EQ(m_handler.PrepareForExport(&recs.arr, 1), 1);
    EXPECT_EQ(recs.Texts(), (std::vector<std::string>{std::string(90, 'A'), "CCCCGGGG", std::string(90, 'A')}));
    // The single degap dialog comes before the trimming dialogs, one per trace.
    EXPECT_EQ(m_ui.DialogsShown(), (std::vector<UINT>{Degap::IDD, Trim::IDD, Trim::IDD}));
    // m_nLength keeps the untrimmed 100.
    EXPECT_EQ(static_cast<CSequence*>(recs.arr[0])->m_nLength, 100);
}

TEST_F(DegapTest, CancelInTheSecondTrimmingDialogStopsAfterTheFirstWasTrimmed)
{
    const std::string trace(100, 'A');
    RecordList recs;
    recs.Add(trace, SEQFLAG_TRACE);
    recs.Add(trace, SEQFLAG_TRACE);
    m_ui.ScriptDialog(Trim::IDD, {Dlg::Check(Trim::IDC_TRIM_LEFT, true), Dlg::SetText(Trim::IDC_LEFT_CUTOFF, "10"),
                                  Dlg::OK()});
    m_ui.ScriptDialog(Trim::IDD, {Dlg::Cancel()});
    // With degapping skipped, the first trace is trimmed to 90 before Cancel in the second dialog
    // returns 0. The second trace stays at 100, so each record is trimmed as soon as its dialog
    // closes.
    EXPECT_EQ(m_handler.PrepareForExport(&recs.arr, 0), 0);
    EXPECT_EQ(recs.Text(0).size(), 90u);
    EXPECT_EQ(recs.Text(1).size(), 100u);
}
}  // namespace
