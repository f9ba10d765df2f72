#pragma once
// HVFolderDialog: a folder picker (the back end's), owned by the
// application's main window. A value: copies copy both texts.
//
// Show returns 1 and keeps the chosen folder's full path when the user
// chose one; 0 when the user cancelled, and 0 after the message
// "Failed to create dialog" (caption "Halvorsk", error icon) when no picker
// can be shown. Either way a 0 leaves the folder name as it was. The picker
// starts in the current folder name when it names one.
#include "platform/afx.h"
#include "utilities/HvuExport.h"

class HVU_API HVFolderDialog {
public:
    HVFolderDialog(CString strFolderName, CString strText);
    HVFolderDialog(const HVFolderDialog& other);
    HVFolderDialog& operator=(const HVFolderDialog& other);
    ~HVFolderDialog();

    CString GetFolderName();
    int Show();

protected:
    CString m_strFolderName;
    CString m_strText;  // kept, used by no operation
};
