/*
 * Reads and writes GenBank records. GetSeqArray scans for LOCUS lines and creates a record for
 * each. It reads the record's keyword lines through a LineSource, whose single slot lets the
 * DEFINITION continuation reader hand back the first line that is not indented. ReadLocusName,
 * ReadAccession and ReadSequenceBlock pull out the fields, and FinishRecords runs only over the
 * records this call added. The writer goes record by record through the public line writers, all
 * appending to one PlainWriter that is flushed once at the end.
 */
#include "conversion/formats/GenBankHandler.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "conversion/formats/PlainWriter.h"
#include "platform/TextNumbers.h"

namespace
{
// Case-sensitive prefix test, so a keyword line with leading blanks is not recognized.
bool StartsWith(const CString& strLine, const char* lpszKeyword)
{
    return std::strncmp(strLine, lpszKeyword, std::strlen(lpszKeyword)) == 0;
}

// Lines of the file with one line of look-ahead: a line read too far is
// handed back and delivered again by the next Read.
class LineSource
{
public:
    explicit LineSource(HVStdioFile* pFile) : m_pFile(pFile) {}

    bool Read(CString& strLine)
    {
        // A pending line is delivered once and then forgotten; a second Unread before a Read
        // replaces the first.
        if (m_bPending)
        {
            m_bPending = false;
            strLine = m_strPending;
            return true;
        }
        return m_pFile->ReadString(strLine) != FALSE;
    }
    void Unread(const CString& strLine)
    {
        m_strPending = strLine;
        m_bPending = true;
    }

private:
    HVStdioFile* m_pFile;
    CString m_strPending;
    bool m_bPending = false;
};

// True when the first 12 characters of the line are blanks.
bool IsIndented12(const CString& strLine)
{
    // Shorter lines cannot carry 12 leading blanks; a line of exactly 12 blanks passes.
    if (strLine.GetLength() < 12)
        return false;
    const char* p = strLine;
    for (int i = 0; i < 12; ++i)
    {
        if (p[i] != ' ')
            return false;
    }
    return true;
}

// Indexed by the month 1..12 through (month + 11) % 12, so 1 gives JAN and 12 gives DEC.
const char* const s_months[12] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                  "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
} // namespace

GenBankHandler::GenBankHandler(HVStdioFile* pFile, const char* lpszFileName)
    : FormatHandler(pFile, lpszFileName)
{
}

GenBankHandler::~GenBankHandler() = default;

void GenBankHandler::ReadAccession(const CString& strLine, CSequence* pSeq)
{
    // A line of exactly 12 characters gives an empty accession, while a shorter one leaves the
    // field unchanged. Example: "ACCESSION   X12345 X12346" gives "X12345".
    if (strLine.GetLength() < 12)
        return;
    CString strRest = strLine.Mid(12);
    const int nBlank = strRest.Find(' ');
    pSeq->m_strAccession = nBlank >= 0 ? strRest.Left(nBlank) : strRest;
    if (pSeq->m_strAccession == "-")
        pSeq->m_strAccession.Empty();
}

CString GenBankHandler::ReadLocusName(const CString& strLine)
{
    // Index 22 (column 23) must exist, since it decides whether the name runs past the 10 columns.
    if (strLine.GetLength() < 23)
        return CString();
    CString strName = strLine.Mid(12, 10);
    const char* p = strLine;
    const auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
    // Example: in "LOCUS       ABCDEFGHIJKLMN 120 bp", columns 13-22 hold "ABCDEFGHIJ" with no
    // blank and index 22 is 'K'. The scan stops at the blank with bDigits false, so the name is
    // "ABCDEFGHIJKLMN".
    if (strName.FindOneOf(" \t") < 0 && !isBlank(p[22]))
    {
        // A modern name longer than the old 10 columns: the whole word. In
        // the old layout a 7-digit length could follow a 10-character name
        // without a blank ("ABCDEFGHIJ1234567 bp"): digits followed by the
        // unit are that length, not part of the name.
        const int nLength = strLine.GetLength();
        int nEnd = 22;
        bool bDigits = true;
        while (nEnd < nLength && !isBlank(p[nEnd]))
        {
            bDigits = bDigits && p[nEnd] >= '0' && p[nEnd] <= '9';
            ++nEnd;
        }
        int nUnit = nEnd;
        while (nUnit < nLength && isBlank(p[nUnit]))
            ++nUnit;
        const CString strUnit = strLine.Mid(nUnit, 2);
        // The unit must stand alone, followed by a blank or the line's end. With
        // "ABCDEFGHIJ1234567 bp" both tests hold, and the name falls back to the 10 columns,
        // "ABCDEFGHIJ".
        const bool bUnit = (strUnit == "bp" || strUnit == "aa" || strUnit == "rc") &&
                           (nUnit + 2 >= nLength || isBlank(p[nUnit + 2]));
        if (!(bDigits && bUnit))
            return strLine.Mid(12, nEnd - 12);
    }
    // A short name loses its padding, so "ABC       " becomes "ABC".
    strName.TrimRight();
    return strName;
}

CString GenBankHandler::LocusNameAndLength(const CString& strName, const CString& strLength, int nLengthWidth)
{
    const int nNameLength = strName.GetLength();
    // With width 18, "ABC" and "1234" give nWidth 18 and 28 characters in all. A 14-character name
    // gives nWidth 14, still 28 in all. A 30-character name gives -2, which is raised to 5: one
    // blank, then the length.
    const int nNameWidth = nNameLength > 10 ? nNameLength : 10;
    int nWidth = 10 + nLengthWidth - nNameWidth;
    if (nWidth < strLength.GetLength() + 1)
        nWidth = strLength.GetLength() + 1;
    CString str;
    str.Format("%-10s%*s", static_cast<const char*>(strName), nWidth, static_cast<const char*>(strLength));
    return str;
}

void GenBankHandler::FinishRecords(CPtrArray* pArray, int nFirst)
{
    const int nCount = static_cast<int>(pArray->GetSize());
    for (int i = nFirst; i < nCount; ++i)
        FinishSequence(GetSequenceAt(pArray, i));
}

int GenBankHandler::GetSeqArray(CPtrArray* pArray)
{
    m_pFile->SeekToBegin();
    BeginProgress();
    // Records already in the array before this call are counted out, so the finishing pass skips
    // them.
    const int nFirst = static_cast<int>(pArray->GetSize());

    LineSource src(m_pFile);
    CString strLine;
    CString strBlock;
    bool bHave = src.Read(strLine);
    while (bHave)
    {
        StepProgress();
        if (!StartsWith(strLine, "LOCUS"))
        {
            bHave = src.Read(strLine);
            continue;
        }

        // The record joins the array before its lines are read, so a cancel or an early end of
        // file still leaves it there.
        CSequence* pSeq = new CSequence;
        pArray->Add(pSeq);
        pSeq->m_strName = ReadLocusName(strLine);
        StepProgress();
        m_wndProgress.SetText("Reading sequence %s", static_cast<const char*>(pSeq->m_strName));

        for (;;)
        {
            StepProgress();
            // Cancelling returns 0 at once, skipping EndProgress as well as the finishing pass.
            if (m_wndProgress.Cancelled())
                return 0;
            if (!src.Read(strLine))
                break;
            if (StartsWith(strLine, "//"))
                break;
            if (StartsWith(strLine, "DEFINITION"))
            {
                // A DEFINITION line shorter than 12 characters leaves the description unset. Its
                // indented continuation lines then match no keyword below and are ignored.
                if (strLine.GetLength() < 12)
                    continue;
                pSeq->m_strDescription = strLine.Mid(12);
                CString strNext;
                while (src.Read(strNext))
                {
                    if (!IsIndented12(strNext))
                    {
                        // The non-indented line belongs to the next field; handing it back lets
                        // the record loop's next Read see it.
                        src.Unread(strNext);
                        break;
                    }
                    // A continuation of only 12 blanks adds nothing.
                    if (strNext.GetLength() == 12)
                        continue;
                    // Appending from index 11 keeps one indent blank as the word separator.
                    // "DEFINITION  Homo sapiens" followed by "            mRNA" gives "Homo
                    // sapiens mRNA".
                    pSeq->m_strDescription += static_cast<const char*>(strNext) + 11;
                }
                if (pSeq->m_strDescription == "-")
                    pSeq->m_strDescription.Empty();
            }
            else if (StartsWith(strLine, "VERSION"))
            {
                const int nGi = strLine.Find("GI:");
                if (strLine.GetLength() >= 12 && nGi >= 0)
                {
                    // The number is allocated on first use and overwritten by any later VERSION
                    // line of the same record.
                    if (pSeq->m_pGenInfo == nullptr)
                        pSeq->m_pGenInfo = new int(0);
                    *pSeq->m_pGenInfo = AtoiSaturated(static_cast<const char*>(strLine) + nGi + 3);
                }
            }
            else if (StartsWith(strLine, "ACCESSION"))
            {
                ReadAccession(strLine, pSeq);
            }
            else if (StartsWith(strLine, "ORIGIN"))
            {
                // The block gathers in a reused buffer and reaches the record
                // at its exact size. No line is handed back at this point (the
                // ORIGIN line itself took any), so the block reads the file.
                strBlock.Empty();
                ReadSequenceBlock(strBlock);
                pSeq->m_strSequence += strBlock;
                break;
            }
        }
        bHave = src.Read(strLine);
    }

    EndProgress();
    FinishRecords(pArray, nFirst);
    // The answer counts the whole array, earlier records included.
    return static_cast<int>(pArray->GetSize());
}

CString GenBankHandler::GenBankDate()
{
    const CTime now = CTime::GetCurrentTime();
    CString str;
    str.Format("%d-%s-%d", now.GetDay(), s_months[(now.GetMonth() + 11) % 12], now.GetYear());
    return str;
}

void GenBankHandler::WriteLocusLine(PlainWriter& out, const CSequence* pSeq)
{
    CString strLine;
    // Field by field: "LOCUS" padded to 12, then name and length (normally 28 columns), the unit
    // right-aligned in 3 (" bp"), 4 blanks, and the molecule left-aligned in 4 ("DNA "). Then come
    // 10 and 6 blanks, and the date right-aligned in 12 and cut to 11 characters.
    strLine.Format("%-12s%s%3.2s%-4.4s%-4.4s%10.8s%6.3s%12.11s\n", "LOCUS",
                   static_cast<const char*>(LocusNameAndLength(pSeq->m_strName, GetLengthText(pSeq->m_nLength), 18)),
                   static_cast<const char*>(GetUnitName(pSeq->m_nType)), " ",
                   static_cast<const char*>(GetMoleculeName(pSeq->m_nType)), " ", " ",
                   static_cast<const char*>(GenBankDate()));
    out.Append(strLine);
}

void GenBankHandler::WriteKeywordField(PlainWriter& out, const char* lpszKeyword, const CString& strText)
{
    const int nLength = strText.GetLength();
    if (nLength == 0)
        return;
    const char* p = strText;
    char szKeyword[64];
    // The padded keyword starts only the first line; later lines get 12 blanks instead.
    std::snprintf(szKeyword, sizeof szKeyword, "%-12s", lpszKeyword);
    const char* lpszPrefix = szKeyword;

    int nPos = 0;
    while (nPos < nLength)
    {
        int nPiece = 0;
        int nConsumed = 0;
        // A remainder under 68 characters goes out whole; at 68 or more, the break is sought
        // within the next 68.
        if (nLength - nPos < 68)
        {
            nPiece = nLength - nPos;
        }
        else
        {
            const char* pWindow = p + nPos;
            // A newline in the window ends the line and is dropped. Otherwise the last blank in
            // the window is the break and is dropped, and with neither the text is cut at 68.
            // Every branch advances nPos by at least 1, so the loop ends.
            const void* pNewline = std::memchr(pWindow, '\n', 68);
            if (pNewline != nullptr)
            {
                nPiece = static_cast<int>(static_cast<const char*>(pNewline) - pWindow);
                nConsumed = 1;
            }
            else
            {
                int nBlank = -1;
                for (int i = 67; i >= 0; --i)
                {
                    if (pWindow[i] == ' ')
                    {
                        nBlank = i;
                        break;
                    }
                }
                if (nBlank >= 0)
                {
                    // Dropping the blank pairs with the reader, which restores one separator from
                    // the indent of each DEFINITION continuation line.
                    nPiece = nBlank;
                    nConsumed = 1;
                }
                else
                {
                    nPiece = 68;
                }
            }
        }
        out.Append(lpszPrefix);
        out.Append(p + nPos, static_cast<size_t>(nPiece));
        out.Append("\n");
        nPos += nPiece + nConsumed;
        lpszPrefix = "            ";
    }
}

void GenBankHandler::WriteBaseCount(PlainWriter& out, const CSequence* pSeq)
{
    // Protein records get no BASE COUNT; every other type, unknown ones included, gets one.
    if (pSeq->m_nType == SEQTYPE_PROTEIN)
        return;
    int nA, nC, nG, nT, nOthers;
    CountBases(pSeq->m_strSequence, nA, nC, nG, nT, nOthers);
    CString strText;
    // Example: 10 a, 5 c, 3 g, 2 t and 1 other give "     10 a      5 c      3 g      2 t      1
    // others". That is 50 characters, so it fits on one line.
    strText.Format("%7d a%7d c%7d g%7d t%7d others", nA, nC, nG, nT, nOthers);
    WriteKeywordField(out, "BASE COUNT", strText);
}

void GenBankHandler::WriteOriginBlock(PlainWriter& out, const CSequence* pSeq)
{
    // Six blanks follow the keyword, filling 12 columns.
    out.Append("ORIGIN      \n");
    const long long nLength = pSeq->m_strSequence.GetLength();
    const char* p = pSeq->m_strSequence;
    char szLine[96];
    for (long long nStart = 0; nStart < nLength; nStart += 60)
    {
        // "%9d" of the line's first position, then blocks of ten.
        char szDigits[24];
        // The digits are built backwards and copied in reverse, right-aligned in 9 columns as
        // "%9d" would do: nStart 60 gives "       61".
        int nDigits = 0;
        for (long long v = nStart + 1; v > 0; v /= 10)
            szDigits[nDigits++] = static_cast<char>('0' + v % 10);
        int n = 0;
        while (n + nDigits < 9)
            szLine[n++] = ' ';
        while (nDigits > 0)
            szLine[n++] = szDigits[--nDigits];
        const long long nEnd = nStart + 60 < nLength ? nStart + 60 : nLength;
        // Each block of up to ten residues is preceded by one blank, so a full line is 9 + 6 * 11
        // + 1 = 76 characters. The last line may be short, and an empty sequence writes only the
        // ORIGIN line.
        for (long long i = nStart; i < nEnd; i += 10)
        {
            const size_t nPiece = static_cast<size_t>(nEnd - i < 10 ? nEnd - i : 10);
            szLine[n++] = ' ';
            std::memcpy(szLine + n, p + i, nPiece);
            n += static_cast<int>(nPiece);
        }
        szLine[n++] = '\n';
        out.Append(szLine, static_cast<size_t>(n));
    }
}

int GenBankHandler::PutSeqArray(CPtrArray* pArray)
{
    // PrepareForExport can stop the export before the file is opened.
    if (!PrepareForExport(pArray, 1))
        return 0;
    if (!OpenForWriting(m_pFile, m_strFileName))
        return 0;

    PlainWriter out(m_pFile);
    const int nCount = static_cast<int>(pArray->GetSize());
    for (int i = 0; i < nCount; ++i)
    {
        const CSequence* pSeq = GetSequenceAt(pArray, i);
        WriteLocusLine(out, pSeq);
        WriteKeywordField(out, "DEFINITION", pSeq->m_strDescription);
        WriteKeywordField(out, "ACCESSION", pSeq->m_strAccession);
        if (pSeq->m_pGenInfo != nullptr)
        {
            CString strGi;
            // Only records with a GenInfo number get this line: PID for proteins, NID for any
            // other type.
            strGi.Format(pSeq->m_nType == SEQTYPE_PROTEIN ? "PID         g%d\n" : "NID         g%d\n",
                         *pSeq->m_pGenInfo);
            out.Append(strGi);
        }
        WriteBaseCount(out, pSeq);
        WriteOriginBlock(out, pSeq);
        out.Append("//\n");
    }
    out.Flush();
    return nCount;
}
