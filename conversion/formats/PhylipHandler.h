#pragma once
// PhylipHandler: interleaved PHYLIP alignments (catalogue index 18).
//
// The catalogue's "PHYLIP Sequential" row (19) has no capability at all and
// no handler: a file recognised as sequential PHYLIP cannot be read.
//
// Reading:
//  - The record count is the number at the start of line 1; the rest of the
//    line is ignored. A count of 0, a missing or negative number, or a count
//    larger than the file could hold means no records.
//  - A block starts at the first non-empty line; it and the next count - 1
//    lines, whatever they hold, belong to records 0, 1, ... in order.
//  - In the first block a line's first 10 characters are the name (trailing
//    white space removed) and the rest is text; a first-block line shorter
//    than 10 characters is an index error (117). In later blocks the whole
//    line is text. Spaces are dropped by the finishing pass.
//
// Writing:
//  - Header "%5d%7d" (records, columns); blocks of 50 columns in groups of
//    ten, the first block with the names (made unique, cut to 8, spaces as
//    "_") padded to 10 characters, later blocks indented so that every
//    block's text starts in column 10. Every block is followed by an empty
//    line. Every gap character ("~", ".", " ") is written as "-": PHYLIP
//    reads "." as "same as the first sequence" and drops spaces. Other
//    characters are written as they are.
//  - Cancelling, or an alignment without columns, writes nothing.
#include "conversion/FormatHandler.h"

class PhylipHandler : public FormatHandler
{
public:
    PhylipHandler(HVStdioFile* pFile, const char* lpszFileName);
    ~PhylipHandler() override;

    int GetSeqCount() override;
    int GetSeqArray(CPtrArray* pArray) override;
    int PutSeqArray(CPtrArray* pArray) override;

    int m_nSeqCount;    // found by the last count; -1 before any

private:
    void AddLine(CSequence* pSeq, const CString& strLine, bool bFirstBlock);
};
