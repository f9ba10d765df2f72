#pragma once
// StriderBinaryHandler: the sequence editor's binary documents (read only).
//
// Format notes:
// - Header of 112 bytes; the sequence length L is the big-endian 16-bit
//   number at offset 30, the sequence the L bytes from offset 112, and
//   everything after it is the comment, kept as the description. Both texts
//   end at their first zero byte.
// - A file shorter than 112 + L bytes yields no record.
// - The sequence bytes are kept unfiltered and the length is L even when the
//   text stops early at a zero byte; the type is "nucleotide".
// - Read untranslated, whatever line ends recognition believed it saw.
#include "conversion/FormatHandler.h"

class StriderBinaryHandler : public FormatHandler
{
public:
    StriderBinaryHandler(HVStdioFile* pFile, const char* lpszFileName);
    ~StriderBinaryHandler() override;

    int GetSeqCount() override;
    int GetSeqArray(CPtrArray* pArray) override;
};
