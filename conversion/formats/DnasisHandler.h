#pragma once
// DnasisHandler: DNASIS sequence files, one nucleotide sequence per file.
//
// Format notes:
// - The header ends at the first line containing "SEQ" anywhere (so
//   "SEQUENCE DATA" counts); the sequence lines follow up to a line containing
//   "//". Without either, the read fails and leaves one empty record.
// - The record is named after the file; the format has no description.
// - The writer writes the first record only: "DNASIS", "SEQ", then lines of
//   five blanks and up to 60 characters in groups of ten, and a closing "//"
//   without a line end.
#include "conversion/FormatHandler.h"

class DnasisHandler : public FormatHandler
{
public:
    DnasisHandler(HVStdioFile* pFile, const char* lpszFileName);
    ~DnasisHandler() override;

    int GetSeqArray(CPtrArray* pArray) override;
    int PutSeqArray(CPtrArray* pArray) override;
};
