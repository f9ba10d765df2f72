#pragma once
// GenBankHandler: GenBank flat files (read and write); base of the IBI/Pustell
// and DNAStar handlers, which reuse its reader and its line writers.
//
// Format notes:
// - Only LOCUS (name from columns 13-22; a name that fills those columns
//   and runs on is taken whole, up to the next blank), DEFINITION (with continuation
//   lines indented by 12 blanks), ACCESSION (first word from column 13),
//   VERSION (the number after "GI:") and the ORIGIN block are read; every
//   other line, the feature table included, is ignored.
// - A record ends at "//" or after its ORIGIN block; the ORIGIN block ends
//   at the first line that contains "//" anywhere. A record without either
//   runs on into the following ones.
// - A DEFINITION or ACCESSION of "-" reads as empty.
// - Escape during reading stops it: the records so far stay, unfinished.
// - The writer writes every record: LOCUS with today's date, DEFINITION and
//   ACCESSION (left out when empty, wrapped at 68 columns), NID/PID only for
//   a record that carries a GenInfo number, BASE COUNT for nucleotides, and
//   the numbered ORIGIN block.
// - LOCUS lines never cut the name or the length: a name of more than 10
//   characters or a length wider than its columns pushes the rest of the
//   line to the right, with at least one blank between name and length, as
//   today's GenBank files do.
// - Records the host already had in the array are left alone (no finishing
//   pass); the answer is the number of records in the array after reading.
#include "conversion/FormatHandler.h"

class PlainWriter;

class GenBankHandler : public FormatHandler
{
public:
    GenBankHandler(HVStdioFile* pFile, const char* lpszFileName);
    ~GenBankHandler() override;

    int GetSeqArray(CPtrArray* pArray) override;
    int PutSeqArray(CPtrArray* pArray) override;

    // Line writers shared by the family; each appends its text to out.
    void WriteLocusLine(PlainWriter& out, const CSequence* pSeq);
    void WriteKeywordField(PlainWriter& out, const char* lpszKeyword, const CString& strText);
    void WriteBaseCount(PlainWriter& out, const CSequence* pSeq);
    void WriteOriginBlock(PlainWriter& out, const CSequence* pSeq);
    // The ACCESSION line's first word from column 13 ("-" gives empty).
    static void ReadAccession(const CString& strLine, CSequence* pSeq);
    // The record name of a LOCUS line (empty when the line is shorter than
    // 23 characters).
    static CString ReadLocusName(const CString& strLine);
    // Name and length of a LOCUS line: the name left-aligned in 10 columns
    // and the length right-aligned in the nLengthWidth columns after them;
    // whatever does not fit widens the text, never cut.
    static CString LocusNameAndLength(const CString& strName, const CString& strLength, int nLengthWidth);

protected:
    // Applies the reader's finishing pass to elements nFirst.. of the array.
    void FinishRecords(CPtrArray* pArray, int nFirst);
    // Today's date as "5-MAR-2026" (local time of the platform clock).
    static CString GenBankDate();
};
