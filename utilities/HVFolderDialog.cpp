// HVFolderDialog: the back end's folder picker behind Show.
#include "utilities/HVFolderDialog.h"

// Both texts are moved in; the header says nothing reads m_strText.
HVFolderDialog::HVFolderDialog(CString strFolderName, CString strText)
    : m_strFolderName(std::move(strFolderName)), m_strText(std::move(strText))
{
}

HVFolderDialog::HVFolderDialog(const HVFolderDialog& other) = default;
HVFolderDialog& HVFolderDialog::operator=(const HVFolderDialog& other) = default;
HVFolderDialog::~HVFolderDialog() = default;

CString HVFolderDialog::GetFolderName()
{
    return m_strFolderName;
}

// The main window, when there is one, owns the picker. The start folder goes to the back end as
// m_strFolderName. Only FolderChosen replaces the stored name and returns 1. FolderUnavailable
// shows the error box first, and every other outcome returns 0.
int HVFolderDialog::Show()
{
    CWinApp* app = AfxGetApp();
    CWnd* pMain = app ? app->m_pMainWnd : nullptr;
    CString folder;
    switch (AfxGetBackend()->BrowseForFolder(pMain, "", m_strFolderName, folder)) {
    case CBackend::FolderChosen:
        m_strFolderName = folder;
        return 1;
    case CBackend::FolderUnavailable:
        MessageBox(pMain, "Failed to create dialog", "Halvorsk", MB_OK | MB_ICONERROR);
        return 0;
    default:
        return 0;
    }
}
