/*
 * Exports records as Sequin FASTA by running one SequinDialog per record, prefilled with its name,
 * description and sequence; the dialog writes each entry itself when OK is pressed.
 */
#include "conversion/formats/SequinHandler.h"

#include "conversion/formats/PlainWriter.h"
#include "conversion/formats/SequinDialog.h"

SequinHandler::SequinHandler(HVStdioFile* pFile, const char* lpszFileName)
    : FormatHandler(pFile, lpszFileName)
{
}

SequinHandler::~SequinHandler() = default;

int SequinHandler::PutSeqArray(CPtrArray* pArray)
{
    if (!PrepareForExport(pArray, 1))
        return 0;
    if (!OpenForWriting(m_pFile, m_strFileName))
        return 0;

    const int nCount = static_cast<int>(pArray->GetSize());
    for (int i = 0; i < nCount; ++i)
    {
        const CSequence* pSeq = GetSequenceAt(pArray, i);
        SequinDialog dlg(m_pFile);
        dlg.m_strId = pSeq->m_strName;
        dlg.m_strTitle = pSeq->m_strDescription;
        dlg.m_strSequence = pSeq->m_strSequence;
        // Cancel returns 0 at once, leaving the remaining records unvisited and the entries
        // confirmed earlier already written.
        if (dlg.DoModal() != IDOK)
            return 0;
    }
    return 1;
}
