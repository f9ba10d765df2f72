#pragma once
// SequinDialog: the "Sequin FASTA" dialog (resource 5001), run once per
// record. The user completes the id, organism and title, adds source
// modifiers, and OK writes the record's entry to the output file.
//
// - The preview shows the entry with CR LF line ends; it is refreshed at the
//   start, by Apply and by OK, not by Add or Remove.
// - The entry written is rebuilt from the fields, so edits made inside the
//   preview box are not written.
// - OK is refused while the id, organism or title is empty.
#include "conversion/HVStdioFile.h"
#include "platform/afx.h"

class SequinDialog : public CDialog
{
public:
    enum { IDD = 5001 };
    enum
    {
        IDC_SEQID = 5006,
        IDC_ORGANISM = 5007,
        IDC_TITLE = 5008,
        IDC_PREVIEW = 5009,
        IDC_ADD = 5010,
        IDC_REMOVE = 5012,
        IDC_MODIFIERS = 5013,
        IDC_APPLY = 5019,
    };

    explicit SequinDialog(HVStdioFile* pFile, CWnd* pParent = nullptr);

    // The header line (without its line end) from the current values.
    CString BuildHeader() const;
    // The modifier list as "[name=value] " pieces in list order.
    CString BuildModifiers() const;

    CString m_strId;
    CString m_strOrganism;
    CString m_strTitle;
    CString m_strPreview;
    CString m_strSequence;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnHelpInfo(HELPINFO* pHelpInfo) override;

    void UpdatePreview();
    void OnAdd();
    void OnRemove();

    HVStdioFile* m_pFile;   // not owned
    CEdit m_wndPreview;
    CListBox m_wndModifiers;
    CFont m_fontFixed;
};
