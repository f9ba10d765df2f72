#pragma once
// CDialog and dialog data exchange.
//
// DoModal builds the dialog and its controls from the template found in the
// resource chain, calls OnInitDialog (whose default runs UpdateData(FALSE)),
// and, unless the dialog ended itself during initialisation (it is then never
// shown), lets the back end run it until EndDialog. Buttons reach the dialog
// through OnCommand: IDOK calls OnOK, IDCANCEL calls OnCancel (also the
// Escape key), every other id is for the derived class to handle:
//
//     BOOL CMyDialog::OnCommand(WPARAM wParam, LPARAM lParam)
//     {
//         if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == 1056) { OnTrimLeft(); return TRUE; }
//         return CDialog::OnCommand(wParam, lParam);
//     }
//
// Data exchange follows the framework: DDX_ functions move values between
// member variables and controls, DDV_ functions validate right after the
// DDX_ call of the same control. A value that does not parse shows the
// framework's message ("Please enter an integer.", ...) as a message box,
// puts the focus on the control (all its text selected) and makes
// UpdateData(TRUE) return FALSE.
#include "platform/Controls.h"
#include "platform/PlatformExport.h"
#include "platform/Wnd.h"

struct CDialogTemplate;

class PLATFORM_API CDataExchange {
public:
    CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate);
    BOOL m_bSaveAndValidate;  // TRUE: controls to variables and validate
    CWnd* m_pDlgWnd;

    // The control with this id (missing ids are a programmer error: throws
    // std::logic_error naming dialog and control).
    HWND PrepareCtrl(int nIDC);
    HWND PrepareEditCtrl(int nIDC);
    // Focus on the last prepared control (edits: all text selected), then
    // throws CUserException.
    [[noreturn]] void Fail();

    HWND m_hWndLastControl = nullptr;
    BOOL m_bEditLastControl = FALSE;
};

class PLATFORM_API CDialog : public CWnd {
    DECLARE_DYNAMIC(CDialog)
public:
    CDialog();
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    explicit CDialog(LPCTSTR lpszTemplateName, CWnd* pParentWnd = nullptr);
    ~CDialog() override;

    // IDOK, IDCANCEL or the EndDialog value; -1 when the template is missing.
    virtual INT_PTR DoModal();
    void EndDialog(int nResult);
    // Modeless creation from a template; the window is shown when it has WS_VISIBLE.
    BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    BOOL Create(LPCTSTR lpszTemplateName, CWnd* pParentWnd = nullptr);

    virtual BOOL OnInitDialog();  // default: UpdateData(FALSE); TRUE
    virtual void OnOK();          // default: UpdateData(TRUE), then EndDialog(IDOK)
    virtual void OnCancel();      // default: EndDialog(IDCANCEL)
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);
    virtual void DoDataExchange(CDataExchange* pDX) { (void)pDX; }

    void GotoDlgCtrl(CWnd* pWndCtrl);  // focus; an edit gets all its text selected
    void NextDlgCtrl() const;
    void PrevDlgCtrl() const;
    void SetDefID(UINT nID) { m_nDefID = nID; }
    DWORD GetDefID() const { return m_nDefID; }
    // Converts a rectangle from dialog units to pixels of this dialog.
    void MapDialogRect(LPRECT lpRect) const;
    // The template the dialog is built from (null when there is none).
    const CDialogTemplate* GetDialogTemplate() const;
    // Pixels per 4 horizontal and 8 vertical dialog units (from the back end).
    CSize GetDialogBaseUnits() const { return m_sizeBaseUnits; }

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnClose() override;  // as Cancel
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    UINT GetTemplateID() const { return m_nIDHelp; }
    const CString& GetTemplateName() const { return m_strTemplateName; }
    // Modal state for back ends.
    BOOL IsModalLoopRunning() const { return m_bContinueModal; }
    int GetModalResult() const { return m_nModalResult; }

    UINT m_nIDHelp = 0;  // the template id
    CWnd* m_pParentWnd = nullptr;

protected:
    // Creates the window and the template's controls; FALSE when the template
    // is not in the resource chain.
    BOOL CreateFromTemplate(CWnd* pParent);
    CString m_strTemplateName;
    // A template given directly (built-in dialogs); used before the chain.
    const CDialogTemplate* m_pTemplate = nullptr;
    int m_nModalResult = -1;
    BOOL m_bContinueModal = FALSE;
    UINT m_nDefID = IDOK;
    CSize m_sizeBaseUnits{CDC::kCharWidth, CDC::kLineHeight};  // of the template's font
};

// Data exchange. Radio groups: DDX_Radio is given the first button of the
// group (the one with WS_GROUP); -1 means no button checked.
PLATFORM_API void DDX_Text(CDataExchange* pDX, int nIDC, CString& value);
PLATFORM_API void DDX_Text(CDataExchange* pDX, int nIDC, int& value);
PLATFORM_API void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value);  // also DWORD
PLATFORM_API void DDX_Text(CDataExchange* pDX, int nIDC, long& value);
PLATFORM_API void DDX_Text(CDataExchange* pDX, int nIDC, double& value);
PLATFORM_API void DDX_Text(CDataExchange* pDX, int nIDC, float& value);
PLATFORM_API void DDX_Check(CDataExchange* pDX, int nIDC, int& value);
PLATFORM_API void DDX_Radio(CDataExchange* pDX, int nIDC, int& value);
PLATFORM_API void DDX_LBIndex(CDataExchange* pDX, int nIDC, int& index);
PLATFORM_API void DDX_LBString(CDataExchange* pDX, int nIDC, CString& value);
PLATFORM_API void DDX_LBStringExact(CDataExchange* pDX, int nIDC, CString& value);
PLATFORM_API void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index);
PLATFORM_API void DDX_CBString(CDataExchange* pDX, int nIDC, CString& value);
PLATFORM_API void DDX_CBStringExact(CDataExchange* pDX, int nIDC, CString& value);
PLATFORM_API void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);

PLATFORM_API void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal);
PLATFORM_API void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal);
PLATFORM_API void DDV_MinMaxLong(CDataExchange* pDX, long value, long minVal, long maxVal);
PLATFORM_API void DDV_MinMaxDouble(CDataExchange* pDX, const double& value, double minVal, double maxVal);
PLATFORM_API void DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars);
