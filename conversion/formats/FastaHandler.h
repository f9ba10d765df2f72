#pragma once
// FastaHandler: FASTA files (read and write) and FASTA (Strict) (write).
//
// Format notes:
// - A header line starts with '>'. Everything up to the last '|' is a prefix
//   and is dropped; the name ends at the first blank or comma, the rest
//   (left-trimmed, so a comma stays at its start) is the description. A
//   header whose text starts with a blank or comma is all name.
// - Lines before the first header are ignored; lines that begin with "^^"
//   are ignored wherever they stand (DNAStar's variant marks them).
// - Sequence lines are appended as they are; the finishing pass then drops
//   digits, blanks and everything else that is not a residue or gap.
// - The writer writes names and sequences only (no descriptions), 60
//   residues a line, no blank lines. Strict mode limits names to 8
//   characters and makes them unique in the "%.6s~%d" pattern.
#include "conversion/FormatHandler.h"

class FastaHandler : public FormatHandler
{
public:
    FastaHandler(HVStdioFile* pFile, const char* lpszFileName);
    ~FastaHandler() override;

    int GetSeqCount() override;
    int GetSeqArray(CPtrArray* pArray) override;
    int PutSeqArray(CPtrArray* pArray) override;

    // Splits one header line (with its '>') into name and description.
    static void ParseHeader(const CString& strLine, CSequence* pSeq);

    int m_bStrict;
};
