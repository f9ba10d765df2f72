// HVStdioFile: line reading in the file's own line-end style, line-end
// conversion on writing.
//
// Lines are read straight into the caller's string buffer with one pass over
// the stream buffer (CStdioFile::ReadUntil): the cost of a line is linear in
// its length, and a reused string does not reallocate.
#include "conversion/HVStdioFile.h"

#include <cstring>
#include <string>

HVStdioFile::HVStdioFile()
    : m_nLineEnd(LINEEND_CRLF)
{
}

HVStdioFile::HVStdioFile(LPCTSTR lpszFileName, UINT nOpenFlags)
    : CStdioFile(lpszFileName, nOpenFlags), m_nLineEnd(LINEEND_CRLF)
{
}

HVStdioFile::~HVStdioFile()
{
    // CFile's destructor closes the file if it is still open.
}

void HVStdioFile::SetFilePath(LPCTSTR lpszNewName)
{
    CStdioFile::SetFilePath(lpszNewName);
}

void HVStdioFile::WriteString(LPCTSTR lpsz)
{
    if (lpsz == nullptr)
        return;
    WriteText(lpsz, std::strlen(lpsz));
}

void HVStdioFile::WriteText(const char* lpsz, size_t nLength)
{
    if (m_nLineEnd != LINEEND_CRLF && m_nLineEnd != LINEEND_CR)
    {
        Write(lpsz, static_cast<UINT>(nLength));
        return;
    }
    std::string strOut;
    strOut.reserve(nLength + nLength / 16 + 2);
    for (size_t i = 0; i < nLength; i++)
    {
        const char c = lpsz[i];
        if (c != '\n')
            strOut.push_back(c);
        else if (m_nLineEnd == LINEEND_CRLF)
            strOut.append("\r\n", 2);
        else
            strOut.push_back('\r');
    }
    Write(strOut.data(), static_cast<UINT>(strOut.size()));
}

BOOL HVStdioFile::ReadString(CString& rString)
{
    // Empty keeps the room of a string of its own and lets go of a shared
    // text, so that nothing is copied only to be overwritten.
    rString.Empty();
    return AppendLine(rString.str());
}

BOOL HVStdioFile::AppendLine(std::string& rBuf)
{
    if (m_nLineEnd == LINEEND_CR)
    {
        // A carriage return ends the line; a line feed is an ordinary
        // character. The last line of the file may have no line end.
        if (ReadUntil(rBuf, '\r') == 0)
            return FALSE;
        if (rBuf.back() == '\r')
            rBuf.pop_back();
        return TRUE;
    }
    // Reading up to the line feed in one pass gives the same line as joining
    // pieces of 128 characters until one ends in a line feed or the file
    // ends: the last line is delivered whatever its length, and an empty
    // line counts as a line while the end of the file does not.
    if (ReadUntil(rBuf, '\n') == 0)
        return FALSE;
    if (rBuf.back() == '\n')
        rBuf.pop_back();
    return TRUE;
}

LPTSTR HVStdioFile::ReadString(LPTSTR lpsz, UINT nMax)
{
    return CStdioFile::ReadString(lpsz, nMax);
}
