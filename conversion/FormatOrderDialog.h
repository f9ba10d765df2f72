#pragma once
// FormatOrderDialog: the modal "Set format order" dialog (template 5006).
//
// Lists the formats of one user-ordered list (a profile value named by
// section and key, restricted to the formats whose flags hold every bit of
// the mask) and lets the user move the selected format up or down. OK writes
// the list in its new order to the profile; Cancel writes nothing. The
// prompt replaces the template's text above the list.
#include "platform/afx.h"

class FormatOrderDialog : public CDialog
{
public:
    enum { IDD = 5006 };
    enum
    {
        IDC_PROMPT = 1013,
        IDC_MOVE_UP = 5012,
        IDC_FORMATS = 5013,
        IDC_MOVE_DOWN = 5019,
    };

    explicit FormatOrderDialog(CWnd* pParent = nullptr);

    const char* m_lpszSection;
    const char* m_lpszEntry;
    unsigned int m_nMask;
    CButton m_btnMoveDown;
    CButton m_btnMoveUp;
    CListBox m_lstFormats;
    CString m_strPrompt;

    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnHelpInfo(HELPINFO* pHelpInfo) override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void OnMoveUp();
    void OnMoveDown();
    // Moves the item at nFrom to nTo, with its text and data, and selects it.
    void MoveItem(int nFrom, int nTo);
    void UpdateButtons();
};
