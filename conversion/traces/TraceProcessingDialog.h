#pragma once
// TraceProcessingDialog: the modal "Trace file processing" dialog (template
// 5005). Given the sequence text of one trace-derived record it cuts a fixed
// number of bases from the 5' end and cuts the 3' end at a fixed position or
// automatically at the first stretch rich in N, with a preview of what is
// kept. On OK m_strSequence holds the trimmed text; any other ending leaves
// it unchanged.
//
// Settings, profile section "TraceData" (default when the key is missing):
//   "TrimLeft" 0, "TrimRight" 0, "RightTrimCutoff" 300 (bases kept by the
//   fixed 3' cut), "LeftTrimCutoff" 0 (bases cut from the 5' end),
//   "RightTrimType" 0 (0 automated, 1 fixed; any other value: automated),
//   "RightTrimWindow" 20, "RightTrimN" 2, "ShowTraceDlg" 1.
// With "ShowTraceDlg" 0 the stored settings are applied without showing the
// dialog and without validation; nothing is written.
//
// Trimming quirks kept on purpose:
//  - Texts of 30 bases or fewer are never trimmed.
//  - The automated 3' cut looks only from position 30 on, and only at
//    windows that fit wholly inside the text; lower-case n never counts.
//  - The 5' cut applies after the 3' cut and only when the text is still
//    longer than the 5' cut-off.
//  - Validation runs whatever the check boxes say: the fixed 3' position must
//    exceed the 5' cut-off even when neither end is trimmed.
// Sound choices of this implementation:
//  - A negative cut-off read from the profile (the dialog never stores one)
//    cuts nothing at its end, rather than emptying the text.
//  - A window below 1 read from the profile never starts an automated cut,
//    and the search never looks past the end of the text.
//  - An edit that does not hold an integer stops OK and Apply after the
//    framework's message; the dialog stays open on that edit.
#include "conversion/traces/TrimPreviewWnd.h"
#include "platform/afx.h"

class TraceProcessingDialog : public CDialog
{
public:
    enum { IDD = 5005 };
    enum
    {
        IDC_TRIM_LEFT = 1056,
        IDC_TRIM_RIGHT = 1057,
        IDC_AUTOMATED = 1008,   // first radio button: RightTrimType 0
        IDC_FIXED = 1009,       // RightTrimType 1
        IDC_LEFT_LABEL = 1030,
        IDC_WINDOW_LABEL = 1013,
        IDC_N_LABEL = 1014,
        IDC_CUTOFF_LABEL = 1047,
        IDC_WINDOW = 5006,
        IDC_N_COUNT = 5007,
        IDC_LEFT_CUTOFF = 5008,
        IDC_RIGHT_CUTOFF = 5009,
        IDC_APPLY = 5010,
        IDC_PREVIEW_FRAME = 5016,
        IDC_SHOW = 1061,
        IDC_PREVIEW = 1000,
    };
    // Texts of at most this many bases are never trimmed; the automated
    // 3' cut starts looking at this position.
    enum { kMinTrimLength = 30 };

    explicit TraceProcessingDialog(CWnd* pParent = nullptr);

    // Trims strText in place by the current settings and stores the kept
    // start and end (positions in the untrimmed text).
    void ApplyTrim(CString& strText);
    // Length of the tail to cut from lpszText: the tail starts at the first
    // upper-case N that opens a window of RightTrimWindow bases holding at
    // least RightTrimN upper-case N's. 0 when there is none.
    int FindAutoCutoff(const char* lpszText) const;
    // The same over the first nLength characters of a text.
    int FindAutoCutoff(const char* lpszText, long long nLength) const;
    // First failing validation test: its message id (115, 116 or 111) and
    // the edit to focus; 0 when the settings are valid.
    UINT ValidateSettings(int& nIDFocus) const;

    CString m_strSequence;
    CString m_strPreview;
    TrimPreviewWnd m_wndPreview;
    int m_nKeptEnd;
    int m_nKeptStart;

    int m_bTrimLeft;
    int m_bTrimRight;
    int m_nRightTrimCutoff;
    int m_nLeftTrimCutoff;
    int m_nRightTrimType;
    int m_nRightTrimWindow;
    int m_nRightTrimN;
    int m_bShowTraceDlg;

    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnHelpInfo(HELPINFO* pHelpInfo) override;
    void OnMove(int x, int y) override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void ReadSettings();
    void WriteSettings();
    // Reads the controls and validates; shows the first failure.
    BOOL ReadAndValidate();
    void OnTrimLeft();
    void OnTrimRight();
    void OnRadio();
    void OnApply();
    void EnableControls(BOOL bTrimLeft, BOOL bTrimRight, BOOL bFixed);
};
