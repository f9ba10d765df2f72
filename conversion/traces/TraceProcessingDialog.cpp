/*
 * Runs the trace trimming dialog. OnInitDialog loads the profile settings. When showing is
 * switched off it trims m_strSequence at once and ends with IDOK; otherwise it fills the preview
 * with the untrimmed text and applies the settings to it. Apply trims a copy for the preview only,
 * while OK validates, trims m_strSequence itself and writes the settings back. ApplyTrim is the
 * one trimming routine for all three paths and leaves the kept start and end in m_nKeptStart and
 * m_nKeptEnd for the preview.
 */
#include "conversion/traces/TraceProcessingDialog.h"

#include <cstring>
#include <vector>

#include "conversion/processing/DialogHelp.h"

namespace
{
const char kSection[] = "TraceData";
const UINT IDS_TRACE_DISABLED = 2;
const UINT IDS_WINDOW_TOO_SMALL = 111;
const UINT IDS_NOT_POSITIVE = 115;
const UINT IDS_CUTOFF_ORDER = 116;
}  // namespace

TraceProcessingDialog::TraceProcessingDialog(CWnd* pParent)
    : CDialog(IDD, pParent),
      m_nKeptEnd(0),
      m_nKeptStart(0),
      m_bTrimLeft(0),
      m_bTrimRight(0),
      m_nRightTrimCutoff(0),
      m_nLeftTrimCutoff(0),
      m_nRightTrimType(-1),
      m_nRightTrimWindow(0),
      m_nRightTrimN(0),
      m_bShowTraceDlg(0)
{
}

void TraceProcessingDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_RIGHT_CUTOFF, m_nRightTrimCutoff);
    DDX_Text(pDX, IDC_WINDOW, m_nRightTrimWindow);
    DDX_Text(pDX, IDC_N_COUNT, m_nRightTrimN);
    DDX_Text(pDX, IDC_LEFT_CUTOFF, m_nLeftTrimCutoff);
    DDX_Check(pDX, IDC_TRIM_LEFT, m_bTrimLeft);
    DDX_Check(pDX, IDC_TRIM_RIGHT, m_bTrimRight);
    DDX_Check(pDX, IDC_SHOW, m_bShowTraceDlg);
    DDX_Radio(pDX, IDC_AUTOMATED, m_nRightTrimType);
}

int TraceProcessingDialog::FindAutoCutoff(const char* lpszText) const
{
    return FindAutoCutoff(lpszText, static_cast<long long>(std::strlen(lpszText)));
}

int TraceProcessingDialog::FindAutoCutoff(const char* lpszText, long long nLength) const
{
    // Slides a window of W characters along the text keeping the count of
    // upper-case N's inside it; the first N that opens a window holding at
    // least M of them starts the tail.
    const long long nWindow = m_nRightTrimWindow;
    const long long nNeeded = m_nRightTrimN;
    // A text shorter than one window is never cut.
    if (nWindow <= 0 || nLength < nWindow)
        return 0;
    long long nCount = 0;
    for (long long i = 0; i < nWindow; ++i)
        nCount += lpszText[i] == 'N';
    // Each pass tests the window [p, p+W), then slides it one place by adding the character
    // entering and dropping the one leaving. Example with W 20, M 2, length 70 and N's only at 30
    // and 35: no earlier N qualifies, the window at 30 holds both, and 70 - 30 = 40 is returned.
    for (long long p = 0; p + nWindow <= nLength; ++p)
    {
        if (lpszText[p] == 'N' && nCount >= nNeeded)
            return static_cast<int>(nLength - p);
        if (p + nWindow < nLength)
            nCount += (lpszText[p + nWindow] == 'N') - (lpszText[p] == 'N');
    }
    return 0;
}

void TraceProcessingDialog::ApplyTrim(CString& strText)
{
    const int nLength = strText.GetLength();
    // The kept range starts as the whole text, which is what stays when nothing is cut.
    m_nKeptStart = 0;
    m_nKeptEnd = nLength;
    if (nLength <= kMinTrimLength)
        return;

    if (m_bTrimRight == 1)
    {
        if (m_nRightTrimType == 1)
        {
            // The cut-off counts the bases kept: 300 keeps positions 0 to 299. A cut-off at or
            // beyond the length leaves the text whole.
            if (m_nRightTrimCutoff >= 0 && m_nRightTrimCutoff < nLength)
            {
                strText = strText.Left(m_nRightTrimCutoff);
                m_nKeptEnd = m_nRightTrimCutoff;
            }
        }
        else
        {
            // The text's own length counts, so a stray NUL byte cannot
            // shift the cut.
            const int nCut = FindAutoCutoff(strText.str().data() + kMinTrimLength, nLength - kMinTrimLength);
            // Searching from position 30 over the shortened length still yields a tail length
            // valid for the whole text: length 100 with a 40-base tail found keeps the first 60
            // bases. N's before position 30 never start a cut.
            if (nLength - nCut > 0)
            {
                strText = strText.Left(nLength - nCut);
                m_nKeptEnd = nLength - nCut;
            }
        }
    }

    // Tested against the length after the 3' cut: a text of 100 cut to 50, with a 5' cut-off of
    // 60, stays at 50 bases. The kept start is a position in the untrimmed text, because the 3'
    // cut never moves the start.
    if (m_bTrimLeft == 1 && m_nLeftTrimCutoff > 0 && m_nLeftTrimCutoff < strText.GetLength())
    {
        strText = strText.Mid(m_nLeftTrimCutoff);
        m_nKeptStart = m_nLeftTrimCutoff;
    }
}

UINT TraceProcessingDialog::ValidateSettings(int& nIDFocus) const
{
    struct Rule
    {
        bool bFails;
        UINT nIDMessage;
        int nIDFocus;
    };
    // Rules are tested in this order and the first one that fails is reported. Left 0 and right 0
    // fail the third rule with 116, with focus on the right cut-off.
    const Rule rules[] = {
        {m_nLeftTrimCutoff < 0, IDS_NOT_POSITIVE, IDC_LEFT_CUTOFF},
        {m_nRightTrimCutoff < 0, IDS_NOT_POSITIVE, IDC_RIGHT_CUTOFF},
        {m_nRightTrimCutoff <= m_nLeftTrimCutoff, IDS_CUTOFF_ORDER, IDC_RIGHT_CUTOFF},
        {m_nRightTrimWindow < 1, IDS_NOT_POSITIVE, IDC_WINDOW},
        {m_nRightTrimN > m_nRightTrimWindow, IDS_WINDOW_TOO_SMALL, IDC_N_COUNT},
    };
    for (const Rule& rule : rules)
    {
        if (rule.bFails)
        {
            nIDFocus = rule.nIDFocus;
            return rule.nIDMessage;
        }
    }
    nIDFocus = 0;
    return 0;
}

void TraceProcessingDialog::ReadSettings()
{
    CWinApp* pApp = AfxGetApp();
    m_bTrimLeft = static_cast<int>(pApp->GetProfileInt(kSection, "TrimLeft", 0));
    m_bTrimRight = static_cast<int>(pApp->GetProfileInt(kSection, "TrimRight", 0));
    m_nRightTrimCutoff = static_cast<int>(pApp->GetProfileInt(kSection, "RightTrimCutoff", 300));
    m_nLeftTrimCutoff = static_cast<int>(pApp->GetProfileInt(kSection, "LeftTrimCutoff", 0));
    m_nRightTrimType = static_cast<int>(pApp->GetProfileInt(kSection, "RightTrimType", 0));
    m_nRightTrimWindow = static_cast<int>(pApp->GetProfileInt(kSection, "RightTrimWindow", 20));
    m_nRightTrimN = static_cast<int>(pApp->GetProfileInt(kSection, "RightTrimN", 2));
    m_bShowTraceDlg = static_cast<int>(pApp->GetProfileInt(kSection, "ShowTraceDlg", 1));
}

void TraceProcessingDialog::WriteSettings()
{
    CWinApp* pApp = AfxGetApp();
    pApp->WriteProfileInt(kSection, "TrimLeft", m_bTrimLeft);
    pApp->WriteProfileInt(kSection, "TrimRight", m_bTrimRight);
    pApp->WriteProfileInt(kSection, "RightTrimCutoff", m_nRightTrimCutoff);
    pApp->WriteProfileInt(kSection, "LeftTrimCutoff", m_nLeftTrimCutoff);
    pApp->WriteProfileInt(kSection, "RightTrimType", m_nRightTrimType);
    pApp->WriteProfileInt(kSection, "RightTrimWindow", m_nRightTrimWindow);
    pApp->WriteProfileInt(kSection, "RightTrimN", m_nRightTrimN);
    pApp->WriteProfileInt(kSection, "ShowTraceDlg", m_bShowTraceDlg);
}

void TraceProcessingDialog::EnableControls(BOOL bTrimLeft, BOOL bTrimRight, BOOL bFixed)
{
    // Controls missing from the template are skipped.
    auto enable = [this](int nID, BOOL bEnable) {
        if (CWnd* pWnd = GetDlgItem(nID))
            pWnd->EnableWindow(bEnable);
    };
    enable(IDC_LEFT_LABEL, bTrimLeft);
    enable(IDC_LEFT_CUTOFF, bTrimLeft);
    enable(IDC_AUTOMATED, bTrimRight);
    enable(IDC_FIXED, bTrimRight);
    // The window and N-count edits matter only for the automated cut and the position edit only
    // for the fixed cut; all of them need the 3' trim switched on.
    const BOOL bAutomated = bTrimRight && !bFixed;
    enable(IDC_WINDOW_LABEL, bAutomated);
    enable(IDC_WINDOW, bAutomated);
    enable(IDC_N_LABEL, bAutomated);
    enable(IDC_N_COUNT, bAutomated);
    const BOOL bFixedOn = bTrimRight && bFixed;
    enable(IDC_CUTOFF_LABEL, bFixedOn);
    enable(IDC_RIGHT_CUTOFF, bFixedOn);
}

BOOL TraceProcessingDialog::OnInitDialog()
{
    ReadSettings();
    if (m_bShowTraceDlg == 0)
    {
        // Switched off: trim silently with the stored settings.
        ApplyTrim(m_strSequence);
        // The caller sees IDOK and finds the trimmed text in m_strSequence, just as after OK.
        EndDialog(IDOK);
        return TRUE;
    }

    EnableControls(m_bTrimLeft == 1, m_bTrimRight == 1, m_nRightTrimType == 1);

    // The preview starts with an empty rectangle and takes the frame control's place in OnMove.
    m_wndPreview.Create(this, IDC_PREVIEW);
    m_wndPreview.SetLettersPerLine(TrimPreviewWnd::kDefaultLettersPerLine);
    m_wndPreview.SetWrap(FALSE);
    m_wndPreview.SetText(m_strSequence);

    CDialog::OnInitDialog();
    // The first preview shows the trim the stored settings give. If they fail validation, the
    // message appears and the whole text stays shown as kept.
    OnApply();
    SetWindowContextHelpId(IDD);
    return TRUE;
}

void TraceProcessingDialog::OnMove(int x, int y)
{
    CDialog::OnMove(x, y);
    // Skipped until both the frame control and the preview exist; the preview is sized to the
    // frame in dialog client coordinates.
    CWnd* pFrame = GetDlgItem(IDC_PREVIEW_FRAME);
    if (pFrame == nullptr || m_wndPreview.GetSafeHwnd() == nullptr)
        return;
    CRect rc;
    pFrame->GetWindowRect(&rc);
    ScreenToClient(&rc);
    m_wndPreview.MoveWindow(&rc, TRUE);
}

BOOL TraceProcessingDialog::ReadAndValidate()
{
    // Reading fails when an edit does not hold an integer; the framework has then shown its own
    // message, so no validation message follows.
    if (!UpdateData(TRUE))
        return FALSE;
    int nIDFocus = 0;
    const UINT nIDMessage = ValidateSettings(nIDFocus);
    if (nIDMessage == 0)
        return TRUE;
    AfxMessageBox(nIDMessage, MB_OK | MB_ICONINFORMATION);
    if (CWnd* pEdit = GetDlgItem(nIDFocus))
        GotoDlgCtrl(pEdit);
    return FALSE;
}

void TraceProcessingDialog::OnApply()
{
    if (!ReadAndValidate())
        return;
    // Trimming a copy keeps m_strSequence untouched until OK.
    m_strPreview = m_strSequence;
    ApplyTrim(m_strPreview);
    // SetKeptRange takes the end before the start.
    m_wndPreview.SetKeptRange(m_nKeptEnd, m_nKeptStart);
    UpdateData(FALSE);
}

void TraceProcessingDialog::OnOK()
{
    if (!ReadAndValidate())
        return;
    ApplyTrim(m_strSequence);
    WriteSettings();
    // Settings are stored only after passing validation. Unticking the show box brings a notice,
    // since OnInitDialog will then trim silently next time.
    if (m_bShowTraceDlg == 0)
        AfxMessageBox(IDS_TRACE_DISABLED, MB_OK | MB_ICONINFORMATION);
    EndDialog(IDOK);
}

void TraceProcessingDialog::OnTrimLeft()
{
    UpdateData(TRUE);
    // The check box's own state decides, even when an edit could not be read.
    m_bTrimLeft = IsDlgButtonChecked(IDC_TRIM_LEFT) == BST_CHECKED;
    // The 3' state comes from the member, which OnTrimRight keeps in step with its check box.
    EnableControls(m_bTrimLeft, m_bTrimRight == 1, IsDlgButtonChecked(IDC_FIXED) == BST_CHECKED);
}

void TraceProcessingDialog::OnTrimRight()
{
    UpdateData(TRUE);
    m_bTrimRight = IsDlgButtonChecked(IDC_TRIM_RIGHT) == BST_CHECKED;
    EnableControls(IsDlgButtonChecked(IDC_TRIM_LEFT) == BST_CHECKED, m_bTrimRight,
                   IsDlgButtonChecked(IDC_FIXED) == BST_CHECKED);
}

void TraceProcessingDialog::OnRadio()
{
    EnableControls(IsDlgButtonChecked(IDC_TRIM_LEFT) == BST_CHECKED, m_bTrimRight == 1,
                   IsDlgButtonChecked(IDC_FIXED) == BST_CHECKED);
}

BOOL TraceProcessingDialog::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // Only clicks on these four buttons are handled here; OK, Cancel and every other command go to
    // the base class.
    if (HIWORD(wParam) == BN_CLICKED)
    {
        switch (LOWORD(wParam))
        {
        case IDC_TRIM_LEFT:
            OnTrimLeft();
            return TRUE;
        case IDC_TRIM_RIGHT:
            OnTrimRight();
            return TRUE;
        case IDC_AUTOMATED:
        case IDC_FIXED:
            OnRadio();
            return TRUE;
        case IDC_APPLY:
            OnApply();
            return TRUE;
        default:
            break;
        }
    }
    return CDialog::OnCommand(wParam, lParam);
}

BOOL TraceProcessingDialog::OnHelpInfo(HELPINFO* pHelpInfo)
{
    // Returning TRUE marks the help request as handled.
    ShowControlHelpPopup(*this, IDD, pHelpInfo);
    return TRUE;
}
