#include "conversion/formats/FastaHandler.h"

#include "conversion/formats/PlainWriter.h"

#include <string>
#include <string_view>

namespace
{
bool IsHeader(const CString& strLine)
{
    return !strLine.IsEmpty() && strLine[0] == '>';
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
    // The text after ">" and after its last "|"; the name runs to the first
    // space or comma (when that is not the first character), the description
    // is the rest without its leading white space. Views, so that only the
    // two results are built.
    std::string_view text(strLine.str());
    text.remove_prefix(text.empty() ? 0 : 1);
    const size_t nBar = text.rfind('|');
    if (nBar != std::string_view::npos)
        text.remove_prefix(nBar + 1);

    const size_t nSep = text.find_first_of(" ,");
    if (nSep != std::string_view::npos && nSep >= 1)
    {
        pSeq->m_strName = CString(text.substr(0, nSep));
        std::string_view description = text.substr(nSep);
        const size_t nFirst = description.find_first_not_of(" \t\n\v\f\r");
        description.remove_prefix(nFirst == std::string_view::npos ? description.size() : nFirst);
        pSeq->m_strDescription = CString(description);
    }
    else
    {
        pSeq->m_strName = CString(text);
    }
}

// One pass: a record is created at each header, which gives the same records
// as counting the headers first and filling them by position afterwards.
// Every line is read straight into one reused buffer, where a record's
// sequence lines stay and a header or caret line is taken out again; the
// finished text is cleaned there and copied to the record at its exact size,
// so the records take no more memory than their residues.
int FastaHandler::GetSeqArray(CPtrArray* pArray)
{
    const int nFirst = static_cast<int>(pArray->GetSize());
    CSequence* pCurrent = nullptr;
    CString strBuffer;
    std::string& buf = strBuffer.str();

    auto finish = [&]() {
        if (pCurrent == nullptr)
            return;
        CleanSequence(strBuffer);
        pCurrent->m_strSequence = CString(std::string_view(buf));
        pCurrent->m_nLength = pCurrent->m_strSequence.GetLength();
        pCurrent->m_nType = ClassifySequence(pCurrent->m_strSequence, pCurrent->m_nLength);
        buf.clear();
    };

    m_pFile->SeekToBegin();
    for (;;)
    {
        const size_t nStart = buf.size();
        if (!m_pFile->AppendLine(buf))
            break;
        const size_t nLine = buf.size() - nStart;
        if (nLine > 0 && buf[nStart] == '>')
        {
            const CString strLine(std::string_view(buf).substr(nStart));
            buf.resize(nStart);
            finish();
            pCurrent = new CSequence;
            pArray->Add(pCurrent);
            ParseHeader(strLine, pCurrent);
        }
        else if (pCurrent == nullptr || (nLine >= 2 && buf[nStart] == '^' && buf[nStart + 1] == '^'))
        {
            buf.resize(nStart);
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
