/*
 * Fills the modifier combo box from a fixed name list before the base dialog initialises. Data
 * exchange then moves the chosen or typed modifier and the free text between the two controls and
 * the two public string fields. Context help is answered with a popup whose id combines the dialog
 * id and the control id.
 */
#include "conversion/formats/AddModifierDialog.h"

const char* const AddModifierDialog::s_modifierNames[] = {
    "chromosome", "map", "clone", "subclone", "haplotype", "genotype", "sex", "cell-line", "cell-type",
    "tissue-type", "clone-lib", "dev-stage", "frequency", "germline", "rearranged", "lab-host", "pop-variant",
    "tissue-lib", "plasmid-name", "transposon-name", "ins-sequence-name", "plastid-name", "strain", "substrain",
    "type", "subtype", "variety", "serotype", "serogroup", "serovar", "cultivar", "pathovar", "chemovar",
    "biovar", "biotype", "group", "subgroup", "isolate", "common", "acronym", "dosage", "natural", "host",
    "sub-species",
};
// The count comes from the array's own size, so adding or removing a name in the list needs no
// other change.
const int AddModifierDialog::s_nModifierNames =
    static_cast<int>(sizeof s_modifierNames / sizeof s_modifierNames[0]);

AddModifierDialog::AddModifierDialog(CWnd* pParent) : CDialog(IDD, pParent)
{
}

void AddModifierDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_CBString(pDX, IDC_MODIFIER, m_strModifier);
    DDX_Text(pDX, IDC_TEXT, m_strText);
}

BOOL AddModifierDialog::OnInitDialog()
{
    // The names are the combo box's initial contents; the sorted box orders them.
    CComboBox* pCombo = static_cast<CComboBox*>(GetDlgItem(IDC_MODIFIER));
    for (int i = 0; i < s_nModifierNames; ++i)
        pCombo->AddString(s_modifierNames[i]);
    // The strings are added before the base call, which runs the first data exchange, so the combo
    // box already holds the list when its text is set from m_strModifier.
    CDialog::OnInitDialog();
    pCombo->SetExtendedUI(TRUE);
    return TRUE;
}

BOOL AddModifierDialog::OnHelpInfo(HELPINFO* pHelpInfo)
{
    // The help id puts the dialog id in the high word and the control id in the low word, on top
    // of a fixed base; for the modifier box that is the base + 5002 * 65536 + 5011.
    WinHelp(0x80000000u + IDD * 65536u + static_cast<DWORD>(pHelpInfo->iCtrlId), HELP_CONTEXTPOPUP);
    return TRUE;
}
