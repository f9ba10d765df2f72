#pragma once
// IbiHandler: IBI/Pustell files. Reading is GenBank's; the writer writes the
// first record only, with its own LOCUS line ("ENTERED" and a UTC date as
// month/day/two-digit year) and an upper-case BASE COUNT wording. An empty
// list creates an empty file and gives 0.
#include "conversion/formats/GenBankHandler.h"

class IbiHandler : public GenBankHandler
{
public:
    IbiHandler(HVStdioFile* pFile, const char* lpszFileName);
    ~IbiHandler() override;

    int PutSeqArray(CPtrArray* pArray) override;

    void WriteIbiLocusLine(PlainWriter& out, const CSequence* pSeq);
    void WriteIbiBaseCount(PlainWriter& out, const CSequence* pSeq);
    // Today's UTC date as "3/5/26".
    static CString IbiDate();
};
