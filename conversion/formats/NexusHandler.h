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
//    "taxlabels", one per line; a line that is one single-quoted word gives
//    the word without its quotes ('' inside as one quote). A matrix line
//    holding the next record's label as written anywhere starts that record,
//    so a text holding that label as a substring ends its record there.
//  - Quoted names elsewhere, comments and multi-name taxlabels lines get no
//    special treatment. Nothing is reported as progress.
//  - Records the host already had in the array are left alone.
//  - A read that fails (no "matrix" line, a matrix never closed, no names)
//    answers 0 and takes back the records it appended.
//
// Writing:
//  - A taxa block (names one per line; a name holding white space or Nexus
//    punctuation is written in single quotes, a quote inside doubled), a
//    characters block with a sequential matrix (each name on its own line,
//    its text in lines of 100), and an assumptions block; the file ends with
//    "end;" and no line end. Both "dimensions" commands and the last "end"
//    carry their ";": without them Nexus readers take "format" and "matrix"
//    as part of the "dimensions" command and reject the file.
//  - Every non-letter of the aligned texts becomes "-". The first record's
//    type alone chooses "datatype=protein" or "datatype=dna".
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
    BOOL ReadInterleaved(CPtrArray* pArray, int nFirst);
    BOOL ReadSequential(CPtrArray* pArray, int nFirst);
    void AddMatrixLine(CSequence* pSeq, const CString& strLine, bool bFirstBlock);
};
