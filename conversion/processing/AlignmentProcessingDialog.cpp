/*
 * Asks how alignment texts are made equal in length and which columns are removed, keeping the
 * choices in the application profile under "Alignments". OnInitDialog loads the stored values
 * before the base class shows them, and closes at once with IDOK when showing was switched off.
 * OnOK reads the controls, stores every value back, and warns when the user has just switched the
 * dialog off.
 */
#include "conversion/processing/AlignmentProcessingDialog.h"

#include "conversion/processing/DialogHelp.h"

namespace
{
const char kSection[] = "Alignments";
const UINT IDS_ALIGN_DISABLED = 1;
}  // namespace

AlignmentProcessingDialog::AlignmentProcessingDialog(CWnd* pParent)
    : CDialog(IDD, pParent), m_bRemEmpty(0), m_bRemGaps(0), m_bRemOthers(0), m_nSizeOpt(-1), m_bShowAlignDlg(1)
{
}

void AlignmentProcessingDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Radio(pDX, IDC_TRUNCATE, m_nSizeOpt);
    DDX_Check(pDX, IDC_REM_EMPTY, m_bRemEmpty);
    DDX_Check(pDX, IDC_REM_GAPS, m_bRemGaps);
    DDX_Check(pDX, IDC_REM_OTHERS, m_bRemOthers);
    DDX_Check(pDX, IDC_SHOW, m_bShowAlignDlg);
}

BOOL AlignmentProcessingDialog::OnInitDialog()
{
    CWinApp* pApp = AfxGetApp();
    // Loaded before CDialog::OnInitDialog, whose data exchange puts these values into the
    // controls.
    m_nSizeOpt = static_cast<int>(pApp->GetProfileInt(kSection, "SizeOpt", kPad));
    m_bRemEmpty = static_cast<int>(pApp->GetProfileInt(kSection, "RemEmpty", 0));
    m_bRemGaps = static_cast<int>(pApp->GetProfileInt(kSection, "RemGaps", 0));
    m_bRemOthers = static_cast<int>(pApp->GetProfileInt(kSection, "RemOthers", 0));
    m_bShowAlignDlg = static_cast<int>(pApp->GetProfileInt(kSection, "ShowAlignDlg", 1));
    // A stored value other than the two options, e.g. 7, falls back to padding.
    if (m_nSizeOpt != kTruncate && m_nSizeOpt != kPad)
        m_nSizeOpt = kPad;
    CDialog::OnInitDialog();
    // Closing here skips this class's OnOK, so nothing is written back and no message shows; the
    // caller gets IDOK with the loaded settings.
    if (m_bShowAlignDlg == 0)
    {
        // Switched off: accept the stored settings without showing anything.
        CDialog::OnOK();
        return TRUE;
    }
    return TRUE;
}

void AlignmentProcessingDialog::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    CWinApp* pApp = AfxGetApp();
    pApp->WriteProfileInt(kSection, "SizeOpt", m_nSizeOpt);
    pApp->WriteProfileInt(kSection, "RemEmpty", m_bRemEmpty);
    pApp->WriteProfileInt(kSection, "RemGaps", m_bRemGaps);
    pApp->WriteProfileInt(kSection, "RemOthers", m_bRemOthers);
    pApp->WriteProfileInt(kSection, "ShowAlignDlg", m_bShowAlignDlg);
    // Shown only when the box was unchecked in this run, since a switched-off dialog never reaches
    // OnOK.
    if (m_bShowAlignDlg == 0)
        AfxMessageBox(IDS_ALIGN_DISABLED, MB_OK | MB_ICONINFORMATION);
    EndDialog(IDOK);
}

BOOL AlignmentProcessingDialog::OnHelpInfo(HELPINFO* pHelpInfo)
{
    ShowControlHelpPopup(*this, IDD, pHelpInfo);
    return TRUE;
}
