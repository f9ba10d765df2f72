#pragma once
// TreeConHandler: TreeCon alignments (catalogue index 24).
//
// Reading:
//  - Line 1 holds the alignment length; 0, a missing or a negative number
//    means the file holds nothing.
//  - Each record is a name line (trimmed at both ends, at most 40
//    characters) followed by sequence lines taken whole until the letters and
//    "-" counted in them reach the alignment length. Other characters (digits,
//    spaces, "." or "~" gaps) do not count but stay in the text until the
//    finishing pass, so a record written with "." gaps needs more characters
//    than the length to end.
//  - An empty name line, or the end of the file where a name is expected,
//    ends the list even if more text follows.
//  - A name longer than 40 characters, or a file ending inside a record's
//    sequence, is reported in a message box and gives no records at all.
//
// Writing:
//  - The length line, then per record its name cut to 40 characters and its
//    text in lines of 60, with every non-letter written as "-". No blank line
//    between records, nothing after the last.
//  - Cancelling, or an alignment without columns, writes nothing.
#include "conversion/FormatHandler.h"

class TreeConHandler : public FormatHandler
{
public:
    TreeConHandler(HVStdioFile* pFile, const char* lpszFileName);
    ~TreeConHandler() override;

    int GetSeqCount() override;
    int GetSeqArray(CPtrArray* pArray) override;
    int PutSeqArray(CPtrArray* pArray) override;

    int m_nSeqCount;    // found by the last count; -1 before any

private:
    int ReadLength();
    static void NameError();
    static void EndError();
};
