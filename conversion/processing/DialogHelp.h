#pragma once
// Context help of the export dialogs: a help request on a control asks the
// help system for the popup 0x80000000 + template id * 65536 + control id.
#include "platform/afx.h"

inline void ShowControlHelpPopup(CWnd& dlg, UINT nIDTemplate, const HELPINFO* pHelpInfo)
{
    if (pHelpInfo == nullptr || pHelpInfo->iContextType != HELPINFO_WINDOW)
        return;
    const DWORD_PTR dwContext =
        0x80000000u + static_cast<DWORD_PTR>(nIDTemplate) * 65536u + static_cast<DWORD>(pHelpInfo->iCtrlId & 0xFFFF);
    dlg.WinHelp(dwContext, HELP_CONTEXTPOPUP);
}
