#include "conversion/formats/FastaHandler.h"

#include "conversion/formats/PlainWriter.h"

namespace
{
bool IsHeader(const CString& strLine)
{
    return !strLine.IsEmpty() && strLine[0] == '>';
}

bool IsCaretLine(const CString& strLine)
{
    return strLine.GetLength() >= 2 && strLine[0] == '^' && strLine[1] == '^';
}
} // namespace

FastaHandler::FastaHandler(HVStdioFile* pFile, const char* lpszFileName)
    : FormatHandler(pFile, lpszFileName), m_bStrict(0)
{
}

FastaHandler::~FastaHandler() = default;

int FastaHandler::GetSeqCount()
{
    int nCount = 0;
    CString strLine;
    m_pFile->SeekToBegin();
    while (m_pFile->ReadString(strLine))
    {
        if (IsHeader(strLine))
            ++nCount;
    }
    return nCount;
}

void FastaHandler::ParseHeader(const CString& strLine, CSequence* pSeq)
{
    CString strText = strLine.Mid(1);
    int nBar = strText.ReverseFind('|');
    if (nBar >= 0)
        strText = strText.Mid(nBar + 1);

    int nSep = strText.FindOneOf(" ,");
    if (nSep >= 1)
    {
        pSeq->m_strName = strText.Left(nSep);
        CString strDescription = strText.Mid(nSep);
        strDescription.TrimLeft();
        pSeq->m_strDescription = strDescription;
    }
    else
    {
        pSeq->m_strName = strText;
    }
}

// One pass: a record is created at each header, which gives the same records
// as counting the headers first and filling them by position afterwards. A
// record's lines gather in one reused buffer; the finished text is copied to
// the record at its exact size, so the records take no more memory than
// their residues.
int FastaHandler::GetSeqArray(CPtrArray* pArray)
{
    const int nFirst = static_cast<int>(pArray->GetSize());
    CSequence* pCurrent = nullptr;
    CString strLine;
    CString strBuffer;

    auto finish = [&]() {
        if (pCurrent == nullptr)
            return;
        CleanSequence(strBuffer);
        pCurrent->m_strSequence.str().assign(strBuffer.str());
        pCurrent->m_nLength = pCurrent->m_strSequence.GetLength();
        pCurrent->m_nType = ClassifySequence(pCurrent->m_strSequence, pCurrent->m_nLength);
        strBuffer.str().clear();
    };

    m_pFile->SeekToBegin();
    while (m_pFile->ReadString(strLine))
    {
        if (IsHeader(strLine))
        {
            finish();
            pCurrent = new CSequence;
            pArray->Add(pCurrent);
            ParseHeader(strLine, pCurrent);
        }
        else if (pCurrent != nullptr && !IsCaretLine(strLine))
        {
            strBuffer.str().append(strLine.str());
        }
    }
    finish();
    return static_cast<int>(pArray->GetSize()) - nFirst;
}

int FastaHandler::PutSeqArray(CPtrArray* pArray)
{
    if (!PrepareForExport(pArray, 1))
        return 0;

    CStringArray arrNames;
    MakeUniqueNames(arrNames, pArray, m_bStrict == 1 ? 8 : 255);

    if (!OpenForWriting(m_pFile, m_strFileName))
        return 0;

    PlainWriter out(m_pFile);
    const int nCount = static_cast<int>(pArray->GetSize());
    for (int i = 0; i < nCount; ++i)
    {
        const CSequence* pSeq = GetSequenceAt(pArray, i);
        out.Append(">");
        out.Append(arrNames[i]);
        out.Append("\n");
        out.AppendLines(pSeq->m_strSequence, 60);
    }
    out.Flush();
    return 1;
}
