#pragma once
// ClustalHandler: Clustal multiple alignments (catalogue index 2).
//
// Reading:
//  - The first line is the header; it is skipped without being examined.
//  - A line that is empty or begins with a space (blank and conservation
//    lines) separates blocks. A block's first line belongs to record 0 and the
//    next count - 1 lines, whatever they hold, to records 1, 2, ... in order,
//    so a blank line inside a block is read as a record's line.
//  - Columns 0-15 are the name field; names are taken from the first block
//    only. Everything from column 16 on is sequence text; residue counts and
//    spaces are dropped by the finishing pass.
//  - Names longer than the field (ClustalW writes up to 30 characters): when
//    column 16 lies inside the line's first word, the name is that whole word
//    and the text starts after the blanks that follow it.
//  - A record line shorter than 16 characters is an index error (117).
//  - Records the host already had in the array are left alone; the answer is
//    the number of records appended.
//
// Writing:
//  - Header "CLUSTAL W (1.7) multiple sequence alignment", then blocks of 60
//    columns, each followed by two line ends (no conservation line).
//  - The name column is 17 characters wide: the record's name cut to 11
//    characters, blanks in it written as "_" (other readers end a name at
//    the first blank); names are not made unique.
//  - An empty record list, or a cancelled alignment step, writes no file and
//    answers 0; an alignment left with no columns is written as a header.
#include "conversion/FormatHandler.h"

class ClustalHandler : public FormatHandler
{
public:
    ClustalHandler(HVStdioFile* pFile, const char* lpszFileName);
    ~ClustalHandler() override;

    int GetSeqCount() override;
    int GetSeqArray(CPtrArray* pArray) override;
    int PutSeqArray(CPtrArray* pArray) override;

    int m_nSeqCount;    // found by the last count; -1 before any

private:
    void AddLine(CSequence* pSeq, const CString& strLine, bool bFirstBlock);
};
