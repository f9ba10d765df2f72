#pragma once
// DnaStarHandler: DNAStar files, a GenBank-like header followed by a line
// holding "^^" and the whole sequence on the next line.
//
// Format notes:
// - One record per file. The LOCUS name may carry a "GB:" or "EMBL:" prefix;
//   without a name the record takes the file's name.
// - The first line containing "^^" that does not begin with "^^:" announces
//   the sequence line; without it the sequence is empty.
// - The writer writes the first record only (empty list: no file, 0): LOCUS,
//   DEFINITION, ACCESSION, BASE COUNT, "ORIGIN", "^^" and the sequence with
//   no line end after it.
#include "conversion/formats/GenBankHandler.h"

class DnaStarHandler : public GenBankHandler
{
public:
    DnaStarHandler(HVStdioFile* pFile, const char* lpszFileName);
    ~DnaStarHandler() override;

    int GetSeqArray(CPtrArray* pArray) override;
    int PutSeqArray(CPtrArray* pArray) override;
};
