#pragma once
// DegapDialog: the modal "Degap sequences" dialog (template 5007) that asks
// whether gap characters are removed from sequences before they are written.
//
// Settings live in the application profile, section "Degap":
//   "DegapOpt"      0 degap the sequences (default), 1 leave the gaps alone
//   "ShowDegapDlg"  1 show the dialog (default), 0 use the stored choice
// With "ShowDegapDlg" 0 the dialog ends itself with OK while initialising:
// nothing is shown, nothing is written, no message appears. OK writes both
// keys; switching the dialog off with OK shows message 3 once. Cancel writes
// nothing.
#include "platform/afx.h"

class DegapDialog : public CDialog
{
public:
    enum { IDD = 5007 };
    enum
    {
        IDC_DEGAP = 1008,      // first radio button: DegapOpt 0
        IDC_KEEP_GAPS = 1009,  // DegapOpt 1
        IDC_SHOW = 1056,
    };

    explicit DegapDialog(CWnd* pParent = nullptr);

    int m_nShowDegapDlg;
    int m_nDegapOpt;

    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnHelpInfo(HELPINFO* pHelpInfo) override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
