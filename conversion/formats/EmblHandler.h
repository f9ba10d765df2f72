#pragma once
// EmblHandler: EMBL and Swiss-Prot flat files (read only; both by the same
// rules).
//
// Format notes:
// - Entries are counted in advance as the lines that begin with "ID" at
//   column 1; while reading, an "ID" line may be indented. Only as many
//   entries as were counted are read, in file order.
// - The name is the second blank-separated word of the ID line, without the
//   ';' that ends it on today's ID lines ("ID   X56734; SV 1; ...").
// - The description is the last "DE" line of the entry (from column 6), not
//   joined across lines.
// - The accession is the primary accession: the first number of the entry's
//   first "AC" line, without its ';' (later AC lines hold secondary numbers).
// - The sequence block runs from "SQ" to the first line that contains "//";
//   an entry without "SQ" (a CON entry) has an empty sequence.
#include "conversion/FormatHandler.h"

class EmblHandler : public FormatHandler
{
public:
    EmblHandler(HVStdioFile* pFile, const char* lpszFileName);
    ~EmblHandler() override;

    int GetSeqCount() override;
    int GetSeqArray(CPtrArray* pArray) override;

    // The primary accession of one AC line ("AC   X56734; S46826;" gives X56734).
    static CString ParseAccession(const CString& strLine);
};
