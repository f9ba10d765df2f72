/*
 * Drives the dialog that completes one Sequin FASTA entry. DDX ties the id, organism, title and
 * preview members to their controls, and the header is rebuilt from those members plus the
 * modifier list box each time the preview is refreshed. UpdatePreview reads the controls into the
 * members, composes the entry with CR LF ends and shows it again. OK reads the controls, checks
 * the three required fields, then writes the header and the 50-residue lines with "\n" ends to the
 * caller's file before closing with IDOK.
 */
#include "conversion/formats/SequinDialog.h"

#include "conversion/formats/AddModifierDialog.h"

namespace
{
// The text cut into lines of 50 characters, each followed by lpszEol.
CString SequenceLines(const CString& strSequence, const char* lpszEol)
{
    const char* p = strSequence;
    const int nLength = strSequence.GetLength();
    std::string out;
    // Room for the residues plus two end bytes per line; e.g. 120 residues reserve 120 + 3 * 2 =
    // 126 bytes for lines of 50, 50 and 20.
    out.reserve(static_cast<size_t>(nLength) + static_cast<size_t>(nLength / 50 + 1) * 2);
    // An empty sequence gives no lines at all, so the entry ends right after the header's line
    // end.
    for (int nPos = 0; nPos < nLength; nPos += 50)
    {
        out.append(p + nPos, static_cast<size_t>(nLength - nPos < 50 ? nLength - nPos : 50));
        out.append(lpszEol);
    }
    return CString(out.c_str());
}
} // namespace

SequinDialog::SequinDialog(HVStdioFile* pFile, CWnd* pParent) : CDialog(IDD, pParent), m_pFile(pFile)
{
}

void SequinDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PREVIEW, m_wndPreview);
    DDX_Control(pDX, IDC_MODIFIERS, m_wndModifiers);
    DDX_Text(pDX, IDC_SEQID, m_strId);
    DDX_Text(pDX, IDC_ORGANISM, m_strOrganism);
    DDX_Text(pDX, IDC_TITLE, m_strTitle);
    DDX_Text(pDX, IDC_PREVIEW, m_strPreview);
}

CString SequinDialog::BuildModifiers() const
{
    CString strModifiers;
    // Before the dialog window exists the list box has no window, so an empty string is returned
    // instead of querying it.
    if (m_wndModifiers.GetSafeHwnd() == nullptr)
        return strModifiers;
    const int nCount = m_wndModifiers.GetCount();
    for (int i = 0; i < nCount; ++i)
    {
        CString strItem;
        m_wndModifiers.GetText(i, strItem);
        // Each piece ends in a space, so the title that BuildHeader appends follows the last
        // bracket directly.
        strModifiers += "[" + strItem + "] ";
    }
    return strModifiers;
}

CString SequinDialog::BuildHeader() const
{
    CString strHeader;
    // E.g. id "abc", organism "Mus", one modifier "strain=B6" and title "T" give ">abc [org=Mus]
    // [strain=B6] T".
    strHeader.Format(">%s [org=%s] %s%s", static_cast<const char*>(m_strId), static_cast<const char*>(m_strOrganism),
                     static_cast<const char*>(BuildModifiers()), static_cast<const char*>(m_strTitle));
    return strHeader;
}

void SequinDialog::UpdatePreview()
{
    // Reading the controls first keeps unapplied edits to the id, organism and title in the
    // header; the preview text read back here is then overwritten.
    UpdateData(TRUE);
    m_strPreview = BuildHeader() + "\r\n" + SequenceLines(m_strSequence, "\r\n");
    UpdateData(FALSE);
}

BOOL SequinDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    UpdatePreview();
    // The preview lines up its residues in a fixed-pitch font.
    m_fontFixed.CreatePointFont(90, "Courier New");
    m_wndPreview.SetFont(&m_fontFixed, TRUE);
    return TRUE;
}

void SequinDialog::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    // The check runs on the values just read from the controls, so a field cleared in the dialog
    // blocks OK even if the record supplied a value.
    if (m_strOrganism.IsEmpty() || m_strId.IsEmpty() || m_strTitle.IsEmpty())
    {
        MessageBox("The id, organism and title fields must all be filled out.", "Tesselon",
                   MB_OK | MB_ICONINFORMATION);
        return;
    }
    UpdatePreview();
    // The file gets "\n" line ends, not the CR LF used in the preview.
    m_pFile->WriteString(BuildHeader() + "\n");
    m_pFile->WriteString(SequenceLines(m_strSequence, "\n"));
    EndDialog(IDOK);
}

void SequinDialog::OnAdd()
{
    AddModifierDialog dlg;
    if (dlg.DoModal() != IDOK)
        return;
    CString strItem;
    strItem.Format("%s=%s", static_cast<const char*>(dlg.m_strModifier), static_cast<const char*>(dlg.m_strText));
    // BuildModifiers reads the items in the list box's order, which need not be the order they
    // were added.
    m_wndModifiers.AddString(strItem);
}

void SequinDialog::OnRemove()
{
    const int nSel = m_wndModifiers.GetCurSel();
    // With no selection GetCurSel gives a negative value, and nothing is removed.
    if (m_wndModifiers.GetCount() > 0 && nSel >= 0)
        m_wndModifiers.DeleteString(static_cast<UINT>(nSel));
}

BOOL SequinDialog::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (HIWORD(wParam) == BN_CLICKED)
    {
        switch (LOWORD(wParam))
        {
        case IDC_ADD: OnAdd(); return TRUE;
        case IDC_REMOVE: OnRemove(); return TRUE;
        // Only Apply refreshes the preview; Add and Remove change the list without touching it.
        case IDC_APPLY: UpdatePreview(); return TRUE;
        default: break;
        }
    }
    return CDialog::OnCommand(wParam, lParam);
}

BOOL SequinDialog::OnHelpInfo(HELPINFO* pHelpInfo)
{
    // The popup topic id combines the dialog and control ids; e.g. control 5006 in dialog 5001
    // gives 0x80000000 + 5001 * 65536 + 5006.
    WinHelp(0x80000000u + IDD * 65536u + static_cast<DWORD>(pHelpInfo->iCtrlId), HELP_CONTEXTPOPUP);
    return TRUE;
}
