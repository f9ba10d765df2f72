// CSeqio: line-end detection, refused extensions and format recognition.
//
// Recognition looks only at the content: a magic text in the first bytes for
// the two chromatogram formats, then keywords line by line, then structural
// tests for the formats without a keyword. The order of the tests decides
// between formats that share keywords. Every test seeks to the start itself.
// All passes read the file once each, so recognition is linear in its size.
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "conversion/Seqio.h"

namespace
{
// Line count of the keyword scan: lines longer than 253 characters are
// examined in pieces.
const UINT s_nScanLine = 254;
// Line count of the PHYLIP test.
const UINT s_nPhylipLine = 99;

// The C library's text-to-integer conversion, without its undefined
// behaviour on overflow.
int ToInt(const char* psz)
{
    return static_cast<int>(std::strtol(psz, nullptr, 10));
}

bool StartsWith(const char* psz, const char* pszPrefix)
{
    return std::strncmp(psz, pszPrefix, std::strlen(pszPrefix)) == 0;
}

bool Contains(const char* psz, const char* pszSub)
{
    return std::strstr(psz, pszSub) != nullptr;
}

bool IsAlnum(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) != 0;
}

// Splits a text at spaces (runs of spaces count as one, as strtok does) and
// returns the number of fields; the first two are stored.
int SplitTwo(const char* psz, CString& strFirst, CString& strSecond)
{
    int nFields = 0;
    const char* p = psz;
    for (;;)
    {
        while (*p == ' ')
            p++;
        if (*p == '\0')
            break;
        const char* pStart = p;
        while (*p != '\0' && *p != ' ')
            p++;
        CString strField(pStart, static_cast<int>(p - pStart));
        if (nFields == 0)
            strFirst = strField;
        else if (nFields == 1)
            strSecond = strField;
        nFields++;
    }
    return nFields;
}

// Whether the "^^" at p[i] stands at column nMaxColumn or earlier of its
// line with no zero byte before it in the line (a text search stops at a
// zero byte). Only the nMaxColumn + 1 bytes before it are looked at; bStart
// tells that p[0] is the first byte of the file.
bool StandsEarly(const char* p, size_t i, bool bStart, char cLineEnd, size_t nMaxColumn)
{
    for (size_t k = 1; k <= nMaxColumn + 1; k++)
    {
        if (k > i)
            return bStart;
        const char c = p[i - k];
        if (c == cLineEnd)
            return true;
        if (c == '\0')
            return false;
    }
    return false;
}

// Whether some line of the file, as ReadString(CString&) delivers it, holds
// a "^^" that begins at column nMaxColumn or earlier with no zero byte before
// it: the first occurrence of "^^" in such a line begins there too. The file
// is scanned in large blocks for '^' rather than cut into lines.
bool HasCaretMarkLine(HVStdioFile* pFile, size_t nMaxColumn)
{
    const char cLineEnd = pFile->m_nLineEnd == LINEEND_CR ? '\r' : '\n';
    constexpr size_t kBlock = 1u << 18;
    // Bytes kept from one block for the next: the last one, which could not
    // be paired yet, and the three before it that its column test reads.
    constexpr size_t kKeep = 4;
    std::vector<char> buf(kKeep + kBlock);
    size_t nHave = 0;
    bool bStart = true;
    pFile->SeekToBegin();
    for (;;)
    {
        const UINT nRead = pFile->Read(buf.data() + nHave, static_cast<UINT>(kBlock));
        if (nRead == 0)
            return false;
        const size_t nEnd = nHave + nRead;
        const char* p = buf.data();
        size_t i = nHave > 0 ? nHave - 1 : 0;
        while (i + 1 < nEnd)
        {
            const void* pHit = std::memchr(p + i, '^', nEnd - 1 - i);
            if (pHit == nullptr)
                break;
            i = static_cast<size_t>(static_cast<const char*>(pHit) - p);
            if (p[i + 1] == '^' && StandsEarly(p, i, bStart, cLineEnd, nMaxColumn))
                return true;
            i++;
        }
        const size_t nKeep = nEnd < kKeep ? nEnd : kKeep;
        std::memmove(buf.data(), p + nEnd - nKeep, nKeep);
        if (nEnd > nKeep)
            bStart = false;
        nHave = nKeep;
    }
}
} // namespace

// ---------------------------------------------------------------------------
// Line ends

void CSeqio::SelectMode(HVStdioFile* pFile)
{
    BinaryMode(pFile, 1);
    pFile->SeekToBegin();

    int nStyle = LINEEND_NONE;
    ULONGLONG nStop = 0;   // position after the bytes examined
    char buf[4096];
    bool bDone = false;
    while (!bDone)
    {
        const UINT nRead = pFile->Read(buf, sizeof(buf));
        if (nRead == 0)
            break;
        for (UINT i = 0; i < nRead; i++)
        {
            nStop++;
            if (buf[i] == '\n')
            {
                nStyle = LINEEND_LF;
                bDone = true;
                break;
            }
            if (buf[i] == '\r')
            {
                char cNext = 0;
                UINT nNext = 0;
                if (i + 1 < nRead)
                {
                    cNext = buf[i + 1];
                    nNext = 1;
                }
                else
                {
                    pFile->Seek(static_cast<LONGLONG>(nStop), CFile::begin);
                    nNext = pFile->Read(&cNext, 1);
                }
                if (nNext == 1)
                    nStop++;
                nStyle = (nNext == 1 && cNext == '\n') ? LINEEND_CRLF : LINEEND_CR;
                bDone = true;
                break;
            }
        }
    }
    pFile->Seek(static_cast<LONGLONG>(nStop), CFile::begin);

    if (nStyle == LINEEND_CRLF)
        BinaryMode(pFile, 0);
    pFile->m_nLineEnd = nStyle;
}

void CSeqio::BinaryMode(HVStdioFile* pFile, int bBinary)
{
    pFile->SetTextMode(bBinary ? FALSE : TRUE);
}

// ---------------------------------------------------------------------------
// Refused extensions

void CSeqio::CheckExtention(const char* lpszFileName)
{
    static const char* const s_refused[] = {"JPG", "EXE", "DLL", "GIF", "MPG", "INI", "MDB", "PDF", "LNK"};

    const char* pDot = std::strrchr(lpszFileName, '.');
    if (pDot == nullptr)
        return;
    CString strExt(pDot + 1);
    strExt.MakeUpper();
    for (const char* pszRefused : s_refused)
    {
        if (strExt == pszRefused)
        {
            CString strMessage;
            strMessage.Format("%s does not import files with the extention %s.  Please use a text editor to verify "
                              "that this is a sequence file, then use Windows Explorer to change the extention.",
                              AfxGetAppName(), strExt);
            MessageBox(AfxGetApp()->m_pMainWnd, strMessage, "Tesselon.dll Error", MB_OK | MB_ICONSTOP);
            AfxThrowUserException();
        }
    }
}

// ---------------------------------------------------------------------------
// Recognition

int CSeqio::ParseFormat(HVStdioFile* pFile)
{
    // 1. Chromatogram magic in the first bytes.
    {
        char buf[11] = {};
        pFile->SeekToBegin();
        const UINT nRead = pFile->Read(buf, 10);
        char head[6] = {};
        std::memcpy(head, buf, nRead < 5 ? nRead : 5);
        if (Contains(head, "ABI"))
            return 0;
        if (Contains(head, "scf"))
            return 21;
    }

    // 2. Keywords, line by line.
    int nResult = -1;
    {
        pFile->SeekToBegin();
        char line[s_nScanLine + 1];
        char next[s_nScanLine + 1];
        for (int nLine = 0; nResult == -1 && pFile->ReadString(line, s_nScanLine) != nullptr; nLine++)
        {
            if (line[0] == '>')
                nResult = (line[1] != '\0' && line[2] != '\0' && line[3] == ';') ? 20 : 3;
            else if (StartsWith(line, "LOCUS"))
                nResult = 9;
            else if (StartsWith(line, "#NEXUS"))
                nResult = 17;
            else if (StartsWith(line, "ID"))
                nResult = Contains(line, "PRT") ? 23 : 8;
            else if (Contains(line, "GCG") && Contains(line, "MSF"))
                nResult = 16;
            else if (Contains(line, "DNASIS"))
            {
                if (nLine == 0)
                    nResult = 6;
            }
            else if (Contains(line, "MSF:") && Contains(line, "Type:") && Contains(line, "Check:"))
                nResult = 16;
            else if (Contains(line, "MacawDataFile"))
                nResult = 15;
            else if (Contains(line, "::=") && Contains(line, "Bioseq"))
                nResult = 1;
            else if (line[0] == ';')
                nResult = Contains(line, "Strider") ? 22 : 14;
            else if (Contains(line, "..") && Contains(line, "Check:") && !Contains(line, ";"))
                nResult = 10;
            else if (Contains(line, "{"))
            {
                const ULONGLONG nAfter = pFile->GetPosition();
                if (pFile->ReadString(next, s_nScanLine) != nullptr && StartsWith(next, "name"))
                    nResult = 12;
                pFile->Seek(static_cast<LONGLONG>(nAfter), CFile::begin);
            }
            else if (Contains(line, "CLUSTAL"))
                nResult = 2;
        }
    }

    // 3. DNAStar marks in a file that looks like GenBank, EMBL or nothing.
    if (nResult == 9 || nResult == 8 || nResult == 23 || nResult == -1)
    {
        // The first occurrence of "^^" in a line begins at position 0, 1 or 2.
        if (HasCaretMarkLine(pFile, 2))
            nResult = 7;
    }

    // 4. The FASTA-like DNAStar variant.
    if (nResult == 3)
    {
        // A line begins with "^^".
        if (HasCaretMarkLine(pFile, 0))
            nResult = 26;
    }

    // 5. Structural tests for the formats without a keyword.
    if (nResult == -1)
    {
        int nPhylip = -1;
        if (IsDSCEFile(pFile))
            nResult = 5;
        else if (IsPhylip(pFile, &nPhylip))
            nResult = nPhylip;
        else if (IsTreeCon(pFile))
            nResult = 24;
        else if (IsStriderBinaryFile(pFile))
            nResult = 25;
    }
    return nResult;
}

int CSeqio::IsDSCEFile(HVStdioFile* pFile)
{
    pFile->SeekToBegin();
    CString strLine;
    pFile->ReadString(strLine);
    if (strLine.IsEmpty())
        return 0;

    strLine.TrimLeft();
    if (!strLine.IsEmpty() && std::isalpha(static_cast<unsigned char>(strLine[0])))
    {
        const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(strLine[0])));
        if (c != 'p' && c != 'd' && c != 'r')
            return 0;
        strLine = strLine.Mid(1);
        strLine.TrimLeft();
    }

    CString strA, strB;
    if (SplitTwo(strLine, strA, strB) != 2)
        return 0;
    const long long a = ToInt(strA);
    const long long b = ToInt(strB);
    if (a < 0 || b <= 0 || a >= b)
        return 0;

    for (int i = 0; i < 4; i++)
    {
        if (!pFile->ReadString(strLine))
            strLine.Empty();
    }
    return strLine.GetLength() < 2 * (b - a) ? 0 : 1;
}

int CSeqio::IsPhylip(HVStdioFile* pFile, int* pFormat)
{
    *pFormat = -1;
    pFile->SeekToBegin();
    char line[s_nPhylipLine + 1];
    if (pFile->ReadString(line, s_nPhylipLine) == nullptr)
        return 0;

    CString strN, strM;
    if (SplitTwo(line, strN, strM) < 2)
        return 0;
    const int n = ToInt(strN);
    const int m = ToInt(strM);
    if (n < 1 || m < 1)
        return 0;

    // Lines missing at the end of the file count as starting well.
    if (pFile->ReadString(line, s_nPhylipLine) != nullptr && !IsAlnum(line[0]))
        return 0;

    *pFormat = 18;
    for (int i = 0; i < n - 1; i++)
    {
        if (pFile->ReadString(line, s_nPhylipLine) == nullptr)
            break;
        if (!IsAlnum(line[0]))
        {
            *pFormat = 19;
            return 1;
        }
    }
    return 1;
}

int CSeqio::IsTreeCon(HVStdioFile* pFile)
{
    pFile->SeekToBegin();
    CString strLine;
    pFile->ReadString(strLine);
    if (strLine.IsEmpty())
        return 0;
    strLine.TrimLeft();
    strLine.TrimRight();
    const std::string& s = strLine.str();
    for (char c : s)
    {
        if (c < '0' || c > '9')
            return 0;
    }
    return 1;
}

int CSeqio::IsStriderBinaryFile(HVStdioFile* pFile)
{
    if (pFile->GetLength() <= 112)
        return 0;
    pFile->SeekToBegin();
    unsigned char buf[10] = {};
    if (pFile->Read(buf, 10) < 4)
        return 0;
    return (buf[0] == 0 && buf[1] == 1 && (buf[2] == 0 || buf[2] == 1) && buf[3] == 1) ? 1 : 0;
}
