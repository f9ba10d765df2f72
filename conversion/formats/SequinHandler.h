#pragma once
// SequinHandler: FASTA (Sequin), written only.
//
// Format notes:
// - The header carries the organism and source modifiers in square brackets:
//   ">id [org=Organism] [name=value] ... title". The values cannot come from
//   the records, so every record goes through the "Sequin FASTA" dialog,
//   which writes the entry itself when the user confirms it with OK.
// - Modifiers appear sorted, as the dialog's list box keeps them.
// - Sequence lines hold 50 residues.
// - Cancel stops the export: the entries confirmed so far stay in the file.
#include "conversion/FormatHandler.h"

class SequinHandler : public FormatHandler
{
public:
    SequinHandler(HVStdioFile* pFile, const char* lpszFileName);
    ~SequinHandler() override;

    int PutSeqArray(CPtrArray* pArray) override;
};
