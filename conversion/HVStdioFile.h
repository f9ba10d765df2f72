#pragma once
// Line-oriented file through which every format handler reads and writes.
//
// Reading delivers lines without their line ends whatever the file uses; the
// style is found by CSeqio::SelectMode before recognition. Writing turns each
// "\n" of the text into the style chosen for the conversion.
//
// Quirks kept on purpose:
//  - With CR line ends a line feed is an ordinary character of the line.
//  - With LF line ends a CR before the LF stays at the end of the line (the
//    stream is only put into text translation when the first line end is
//    CR LF).
//  - ReadString(LPTSTR, UINT) behaves exactly as the C library's fgets.
#include <string>

#include "platform/afx.h"
#include "conversion/TesselonExport.h"

#define LINEEND_NONE (-1)
#define LINEEND_CRLF 0
#define LINEEND_LF   1
#define LINEEND_CR   2

class TESSELON_API HVStdioFile : public CStdioFile
{
public:
    // No file open; a writer opens it later.
    HVStdioFile();
    // Opens at once; throws CFileException when the file cannot be opened.
    HVStdioFile(LPCTSTR lpszFileName, UINT nOpenFlags);
    ~HVStdioFile() override;

    void SetFilePath(LPCTSTR lpszNewName) override;
    void WriteString(LPCTSTR lpsz) override;
    // WriteString over nLength bytes: zero bytes are written like any other.
    void WriteText(const char* p, size_t nLength);
    BOOL ReadString(CString& rString) override;
    LPTSTR ReadString(LPTSTR lpsz, UINT nMax) override;
    // Appends the next line, without its line end, to rBuf: what
    // ReadString(CString&) delivers, read straight into the caller's buffer.
    // FALSE, with rBuf unchanged, at the end of the file.
    BOOL AppendLine(std::string& rBuf);

    int m_nLineEnd;

};
