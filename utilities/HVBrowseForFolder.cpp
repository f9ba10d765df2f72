// HVBrowseForFolder: a file dialog passing typed characters on.
#include "utilities/HVBrowseForFolder.h"

// Provides runtime class information with CFileDialog as the base, pairing with DECLARE_DYNAMIC in
// the header.
IMPLEMENT_DYNAMIC(HVBrowseForFolder, CFileDialog)

HVBrowseForFolder::HVBrowseForFolder(int bOpenFileDialog, const char* lpszDefExt, const char* lpszFileName,
                                     unsigned long dwFlags, const char* lpszFilter, CWnd* pParentWnd)
    : CFileDialog(bOpenFileDialog, lpszDefExt, lpszFileName, static_cast<DWORD>(dwFlags), lpszFilter, pParentWnd)
{
}

HVBrowseForFolder::~HVBrowseForFolder() = default;

void HVBrowseForFolder::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    (void)nChar;
    (void)nRepCnt;
    (void)nFlags;
    // The parameters go unused because Default forwards the message being handled, with its
    // original arguments, to the default window procedure.
    Default();
}
