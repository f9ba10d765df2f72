/*
 * Reads Clustal alignments in two passes: GetSeqCount scans to the first block and counts its
 * lines, then GetSeqArray rereads the file and deals each block's lines by position to the records
 * it appended. AddLine splits each line into name and text and takes the name only while
 * bFirstBlock is set. PutSeqArray runs the records through ProcessAlignment and makes every text
 * exactly the column count long. It then writes 60-column slices, each line led by a fixed-width
 * name column built once.
 */
#include "conversion/formats/ClustalHandler.h"

#include "conversion/formats/AlignmentSupport.h"
#include "conversion/formats/PlainWriter.h"

namespace
{
const int kNameField = 16;      // columns of the name field when reading
const int kNameWidth = 17;      // name column when writing
const int kNameChars = 11;      // characters of a name that are written
const int kBlockColumns = 60;

bool IsSeparator(const CString& strLine)
{
    return strLine.IsEmpty() || strLine[0] == ' ';
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// The length of the line's first word when it runs past the name field
// (column kNameField holds part of it); 0 when the name fits the field.
int LongNameLength(const CString& strLine)
{
    const int nLength = strLine.GetLength();
    if (nLength <= kNameField)
        return 0;
    const char* p = strLine;
    // A blank anywhere in columns 0-16 means the first word ends inside the field; a 20-letter
    // name followed by a blank passes this loop and returns 20.
    for (int i = 0; i <= kNameField; ++i)
    {
        if (IsBlank(p[i]))
            return 0;
    }
    int nWord = kNameField + 1;
    while (nWord < nLength && !IsBlank(p[nWord]))
        ++nWord;
    return nWord;
}
} // namespace

ClustalHandler::ClustalHandler(HVStdioFile* pFile, const char* lpszFileName)
    : FormatHandler(pFile, lpszFileName), m_nSeqCount(-1)
{
}

ClustalHandler::~ClustalHandler() = default;

int ClustalHandler::GetSeqCount()
{
    CString strLine;
    m_pFile->SeekToBegin();
    m_pFile->ReadString(strLine);
    m_wndProgress.SetText("Scanning file %s", (LPCTSTR)m_pFile->GetFileTitle());

    // Up to the first line that can start a block.
    for (;;)
    {
        if (!m_pFile->ReadString(strLine))
        {
            // A file with no line that can start a block records and returns a count of zero.
            m_nSeqCount = 0;
            return 0;
        }
        if (!strLine.IsEmpty())
            StepProgress();
        if (!IsSeparator(strLine))
            break;
    }

    // The first block's lines, one per record.
    int nCount = 1;
    // nCount starts at 1 for the line that ended the previous loop; each later non-separator line
    // adds one until the first separator or the end of the file.
    for (;;)
    {
        StepProgress();
        if (!m_pFile->ReadString(strLine))
        {
            m_nSeqCount = nCount;
            return nCount;
        }
        if (IsSeparator(strLine))
            break;
        ++nCount;
    }

    RestartProgress();
    m_nSeqCount = nCount;
    return nCount;
}

void ClustalHandler::AddLine(CSequence* pSeq, const CString& strLine, bool bFirstBlock)
{
    const int nLongName = LongNameLength(strLine);
    if (nLongName > 0)
    {
        const char* p = strLine;
        // Text starts after the blanks that follow the long name; for "averyveryverylongname1
        // ACGT" the name is the 22-letter word and the text begins at "A".
        int nText = nLongName;
        while (nText < strLine.GetLength() && IsBlank(p[nText]))
            ++nText;
        pSeq->m_strSequence += CheckedMid(strLine, nText);
        if (bFirstBlock)
            pSeq->m_strName = strLine.Left(nLongName);
        return;
    }
    // Fixed layout: the name is columns 0-15 with trailing blanks trimmed, and the text is
    // everything from column 16 on.
    pSeq->m_strSequence += CheckedMid(strLine, kNameField);
    if (bFirstBlock)
    {
        CString strName = strLine.Left(kNameField);
        strName.TrimRight();
        pSeq->m_strName = strName;
    }
}

int ClustalHandler::GetSeqArray(CPtrArray* pArray)
{
    BeginProgress();
    const int nCount = GetSeqCount();
    // The counted records are appended after any the array already held, and nFirst indexes the
    // first new one; with no records nothing is appended.
    const int nFirst = nCount > 0 ? AppendRecords(pArray, nCount) : 0;
    if (nCount > 0)
    {
        CString strLine;
        m_pFile->SeekToBegin();
        m_pFile->ReadString(strLine);
        bool bFirstBlock = true;
        bool bEnd = false;
        while (!bEnd && m_pFile->ReadString(strLine))
        {
            StepProgress();
            if (IsSeparator(strLine))
                continue;
            // Lines are matched to records by their position in the block, not by name.
            AddLine(GetSequenceAt(pArray, nFirst), strLine, bFirstBlock);
            for (int i = 1; i < nCount; ++i)
            {
                if (!m_pFile->ReadString(strLine))
                {
                    bEnd = true;
                    break;
                }
                StepProgress();
                AddLine(GetSequenceAt(pArray, nFirst + i), strLine, bFirstBlock);
            }
            // Once the first block is done, names are no longer taken, so later blocks only add
            // text.
            bFirstBlock = false;
        }
    }

    m_wndProgress.SetText("Processing sequences...Please wait.");
    FinishAppended(pArray, nFirst, nCount);
    EndProgress();
    return nCount;
}

int ClustalHandler::PutSeqArray(CPtrArray* pArray)
{
    if (!PrepareForExport(pArray, 0))
        return 0;
    const int nCount = static_cast<int>(pArray->GetSize());
    if (nCount == 0)
        return 0;

    CStringArray arrTexts;
    const int nColumns = ProcessAlignment(arrTexts, pArray);
    // The cancel check comes before the file is opened, so a cancelled alignment writes nothing.
    if (alignment::IsCancelled(nColumns, arrTexts, nCount))
        return 0;
    // After this every text has exactly nColumns characters, so the offset slices below stay
    // inside each text.
    alignment::FitTexts(arrTexts, nCount, nColumns);

    if (!OpenForWriting(m_pFile, m_strFileName))
        return 0;

    // Name columns are the same in every block: build them once.
    CStringArray arrNames;
    arrNames.SetSize(nCount);
    for (int i = 0; i < nCount; ++i)
    {
        // Names are cut to 11 characters, blanks become '_', and the result is padded to 17; "E
        // coli K12" becomes "E_coli_K12" followed by seven spaces.
        CString strName = GetSequenceAt(pArray, i)->m_strName.Left(kNameChars);
        strName.Replace(' ', '_');
        strName.Replace('\t', '_');
        if (strName.GetLength() < kNameWidth)
            strName += CString(' ', kNameWidth - strName.GetLength());
        arrNames[i] = strName;
    }

    PlainWriter out(m_pFile);
    out.Append("CLUSTAL W (1.7) multiple sequence alignment\n\n");
    for (int nStart = 0; nStart < nColumns; nStart += kBlockColumns)
    {
        // The last block may be shorter: 130 columns give blocks of 60, 60 and 10; with zero
        // columns no block is written.
        const int nPiece = nColumns - nStart < kBlockColumns ? nColumns - nStart : kBlockColumns;
        for (int i = 0; i < nCount; ++i)
        {
            out.Append(arrNames[i]);
            out.Append(static_cast<LPCTSTR>(arrTexts[i]) + nStart, static_cast<size_t>(nPiece));
            out.Append("\n");
        }
        out.Append("\n\n");
    }
    out.Flush();
    return 1;
}
