#pragma once
// HVBrowseForFolder: a file dialog class of its own with the standard
// behaviour; typed characters go on to the default processing.
#include "platform/afx.h"
#include "utilities/HvuExport.h"

class HVU_API HVBrowseForFolder : public CFileDialog {
    DECLARE_DYNAMIC(HVBrowseForFolder)
public:
    HVBrowseForFolder(int bOpenFileDialog, const char* lpszDefExt = nullptr, const char* lpszFileName = nullptr,
                      unsigned long dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                      const char* lpszFilter = nullptr, CWnd* pParentWnd = nullptr);
    ~HVBrowseForFolder() override;

protected:
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) override;
};
