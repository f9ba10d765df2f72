#pragma once
// AddModifierDialog: the "Add modifier" dialog (resource 5002). The combo box
// offers the source modifier names and also takes a name typed by the user;
// neither field is checked.
#include "platform/afx.h"

class AddModifierDialog : public CDialog
{
public:
    enum { IDD = 5002 };
    enum
    {
        IDC_TEXT = 5006,
        IDC_MODIFIER = 5011,
    };

    explicit AddModifierDialog(CWnd* pParent = nullptr);

    // The 44 modifier names, in the order they are offered.
    static const char* const s_modifierNames[];
    static const int s_nModifierNames;

    CString m_strModifier;
    CString m_strText;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL OnHelpInfo(HELPINFO* pHelpInfo) override;
};
