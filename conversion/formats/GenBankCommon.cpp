// Wording helpers of the GenBank family writers (GenBank, IBI/Pustell,
// DNAStar): molecule and unit names, the length text and the base counts.
#include "conversion/FormatHandler.h"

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

// One pass of byte counts (no branch per character), then the five sums.
void FormatHandler::CountBases(const CString& strText, int& nA, int& nC, int& nG, int& nT, int& nOthers)
{
    size_t counts[256] = {};
    const unsigned char* p = reinterpret_cast<const unsigned char*>(static_cast<const char*>(strText));
    const size_t nLength = static_cast<size_t>(strText.GetLength());
    for (size_t i = 0; i < nLength; ++i)
        ++counts[p[i]];
    nA = static_cast<int>(counts[static_cast<unsigned char>('A')] + counts[static_cast<unsigned char>('a')]);
    nC = static_cast<int>(counts[static_cast<unsigned char>('C')] + counts[static_cast<unsigned char>('c')]);
    nG = static_cast<int>(counts[static_cast<unsigned char>('G')] + counts[static_cast<unsigned char>('g')]);
    nT = static_cast<int>(counts[static_cast<unsigned char>('T')] + counts[static_cast<unsigned char>('t')]);
    nOthers = static_cast<int>(nLength) - nA - nC - nG - nT;
}
