// HVFileDialog: the type-change rule.
#include "utilities/HVFileDialog.h"

#include <cstring>

IMPLEMENT_DYNAMIC(HVFileDialog, CFileDialog)

HVFileDialog::HVFileDialog(int bOpenFileDialog, const char* lpszDefExt, const char* lpszFileName,
                           unsigned long dwFlags, const char* lpszFilter, CWnd* pParentWnd)
    : CFileDialog(bOpenFileDialog, lpszDefExt, lpszFileName, static_cast<DWORD>(dwFlags), lpszFilter, pParentWnd)
{
}

HVFileDialog::~HVFileDialog() = default;

CString HVFileDialog::FilterExtension(const char* lpszFilter, DWORD nFilterIndex)
{
    // The chosen (description, pattern) pair; the list ends at an empty
    // description or pattern.
    const char* description = nullptr;
    const char* pattern = nullptr;
    DWORD k = 0;
    // Entries are NUL-separated description and pattern pairs counted from 1, so an index of 0 or
    // past the end matches nothing and gives an empty result.
    for (const char* p = lpszFilter; p && *p;) {
        const char* d = p;
        p += std::strlen(p) + 1;
        if (!*p)
            break;
        const char* pat = p;
        p += std::strlen(p) + 1;
        if (++k == nFilterIndex) {
            description = d;
            pattern = pat;
            break;
        }
    }
    if (!description)
        return CString();
    CString group = pattern;
    const CString desc = description;
    const int close = desc.ReverseFind(')');
    // Scans back from the last ')' to its '('. "FASTA (Sequin) (*.nt;*.fa)" gives the group
    // "*.nt;*.fa", whose first pattern "*.nt" yields ".nt".
    if (close > 0) {
        int open = close - 1;
        while (open >= 0 && desc[open] != '(')
            --open;
        if (open >= 0)
            group = desc.Mid(open + 1, close - open - 1);
    }
    const int semicolon = group.Find(';');
    CString first = semicolon >= 0 ? group.Left(semicolon) : group;
    first.TrimLeft();
    first.TrimRight();
    // Needs at least "*." plus one character, so "*." or "nt" give empty.
    if (first.GetLength() < 3 || first[0] != '*' || first[1] != '.')
        return CString();
    CString extension = first.Mid(1);
    // "*.*" gives ".*", which still holds a wildcard and is rejected.
    if (extension.FindOneOf("*?") >= 0)
        return CString();
    return extension;
}

void HVFileDialog::OnTypeChange()
{
    const CString extension = FilterExtension(m_ofn.lpstrFilter, m_ofn.nFilterIndex);
    if (extension.IsEmpty())
        return;
    // An empty title means there is no name to extend, so the box is left alone.
    const CString title = GetFileTitle();
    if (title.IsEmpty())
        return;
    SetControlText(IDC_FILE_NAME, title + extension);
}
