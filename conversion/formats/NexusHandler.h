#pragma once
// NexusHandler: Nexus files as PAUP uses them (catalogue index 17).
//
// Reading:
//  - Keyword tests are made on a lower-cased copy of a line and find the
//    keyword anywhere in it; matrix lines keep their case.
//  - The record count is the number right after "ntax=" on the first line
//    holding both "dimensions" and "ntax=" (no spaces before "=").
//  - The "format" line after "begin characters" / "begin data" decides the
//    matrix kind: with "interleave" the names come from the matrix (the text
//    before a line's first space, first block only) and lines beginning with a
//    space are skipped in the first record's position only; the first such
//    line holding ";" ends the matrix.
//  - Otherwise the matrix is sequential: names are the count lines after
//    "taxlabels", one per line; a matrix line holding the next record's name
//    anywhere starts that record, so a text holding that name as a substring
//    ends its record there.
//  - Quoted names, comments and multi-name taxlabels lines get no special
//    treatment. Nothing is reported as progress.
//  - A read that fails (no "matrix" line, a matrix never closed, no names)
//    answers 0 and takes back the records it appended.
//
// Writing:
//  - A taxa block (names one per line, neither quoted nor cleaned), a
//    characters block with a sequential matrix (each name on its own line,
//    its text in lines of 100), and an assumptions block; the file ends with
//    "end;" and no line end. Both "dimensions" commands and the last "end"
//    carry their ";": without them Nexus readers take "format" and "matrix"
//    as part of the "dimensions" command and reject the file.
//  - Every non-letter of the aligned texts becomes "-". The first record's
//    type alone chooses "datatype=amino" or "datatype=dna".
//  - Cancelling, or an alignment without columns, writes nothing.
#include "conversion/FormatHandler.h"

class NexusHandler : public FormatHandler
{
public:
    NexusHandler(HVStdioFile* pFile, const char* lpszFileName);
    ~NexusHandler() override;

    int GetSeqCount() override;
    int GetSeqArray(CPtrArray* pArray) override;
    int PutSeqArray(CPtrArray* pArray) override;

    // 1 interleaved, 0 sequential, -1 no "format" line in a characters or
    // data block.
    int IsInterleaved();

    int m_nSeqCount;    // found by the last count; -1 before any

private:
    BOOL SkipToMatrix();
    BOOL ReadInterleaved(CPtrArray* pArray);
    BOOL ReadSequential(CPtrArray* pArray);
    void AddMatrixLine(CSequence* pSeq, const CString& strLine, bool bFirstBlock);
};
