// Wording helpers of the GenBank family writers (GenBank, IBI/Pustell,
// DNAStar): molecule and unit names, the length text and the base counts.
#include "conversion/FormatHandler.h"

#include <cstddef>

CString FormatHandler::GetMoleculeName(int nType)
{
    switch (nType)
    {
    case SEQTYPE_DNA: return "DNA";
    case SEQTYPE_RNA: return "RNA";
    case SEQTYPE_PROTEIN: return "PRT";
    case SEQTYPE_NUCLEOTIDE: return "NUC";
    default: return "";
    }
}

CString FormatHandler::GetUnitName(int nType)
{
    switch (nType)
    {
    case SEQTYPE_DNA:
    case SEQTYPE_RNA:
    case SEQTYPE_NUCLEOTIDE: return "bp";
    case SEQTYPE_PROTEIN: return "aa";
    default: return "";
    }
}

CString FormatHandler::GetLengthText(int nLength)
{
    CString str;
    str.Format("%d", nLength);
    return str;
}

namespace
{
// How many bytes equal the lower-case letter c once folded to lower case
// (only the two cases of that letter fold to it). A plain loop the compiler
// turns into vector code.
int CountFolded(const unsigned char* p, size_t nLength, unsigned char c)
{
    size_t n = 0;
    for (size_t i = 0; i < nLength; ++i)
        n += (p[i] | 0x20) == c ? 1 : 0;
    return static_cast<int>(n);
}
} // namespace

// Four vectorised counting passes over a text that stays in the cache.
void FormatHandler::CountBases(const CString& strText, int& nA, int& nC, int& nG, int& nT, int& nOthers)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(static_cast<const char*>(strText));
    const size_t nLength = static_cast<size_t>(strText.GetLength());
    nA = CountFolded(p, nLength, 'a');
    nC = CountFolded(p, nLength, 'c');
    nG = CountFolded(p, nLength, 'g');
    nT = CountFolded(p, nLength, 't');
    nOthers = static_cast<int>(nLength) - nA - nC - nG - nT;
}
