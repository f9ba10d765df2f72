#pragma once
// DcseHandler: DCSE alignment files (read only).
//
// Format notes:
// - Line 1 gives the column range "[P|D|R] first last"; the alignment length
//   is last - first. Lines 2 to 4 are header lines and are skipped. Numbers
//   beyond the int range stop at its ends rather than wrapping.
// - Every later line long enough holds one aligned sequence in its first
//   2L + 2 characters and the sequence name from index 2L + 9 on.
// - Lines containing "Helix numbering" are annotation and never read.
// - A line long enough to be counted (L characters) but too short to be read
//   (under L + 8) leaves an empty record at the end of the array.
// - Residues: the capital letters without J and O, and '-', compared in
//   upper case; a lower-case 'o' is a gap; everything else is dropped.
#include "conversion/FormatHandler.h"

class DcseHandler : public FormatHandler
{
public:
    DcseHandler(HVStdioFile* pFile, const char* lpszFileName);
    ~DcseHandler() override;

    int GetSeqCount() override;
    int GetSeqArray(CPtrArray* pArray) override;

    // The residue filter applied in place of CleanSequence.
    static CString FilterResidues(const CString& strText);

    // Alignment length from the first line; 0 until GetSeqCount has run.
    int m_nAlignLength;

private:
    // Reads and checks the first line; sets m_nAlignLength. FALSE: invalid.
    BOOL ReadHeader();
};
