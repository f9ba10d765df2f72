#pragma once
// MsfHandler: GCG MSF multiple alignments (catalogue index 16).
//
// Reading:
//  - The header part runs up to the first line beginning with "//". Every line
//    holding "Name:" anywhere describes one record, in order; the name starts
//    after "Name:" and one space and ends before the next space (a name that
//    runs to the end of the line is taken whole). A "Name:" line too short to
//    hold the name's first position is an index error (117).
//  - A file without a "//" line has no records.
//  - After "//", a block starts with a line that, once its leading white space
//    is removed, begins with the first record's name; it and the next
//    count - 1 lines, whatever they hold, belong to records 0, 1, ...; each
//    contributes its text from its first space on. Other lines (blank lines,
//    position rulers) are skipped. A block line without a space is an index
//    error (117).
//
// Writing:
//  - Names are made unique and cut to 8 characters; at most 10 are printed.
//  - Every non-letter of the aligned texts is written as "."; checksums are
//    GCG's (weights 1..57 repeating over the upper-cased text, modulo 10000)
//    computed on the written text; the total is the sum of the records'
//    checksums modulo 10000.
//  - The type letter is "P" when the first record is protein, else "N": only
//    the first record decides.
//  - Blocks of 50 columns in groups of ten.
//  - An empty record list, or a cancelled alignment step, writes no file and
//    answers 0; an alignment left with no columns is written with L = 0.
#include "conversion/FormatHandler.h"

class MsfHandler : public FormatHandler
{
public:
    MsfHandler(HVStdioFile* pFile, const char* lpszFileName);
    ~MsfHandler() override;

    int GetSeqCount() override;
    int GetSeqArray(CPtrArray* pArray) override;
    int PutSeqArray(CPtrArray* pArray) override;

    // GCG checksum of the first nColumns characters of a text.
    static int Checksum(const CString& strText, int nColumns);

    int m_nSeqCount;

private:
    CString NameOf(const CString& strLine, int nNamePos);
};
