#pragma once
// DnaStarFastaHandler: the FASTA-like DNAStar files, in which lines beginning
// with "^^" occur. They are read exactly as FASTA (the "^^" lines are skipped
// by the FASTA reader); the format is read-only.
#include "conversion/formats/FastaHandler.h"

class DnaStarFastaHandler : public FastaHandler
{
public:
    DnaStarFastaHandler(HVStdioFile* pFile, const char* lpszFileName);
    ~DnaStarFastaHandler() override;
};
