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
    const size_t nLength = std::strlen(lpsz);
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
    if (m_nLineEnd == LINEEND_CR)
        return ReadStringCR(rString);
    return ReadStringLF(rString);
}

BOOL HVStdioFile::ReadStringCR(CString& rString)
{
    // A carriage return ends the line; a line feed is an ordinary character.
    std::string& strLine = rString.str();
    strLine.clear();
    if (ReadUntil(strLine, '\r') == 0)
        return FALSE;
    if (strLine.back() == '\r')
    {
        strLine.pop_back();
        return TRUE;
    }
    // The last line of the file, without a line end.
    return strLine.empty() ? FALSE : TRUE;
}

BOOL HVStdioFile::ReadStringLF(CString& rString)
{
    // Reading up to the line feed in one pass gives the same line as joining
    // pieces of 128 characters until one ends in a line feed or the file
    // ends: the last line is delivered whatever its length, and an empty
    // line counts as a line while the end of the file does not.
    std::string& strLine = rString.str();
    strLine.clear();
    if (ReadUntil(strLine, '\n') == 0)
        return FALSE;
    if (strLine.back() == '\n')
        strLine.pop_back();
    return TRUE;
}

LPTSTR HVStdioFile::ReadString(LPTSTR lpsz, UINT nMax)
{
    return CStdioFile::ReadString(lpsz, nMax);
}
