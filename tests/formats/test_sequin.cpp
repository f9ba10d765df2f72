// FASTA (Sequin): the writer and its two dialogs, driven as a user would.
#include "tests/formats/PlainTestUtil.h"

#include "conversion/formats/AddModifierDialog.h"
#include "conversion/formats/SequinDialog.h"
#include "conversion/formats/SequinHandler.h"

using namespace plaintest;

namespace
{
// Format number that makes WriteFile use the FASTA (Sequin) writer.
constexpr int kSequin = 4;

// Returns the current text of a control in a dialog shown by the headless backend; nID must name a
// control of dlg.
CString ControlText(CDialog& dlg, int nID)
{
    CString str;
    dlg.GetDlgItem(nID)->GetWindowText(str);
    return str;
}

// Queues a script for the next add-modifier dialog that types the name and value and confirms. It
// returns the click on the Sequin dialog's add button that opens that dialog. Because the script
// is queued when this is called, calls must come in the order the dialogs will open.
DialogScript AddModifier(HeadlessBackend& ui, const char* lpszName, const char* lpszValue)
{
    ui.ScriptDialog(AddModifierDialog::IDD, {Dlg::SetText(AddModifierDialog::IDC_MODIFIER, lpszName),
                                             Dlg::SetText(AddModifierDialog::IDC_TEXT, lpszValue), Dlg::OK()});
    return {Dlg::Click(SequinDialog::IDC_ADD)};
}

// Joins the scripts end to end in the order given.
DialogScript Concat(std::initializer_list<DialogScript> parts)
{
    DialogScript all;
    for (const DialogScript& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}
} // namespace

// Every test gets a silent export setup, a headless UI backend made current by ScopedBackend for
// the fixture's lifetime, and an output path in the scratch folder.
class SequinTest : public ::testing::Test
{
protected:
    void SetUp() override { SilentExport(); }
    HeadlessBackend ui;
    // Declared after ui because members are built in declaration order, so ui already exists when
    // use takes it.
    ScopedBackend use{ui};
    std::string path = ScratchDir() + "/out.nt";
};

TEST_F(SequinTest, OrganismTypedGivesTheHeaderAndPreview)
{
    CString strPreview;
    // The preview is read before the organism is typed, so it shows "[org=]". It also uses CR LF
    // line ends while the file gets LF.
    ui.ScriptDialog(SequinDialog::IDD, {Dlg::Call([&](CDialog& dlg) { strPreview = ControlText(dlg, 5009); }),
                                        Dlg::SetText(SequinDialog::IDC_ORGANISM, "Homo sapiens"), Dlg::OK()});
    Records recs;
    recs.Add("seq1", "ACGT", "test gene");
    ASSERT_EQ(WriteFile(path, kSequin, recs), 1);
    EXPECT_EQ(ReadBytes(path), ">seq1 [org=Homo sapiens] test gene\nACGT\n");
    EXPECT_STREQ(strPreview, ">seq1 [org=] test gene\r\nACGT\r\n") << "the preview starts with the record's values";
    EXPECT_EQ(ui.DialogsShown(), std::vector<UINT>{5001});
}

TEST_F(SequinTest, ModifiersAddedInAnyOrderAreWrittenSorted)
{
    int nNames = 0;
    CString strFirst;
    // This script belongs to the first add click, the one typed directly below. It also reads the
    // combo box's entry count and its first entry.
    ui.ScriptDialog(AddModifierDialog::IDD, {Dlg::Call([&](CDialog& dlg) {
                                                 CComboBox* pCombo =
                                                     static_cast<CComboBox*>(dlg.GetDlgItem(AddModifierDialog::IDC_MODIFIER));
                                                 nNames = pCombo->GetCount();
                                                 pCombo->GetLBText(0, strFirst);
                                             }),
                                             Dlg::SetText(AddModifierDialog::IDC_MODIFIER, "clone"),
                                             Dlg::SetText(AddModifierDialog::IDC_TEXT, "B"), Dlg::OK()});
    DialogScript script = {Dlg::SetText(SequinDialog::IDC_ORGANISM, "Mus musculus"), Dlg::Click(SequinDialog::IDC_ADD)};
    // Modifiers are added as clone, chromosome and strain; strain is then selected and removed.
    // The file lists chromosome before clone, in alphabetical order after the organism.
    script = Concat({script, AddModifier(ui, "chromosome", "1"), AddModifier(ui, "strain", "remove me"),
                     {Dlg::SelectString(SequinDialog::IDC_MODIFIERS, "strain"), Dlg::Click(SequinDialog::IDC_REMOVE),
                      Dlg::OK()}});
    ui.ScriptDialog(SequinDialog::IDD, script);

    Records recs;
    recs.Add("c1", std::string(120, 'A').c_str(), "clone one");
    // The 120 letters are written as lines of 50, 50 and 20.
    ASSERT_EQ(WriteFile(path, kSequin, recs, LINEEND_CRLF), 1);
    EXPECT_EQ(ReadBytes(path), ">c1 [org=Mus musculus] [chromosome=1] [clone=B] clone one\r\n" + std::string(50, 'A') +
                                   "\r\n" + std::string(50, 'A') + "\r\n" + std::string(20, 'A') + "\r\n");
    EXPECT_EQ(nNames, 44);
    EXPECT_STREQ(strFirst, "acronym") << "the combo box sorts the names";
}

TEST_F(SequinTest, MissingTitleIsRefusedUntilTyped)
{
    // The first OK, with no title, brings up the message box and leaves the dialog open. Typing a
    // title and a second OK closes it. The record's empty description supplies no title of its
    // own.
    ui.ScriptDialog(SequinDialog::IDD, {Dlg::SetText(SequinDialog::IDC_ORGANISM, "Danio rerio"), Dlg::OK(),
                                        Dlg::SetText(SequinDialog::IDC_TITLE, "typed title"), Dlg::OK()});
    Records recs;
    recs.Add("z1", "ACGT", "");
    ASSERT_EQ(WriteFile(path, kSequin, recs), 1);
    EXPECT_EQ(ReadBytes(path), ">z1 [org=Danio rerio] typed title\nACGT\n");
    ASSERT_EQ(ui.MessageBoxes().size(), 1u);
    EXPECT_STREQ(ui.MessageBoxes()[0].strText, "The id, organism and title fields must all be filled out.");
    EXPECT_STREQ(ui.MessageBoxes()[0].strCaption, "Tesselon");
    EXPECT_EQ(ui.MessageBoxes()[0].Icon(), static_cast<UINT>(MB_ICONINFORMATION));
}

TEST_F(SequinTest, OrganismAskedAnewAndCancelKeepsConfirmedEntries)
{
    CString strSecondOrganism = "not looked at";
    ui.ScriptDialog(SequinDialog::IDD, {Dlg::SetText(SequinDialog::IDC_ORGANISM, "Homo sapiens"), Dlg::OK()});
    // The second record opens the dialog again with an empty organism field. Cancelling stops the
    // write with a result of 0, keeps the first record in the file, and shows no dialog for the
    // third record.
    ui.ScriptDialog(SequinDialog::IDD,
                    {Dlg::Call([&](CDialog& dlg) { strSecondOrganism = ControlText(dlg, SequinDialog::IDC_ORGANISM); }),
                     Dlg::Cancel()});
    Records recs;
    recs.Add("a", "ACGT", "first");
    recs.Add("b", "GGGG", "second");
    recs.Add("c", "TTTT", "third");
    EXPECT_EQ(WriteFile(path, kSequin, recs), 0);
    EXPECT_STREQ(strSecondOrganism, "");
    EXPECT_EQ(ReadBytes(path), ">a [org=Homo sapiens] first\nACGT\n");
    EXPECT_EQ(ui.DialogsShown(), (std::vector<UINT>{5001, 5001}));
}

TEST_F(SequinTest, EmptyListWritesAnEmptyFileWithoutDialogs)
{
    Records recs;
    // With no records the file is still created, empty, and no dialog opens.
    ASSERT_EQ(WriteFile(path, kSequin, recs), 1);
    ASSERT_TRUE(Exists(path));
    EXPECT_EQ(ReadBytes(path), "");
    EXPECT_TRUE(ui.DialogsShown().empty());
}

TEST_F(SequinTest, EditsInThePreviewAreNotWrittenAndHelpNamesTheControl)
{
    // Text typed into the preview control does not reach the file: the output is built from the
    // fields.
    ui.ScriptDialog(SequinDialog::IDD,
                    {Dlg::SetText(SequinDialog::IDC_ORGANISM, "E. coli"), Dlg::SetText(SequinDialog::IDC_PREVIEW, "junk"),
                     Dlg::Help(SequinDialog::IDC_ORGANISM), Dlg::OK()});
    Records recs;
    recs.Add("e", "AC-GT", "gapped");
    ASSERT_EQ(WriteFile(path, kSequin, recs), 1);
    // The '-' gap is dropped from the written sequence.
    EXPECT_EQ(ReadBytes(path), ">e [org=E. coli] gapped\nACGT\n");
    ASSERT_EQ(ui.HelpRequests().size(), 1u);
    EXPECT_EQ(ui.HelpRequests()[0].dwData, 0x93890000u + 5007u);
    EXPECT_EQ(ui.HelpRequests()[0].nCmd, static_cast<UINT>(HELP_CONTEXTPOPUP));
}
