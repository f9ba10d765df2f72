/*
 * Lets the user reorder one stored format list. OnInitDialog fills the list box from
 * CSeqio::LoadFormatListOrder, keeping each format index as item data and freeing the heap ints.
 * Button clicks and selection changes reach MoveItem and UpdateButtons through OnCommand. OnOK
 * reads the item data back in display order and writes it as the space-separated string
 * LoadFormatListOrder parses. Section, entry, mask and prompt must be set before DoModal, as
 * DoEditFormatList does.
 */
#include "conversion/FormatOrderDialog.h"

#include "conversion/Seqio.h"

FormatOrderDialog::FormatOrderDialog(CWnd* pParent)
    : CDialog(IDD, pParent), m_lpszSection(""), m_lpszEntry(""), m_nMask(0)
{
}

void FormatOrderDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_MOVE_DOWN, m_btnMoveDown);
    DDX_Control(pDX, IDC_MOVE_UP, m_btnMoveUp);
    DDX_Control(pDX, IDC_FORMATS, m_lstFormats);
    DDX_Text(pDX, IDC_PROMPT, m_strPrompt);
}

BOOL FormatOrderDialog::OnInitDialog()
{
    CDialog::OnInitDialog();

    CSeqio seqio;
    CPtrArray arrFormats;
    seqio.LoadFormatListOrder(arrFormats, m_lpszSection, m_lpszEntry, m_nMask);
    for (int i = 0; i < static_cast<int>(arrFormats.GetSize()); i++)
    {
        int* pFormat = static_cast<int*>(arrFormats.GetAt(i));
        const int nItem = m_lstFormats.AddString(seqio.GetFormatName(*pFormat));
        m_lstFormats.SetItemData(nItem, static_cast<DWORD_PTR>(*pFormat));
        delete pFormat;
    }
    arrFormats.RemoveAll();

    // On an empty list no item gets selected. Move Down keeps its template state until a move or
    // selection change runs UpdateButtons.
    m_lstFormats.SetCurSel(0);
    m_btnMoveUp.EnableWindow(FALSE);
    return TRUE;
}

void FormatOrderDialog::MoveItem(int nFrom, int nTo)
{
    CString strText;
    m_lstFormats.GetText(nFrom, strText);
    const DWORD_PTR dwData = m_lstFormats.GetItemData(nFrom);
    // Deleting first shifts later items up. Moving A from 0 to 1 in A,B,C gives B,C, then B,A,C,
    // and the item data must be set again on the new item.
    m_lstFormats.DeleteString(static_cast<UINT>(nFrom));
    const int nItem = m_lstFormats.InsertString(nTo, strText);
    m_lstFormats.SetItemData(nItem, dwData);
    m_lstFormats.SetCurSel(nItem);
}

void FormatOrderDialog::OnMoveUp()
{
    const int nSel = m_lstFormats.GetCurSel();
    if (nSel > 0)
        MoveItem(nSel, nSel - 1);
    UpdateButtons();
}

void FormatOrderDialog::OnMoveDown()
{
    const int nSel = m_lstFormats.GetCurSel();
    if (nSel >= 0 && nSel < m_lstFormats.GetCount() - 1)
        MoveItem(nSel, nSel + 1);
    UpdateButtons();
}

void FormatOrderDialog::UpdateButtons()
{
    const int nSel = m_lstFormats.GetCurSel();
    if (nSel < 0 || nSel >= m_lstFormats.GetCount())
        return;
    m_btnMoveUp.EnableWindow(nSel > 0);
    m_btnMoveDown.EnableWindow(nSel < m_lstFormats.GetCount() - 1);
}

void FormatOrderDialog::OnOK()
{
    CString strList;
    for (int i = 0; i < m_lstFormats.GetCount(); i++)
    {
        CString strItem;
        // Each index is followed by a space, and TrimRight drops the last one: "3 9 " becomes "3
        // 9". An empty list writes an empty string, which loads as the default order.
        strItem.Format("%d ", static_cast<int>(m_lstFormats.GetItemData(i)));
        strList += strItem;
    }
    strList.TrimRight();
    AfxGetApp()->WriteProfileString(m_lpszSection, m_lpszEntry, strList);
    // EndDialog is called directly, so the prompt is never read back from its control.
    EndDialog(IDOK);
}

BOOL FormatOrderDialog::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT nID = LOWORD(wParam);
    const UINT nCode = HIWORD(wParam);
    if (nCode == BN_CLICKED && nID == IDC_MOVE_UP)
    {
        OnMoveUp();
        return TRUE;
    }
    if (nCode == BN_CLICKED && nID == IDC_MOVE_DOWN)
    {
        OnMoveDown();
        return TRUE;
    }
    if (nCode == LBN_SELCHANGE && nID == IDC_FORMATS)
    {
        UpdateButtons();
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

BOOL FormatOrderDialog::OnHelpInfo(HELPINFO* pHelpInfo)
{
    if (pHelpInfo != nullptr)
        WinHelp(0x80000000u + IDD * 65536u + static_cast<DWORD>(pHelpInfo->iCtrlId & 0xFFFF), HELP_CONTEXTPOPUP);
    return TRUE;
}
