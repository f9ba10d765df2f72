#pragma once
// StriderHandler: Strider text exports (read only), any number of entries.
//
// Format notes:
// - An entry opens with a line beginning ";"; the next line names the
//   sequence after " DNA sequence  " (first blank-delimited word, kept as
//   it stands, a trailing comma included); the line after that is not read.
// - Sequence lines follow up to a line beginning "//". The record count is
//   the number of "//" lines, so a stray ";" line between entries opens one
//   entry too many and ends in the index error.
// - A protein entry (no DNA marker) has no name.
#include "conversion/FormatHandler.h"

class StriderHandler : public FormatHandler
{
public:
    StriderHandler(HVStdioFile* pFile, const char* lpszFileName);
    ~StriderHandler() override;

    int GetSeqCount() override;
    int GetSeqArray(CPtrArray* pArray) override;

    // The first blank-delimited word after " DNA sequence  ", or empty.
    static CString GetNameFromLine(const CString& strLine);
};
