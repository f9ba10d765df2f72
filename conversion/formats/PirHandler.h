#pragma once
// PirHandler: PIR/NBRF files (read and write).
//
// Format notes:
// - A header is a line beginning with '>'; the name is what follows its
//   first ';' (a header without ';' is all name, '>' included).
// - The line after a header is always the description, whatever it holds.
// - Empty lines are ignored; the closing '*' stays in the sequence.
// - Lines that begin with a letter and ';' are annotation (full PIR entries
//   put "C;Species: ...", "R;...", "F;..." after the sequence) and are
//   skipped.
// - The writer uses "P1;" for proteins and "DL;" for everything else, names
//   of at most 8 characters made unique, 50 residues a line, no '*' added.
#include "conversion/FormatHandler.h"

class PirHandler : public FormatHandler
{
public:
    PirHandler(HVStdioFile* pFile, const char* lpszFileName);
    ~PirHandler() override;

    int GetSeqCount() override;
    int GetSeqArray(CPtrArray* pArray) override;
    int PutSeqArray(CPtrArray* pArray) override;
};
