/*
 * Adds only a constructor and destructor; every operation comes from FastaHandler.
 */
#include "conversion/formats/DnaStarFastaHandler.h"

DnaStarFastaHandler::DnaStarFastaHandler(HVStdioFile* pFile, const char* lpszFileName)
    : FastaHandler(pFile, lpszFileName)
{
}

DnaStarFastaHandler::~DnaStarFastaHandler() = default;
