#pragma once
// AlignmentProcessingDialog: the modal "Alignment processing" dialog
// (template 5004) that chooses how the alignment writers make the texts one
// length and which columns they remove.
//
// Settings, profile section "Alignments" (default when the key is missing):
//   "SizeOpt"      1: 0 truncate to the shortest text, 1 pad to the longest
//   "RemEmpty"     0: remove columns holding only gap characters
//   "RemGaps"      0: remove columns holding any gap character
//   "RemOthers"    0: remove columns holding anything outside GATCU/gatcu/gaps
//   "ShowAlignDlg" 1: show the dialog; 0 applies the stored settings silently
//
// The radio group's value is the button's index in template order: Truncate
// (1008) is 0 and Pad (1009) is 1, although Pad is drawn above Truncate.
// A stored "SizeOpt" other than 0 or 1 (the dialog never writes one) is read
// as the default, pad, so the dialog shows and applies a real choice.
#include "platform/afx.h"

class AlignmentProcessingDialog : public CDialog
{
public:
    enum { IDD = 5004 };
    enum
    {
        IDC_TRUNCATE = 1008,  // first radio button: SizeOpt 0
        IDC_PAD = 1009,       // SizeOpt 1
        IDC_REM_EMPTY = 1056,
        IDC_REM_GAPS = 1057,
        IDC_REM_OTHERS = 1061,
        IDC_SHOW = 5014,
    };
    enum { kTruncate = 0, kPad = 1 };

    explicit AlignmentProcessingDialog(CWnd* pParent = nullptr);

    int m_bRemEmpty;
    int m_bRemGaps;
    int m_bRemOthers;
    int m_nSizeOpt;
    int m_bShowAlignDlg;

    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnHelpInfo(HELPINFO* pHelpInfo) override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
