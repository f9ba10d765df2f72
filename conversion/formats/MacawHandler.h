#pragma once
// MacawHandler: Macaw alignment data files (read only).
//
// Format notes:
// - Names and titles come from the block that begins with "sequences"
//   (column 1): an id line has its first "id" at index 2; the line after an
//   id line is always taken as its title line, whatever it holds.
// - Aligned texts, gaps included, come from the "gap-seq" entries after the
//   "worksheet" line, in order: the i-th id and the i-th gap-seq belong
//   together. A "gap-seq" at column 1 is not taken.
// - A gap-seq text runs from after its first double quote over the
//   following lines up to and including the first line holding a double
//   quote; trailing quotes and commas are then removed.
// - More gap-seq entries than id lines end in the index error.
// - All tests are case-sensitive.
#include "conversion/FormatHandler.h"

class MacawHandler : public FormatHandler
{
public:
    MacawHandler(HVStdioFile* pFile, const char* lpszFileName);
    ~MacawHandler() override;

    int GetSeqCount() override;
    int GetSeqArray(CPtrArray* pArray) override;

    // Number of id lines in the "sequences" block; -1 until counted.
    int m_nSeqCount;

private:
    BOOL SeekToLineBeginning(const char* lpszPrefix, BOOL bProgress);
    void ReadNames(CPtrArray* pArray, int nBase);
    void ReadSequences(CPtrArray* pArray, int nBase);
};
