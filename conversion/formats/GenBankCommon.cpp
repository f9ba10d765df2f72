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

void FormatHandler::CountBases(const CString& strText, int& nA, int& nC, int& nG, int& nT, int& nOthers)
{
    nA = nC = nG = nT = nOthers = 0;
    const char* p = strText;
    const int nLength = strText.GetLength();
    for (int i = 0; i < nLength; ++i)
    {
        switch (p[i])
        {
        case 'A': case 'a': ++nA; break;
        case 'C': case 'c': ++nC; break;
        case 'G': case 'g': ++nG; break;
        case 'T': case 't': ++nT; break;
        default: ++nOthers; break;
        }
    }
}
