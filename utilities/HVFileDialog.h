#pragma once
// HVFileDialog: a file dialog whose file-name box follows the file type:
// picking another type puts that type's extension on the name typed so far
// (its title, the name without extension).
//
// The extension comes from the chosen filter entry: the last "(...)" group
// of its description (the whole pattern when the description has none), the
// first pattern of the group, without its leading "*". Descriptions may hold
// other parentheses ("FASTA (Sequin) (*.nt)" gives ".nt"). A wildcard
// extension ("*.*"), a pattern that is not "*.ext", or an empty title leaves
// the name as it is.
#include "platform/afx.h"
#include "utilities/HvuExport.h"

class HVU_API HVFileDialog : public CFileDialog {
    DECLARE_DYNAMIC(HVFileDialog)
public:
    HVFileDialog(int bOpenFileDialog, const char* lpszDefExt = nullptr, const char* lpszFileName = nullptr,
                 unsigned long dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, const char* lpszFilter = nullptr,
                 CWnd* pParentWnd = nullptr);
    ~HVFileDialog() override;

protected:
    void OnTypeChange() override;
    // The extension (".nt") of entry nFilterIndex (1-based) of a filter in
    // OPENFILENAME form; empty when the rule leaves the name alone.
    static CString FilterExtension(const char* lpszFilter, DWORD nFilterIndex);
};
