// CSeqio members for the host's file dialogs and format lists: filter
// strings built from the catalogue, the mapping from a filter position back
// to a format index, user-ordered format lists kept in the profile, and the
// eight-plus-three names of IBI/Pustell files.
//
// A format list is a CPtrArray of pointers to heap ints (format indices);
// the caller owns and deletes them. In the profile a list is one string:
// the indices in decimal separated by single spaces.
#include <algorithm>
#include <cctype>
#include <climits>
#include <cstring>
#include <vector>

#include "conversion/Catalogue.h"
#include "conversion/FormatOrderDialog.h"
#include "conversion/Seqio.h"
#include "conversion/StringTokenizer.h"
#include "platform/TextNumbers.h"

namespace
{
const char s_szAllFiles[] = "All files (*.*)|*.*|";

// "Name (patterns)|patterns|" for one catalogue row.
CString FilterEntry(const _formatInfo& row, int bAminoFirst)
{
    // Both patterns come from the row's two extensions. With nucleotide extension "x", protein
    // extension "y" and bAminoFirst set, the entry is "Name (*.y;*.x)|*.y;*.x|". When the two
    // extensions are equal it is just "Name (*.x)|*.x|".
    CString strNucleotide, strProtein, strPatterns;
    strNucleotide.Format("*.%s", row.m_lpszNucleotideExt);
    strProtein.Format("*.%s", row.m_lpszProteinExt);
    if (strNucleotide == strProtein)
        strPatterns = strNucleotide;
    else if (bAminoFirst)
        strPatterns.Format("%s;%s", (const char*)strProtein, (const char*)strNucleotide);
    else
        strPatterns.Format("%s;%s", (const char*)strNucleotide, (const char*)strProtein);
    CString strEntry;
    strEntry.Format("%s (%s)|%s|", row.m_lpszName, (const char*)strPatterns, (const char*)strPatterns);
    return strEntry;
}

// A row counts for export when it is writable and shares at least one bit with nMask.
// LoadDefaultFormatListOrder instead needs every bit of the mask.
bool IsExportRow(const _formatInfo& row, int nMask)
{
    return (row.m_nFlags & FORMAT_WRITE) != 0 && (row.m_nFlags & static_cast<unsigned int>(nMask)) != 0;
}


int FormatAt(CPtrArray& arr, int i)
{
    return *static_cast<int*>(arr.GetAt(i));
}

// Deletes the heap ints from nFirst to the end and shrinks the array to nFirst; entries before
// nFirst stay with the caller.
void DeleteFrom(CPtrArray& arr, int nFirst)
{
    for (int i = nFirst; i < static_cast<int>(arr.GetSize()); i++)
        delete static_cast<int*>(arr.GetAt(i));
    arr.SetSize(nFirst);
}
} // namespace

CString CSeqio::GetFilterString(int nMask, int bAminoFirst, int bAllFiles)
{
    CString strFilter;
    for (const _formatInfo& row : g_seqioCatalogue)
    {
        if (IsExportRow(row, nMask))
            strFilter += FilterEntry(row, bAminoFirst);
    }
    if (bAllFiles)
        strFilter += s_szAllFiles;
    // Entries are in catalogue order. This bar after the last entry's own bar gives the "||" that
    // ends an MFC filter string.
    strFilter += "|";
    return strFilter;
}

CString CSeqio::GetImportFilterString()
{
    CString strFilter = s_szAllFiles;
    for (const _formatInfo& row : g_seqioCatalogue)
    {
        if (row.m_nFlags & FORMAT_READ)
            strFilter += FilterEntry(row, 0);
    }
    strFilter += "|";
    return strFilter;
}

// Maps a position among the export rows back to a catalogue index; the all-files entry comes last,
// so it shifts no position. If rows 0 and 2 qualify and row 1 does not, sub-index 1 gives 2. A
// position with no matching row, a negative one included, reaches Fatal after the loop.
int CSeqio::GetIndexFromSubIndex(int nSubIndex, int nMask)
{
    if (nSubIndex > SEQIO_FORMAT_COUNT)
        Fatal(SEQIO_ERR_FORMATINDEX);
    int nPosition = 0;
    for (int i = 0; i < SEQIO_FORMAT_COUNT; i++)
    {
        if (!IsExportRow(g_seqioCatalogue[i], nMask))
            continue;
        if (nPosition == nSubIndex)
            return i;
        nPosition++;
    }
    Fatal(SEQIO_ERR_FORMATINDEX);
    return -1;
}

// Prefixes "A" for amino or "C" otherwise, then takes seven characters, plus a dot and the next
// three for names of eight or more characters; spaces become underscores. For example, "PLASMID12"
// gives "CPLASMID.12".
CString CSeqio::MakeIBIFileName(CString strName, int bAmino)
{
    CString strFile = bAmino ? "A" : "C";
    strFile += strName.Left(7);
    if (strName.GetLength() >= 8)
        strFile += "." + strName.Mid(7, 3);
    strFile.Replace(' ', '_');
    return strFile;
}

// Answers 1 or 0 from the last path component only. The base must be 1 to 8 characters, the
// extension at most 3, and the first letter, case ignored, must be 'A' when bAmino is exactly 1
// and 'C' otherwise.
int CSeqio::VerifyIBIFileName(CString strPath, int bAmino)
{
    // Both separators: host paths may be Windows-style or native.
    const int nSlash = std::max(strPath.ReverseFind('\\'), strPath.ReverseFind('/'));
    const CString strFile = strPath.Mid(nSlash + 1);
    const int nDot = strFile.ReverseFind('.');
    const CString strBase = nDot >= 0 ? strFile.Left(nDot) : strFile;
    const CString strExt = nDot >= 0 ? strFile.Mid(nDot + 1) : CString();
    if (strBase.IsEmpty() || strBase.GetLength() > 8 || strExt.GetLength() > 3)
        return 0;
    const char cFirst = static_cast<char>(std::toupper(static_cast<unsigned char>(strBase[0])));
    return cFirst == (bAmino == 1 ? 'A' : 'C') ? 1 : 0;
}

// Appends to arrFormats, so nFirst marks where the stored entries begin; every token is added and
// VerifyFormatList then judges the whole array. If the profile value is empty or rejected, only
// the appended ints are freed and the default order is loaded.
int CSeqio::LoadFormatListOrder(CPtrArray& arrFormats, const char* lpszSection, const char* lpszEntry,
                                unsigned int nMask)
{
    const CString strStored = AfxGetApp()->GetProfileString(lpszSection, lpszEntry);
    if (strStored.IsEmpty())
        return LoadDefaultFormatListOrder(arrFormats, nMask);

    const int nFirst = static_cast<int>(arrFormats.GetSize());
    StringTokenizer tokens(strStored);
    while (tokens.HasMoreTokens())
        arrFormats.Add(new int(AtoiSaturated(tokens.NextToken())));
    if (VerifyFormatList(arrFormats, nMask))
        return 1;

    DeleteFrom(arrFormats, nFirst);
    return LoadDefaultFormatListOrder(arrFormats, nMask);
}

// Adds the id of each row whose flags hold all bits of nMask (a zero mask takes every row), then
// sorts the whole array by name. Returns 0 with the array unchanged when no row qualifies.
int CSeqio::LoadDefaultFormatListOrder(CPtrArray& arrFormats, unsigned int nMask)
{
    int nAdded = 0;
    for (const _formatInfo& row : g_seqioCatalogue)
    {
        if ((row.m_nFlags & nMask) == nMask)
        {
            arrFormats.Add(new int(row.m_nId));
            nAdded++;
        }
    }
    if (nAdded == 0)
        return 0;

    // By name in byte order; equal names keep their order (the two DNAStar
    // rows stay 7, 26), as an adjacent-swap sort on "strictly smaller" does.
    std::vector<void*> items(static_cast<size_t>(arrFormats.GetSize()));
    for (size_t i = 0; i < items.size(); i++)
        items[i] = arrFormats.GetAt(static_cast<int>(i));
    std::vector<const char*> names(items.size());
    for (size_t i = 0; i < items.size(); i++)
        names[i] = GetFormatName(*static_cast<int*>(items[i]));
    std::vector<size_t> order(items.size());
    for (size_t i = 0; i < order.size(); i++)
        order[i] = i;
    // Only the pointer order changes: positions are sorted and the same ints are put back. strcmp
    // order puts "Z" before "a".
    std::stable_sort(order.begin(), order.end(),
                     [&names](size_t a, size_t b) { return std::strcmp(names[a], names[b]) < 0; });
    for (size_t i = 0; i < order.size(); i++)
        arrFormats.SetAt(static_cast<int>(i), items[order[i]]);
    return 1;
}

// Passes when the size, from 1 to the catalogue size, equals the default list's and each default
// format occurs. With default {3, 9}, "9 3" passes, "9 9" fails on the missing 3, and "9 3 5"
// fails on size.
int CSeqio::VerifyFormatList(CPtrArray& arrFormats, unsigned int nMask)
{
    const int nSize = static_cast<int>(arrFormats.GetSize());
    if (nSize < 1 || nSize > SEQIO_FORMAT_COUNT)
        return 0;

    CPtrArray arrDefault;
    int bValid = LoadDefaultFormatListOrder(arrDefault, nMask) && arrDefault.GetSize() == nSize ? 1 : 0;
    for (int i = 0; bValid && i < nSize; i++)
    {
        const int nFormat = FormatAt(arrDefault, i);
        bool bFound = false;
        for (int j = 0; j < nSize && !bFound; j++)
            bFound = FormatAt(arrFormats, j) == nFormat;
        if (!bFound)
            bValid = 0;
    }
    DeleteFrom(arrDefault, 0);
    return bValid;
}

// Entries follow the list's order, not the catalogue's, so a filter position maps back through
// arrFormats rather than through GetIndexFromSubIndex.
CString CSeqio::LoadFilterString(CPtrArray& arrFormats, int bAminoFirst)
{
    CString strFilter;
    for (int i = 0; i < static_cast<int>(arrFormats.GetSize()); i++)
    {
        // An index outside the catalogue ends in Fatal(4), not in a read
        // past the table.
        const int nFormat = FormatAt(arrFormats, i);
        CheckedFlags(nFormat);
        strFilter += FilterEntry(g_seqioCatalogue[nFormat], bAminoFirst);
    }
    strFilter += "|";
    return strFilter;
}

// The return is DoModal's result; the profile is written only through the dialog's OK.
int CSeqio::DoEditFormatList(unsigned int nMask, const char* lpszPrompt, const char* lpszSection,
                             const char* lpszEntry)
{
    FormatOrderDialog dlg;
    dlg.m_lpszSection = lpszSection;
    dlg.m_lpszEntry = lpszEntry;
    dlg.m_nMask = nMask;
    dlg.m_strPrompt = lpszPrompt;
    return static_cast<int>(dlg.DoModal());
}
