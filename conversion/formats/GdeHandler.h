#pragma once
// GdeHandler: GDE files (read only), a list of entries in braces.
//
// Format notes:
// - An entry opens with a line beginning "{" at column 1 (an indented brace
//   neither counts nor opens); the fields "name", "descrip" and "sequence"
//   are read, all others ignored, "sequence-ID" included. Tests are
//   case-sensitive.
// - name and descrip take the text between the first two double quotes; a
//   value without its closing quote leaves the field as it was.
// - The sequence comes from the lines after the "sequence" line, up to and
//   including the first line with a double quote (or up to a "}" line);
//   trailing double quotes are then removed.
// - An entry without a sequence runs on to the next "{" line and swallows it,
//   so the entry after it is lost and empty records stay at the end.
#include "conversion/FormatHandler.h"

class GdeHandler : public FormatHandler
{
public:
    GdeHandler(HVStdioFile* pFile, const char* lpszFileName);
    ~GdeHandler() override;

    int GetSeqCount() override;
    int GetSeqArray(CPtrArray* pArray) override;

    // The value between the first two double quotes, trailing CRs removed;
    // FALSE (value untouched) when the line has no such pair.
    static BOOL GetQuotedValue(const CString& strLine, CString& strValue);
};
