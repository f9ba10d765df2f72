/*
 * Lets the user choose whether gaps are removed, keeping that choice in profile section "Degap";
 * OnInitDialog loads it before the controls are filled, and OnOK reads the controls back and
 * stores it.
 */
#include "conversion/processing/DegapDialog.h"

#include "conversion/processing/DialogHelp.h"

namespace
{
const char kSection[] = "Degap";
const UINT IDS_DEGAP_DISABLED = 3;
}  // namespace

DegapDialog::DegapDialog(CWnd* pParent)
    : CDialog(IDD, pParent), m_nShowDegapDlg(1), m_nDegapOpt(0)
{
}

void DegapDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    // The radio value is the button's index counted from IDC_DEGAP: 0 degap, 1 keep gaps.
    DDX_Radio(pDX, IDC_DEGAP, m_nDegapOpt);
    DDX_Check(pDX, IDC_SHOW, m_nShowDegapDlg);
}

BOOL DegapDialog::OnInitDialog()
{
    CWinApp* pApp = AfxGetApp();
    m_nDegapOpt = static_cast<int>(pApp->GetProfileInt(kSection, "DegapOpt", 0));
    m_nShowDegapDlg = static_cast<int>(pApp->GetProfileInt(kSection, "ShowDegapDlg", 1));
    // The base initialisation runs DoDataExchange, so the profile values must already be loaded to
    // appear in the controls.
    CDialog::OnInitDialog();
    if (m_nShowDegapDlg == 0)
    {
        // Switched off: accept the stored choice without showing anything.
        CDialog::OnOK();
        return TRUE;
    }
    return TRUE;
}

void DegapDialog::OnOK()
{
    // A failed exchange keeps the dialog open and writes nothing.
    if (!UpdateData(TRUE))
        return;
    CWinApp* pApp = AfxGetApp();
    pApp->WriteProfileInt(kSection, "DegapOpt", m_nDegapOpt);
    pApp->WriteProfileInt(kSection, "ShowDegapDlg", m_nShowDegapDlg);
    if (m_nShowDegapDlg == 0)
        AfxMessageBox(IDS_DEGAP_DISABLED, MB_OK | MB_ICONINFORMATION);
    EndDialog(IDOK);
}

BOOL DegapDialog::OnHelpInfo(HELPINFO* pHelpInfo)
{
    ShowControlHelpPopup(*this, IDD, pHelpInfo);
    return TRUE;
}
