#pragma once
// HVUpdates: the maker's update description file, fetched over HTTP on the
// first query and then read like an INI file by section and key.
//
// The file as the queries read it:
//  - Lines end at each line feed; a carriage return before it stays in the
//    line. Text after the last line feed is not read.
//  - A section header is a line in which the section name first occurs at
//    its second character ("[Versions]" for Versions). Only the first such
//    line is searched.
//  - An entry is a line that begins with the key (a prefix test: the key Ver
//    matches "Version=2"); a line beginning with "[" ends the section, and a
//    matching line without "=" ends the search.
//  - The value is the line after its first "=", with all leading "=" and all
//    trailing white space removed; spaces after the "=" stay.
// A failed fetch shows "Cannot download update information" and leaves the
// text empty, so the next query fetches (and, failing, tells) again.

#include "platform/afx.h"
#include "utilities/HvuExport.h"

class CWnd;

class HVU_API HVUpdates
{
public:
    // The update file on the maker's server (a build setting).
    HVUpdates();
    // The update file at another URL (mirrors, test servers).
    explicit HVUpdates(const CString& strUpdateURL);
    HVUpdates(const HVUpdates& other) = default;
    HVUpdates& operator=(const HVUpdates& other) = default;
    virtual ~HVUpdates();

    int DownloadUpdateData();

    // 1 and the value when found; 0 with strValue untouched otherwise.
    int GetUpdateProfileString(const char* lpszSection, const char* lpszKey, CString& strValue);
    // atoi of the value, or -1 when not found.
    int GetUpdateProfileInt(const char* lpszSection, const char* lpszKey);
    // atof of the value (C locale), or -1 when not found or when it is 0.
    float GetUpdateProfileFloat(const char* lpszSection, const char* lpszKey);
    // The line starting at nStart (without its line feed) into strLine; the
    // position after the line feed, or -1 when no line feed follows nStart.
    int GetUpdateProfileLine(CString& strLine, int nStart);

    // Downloads strURL to strLocalPath behind a progress window (see
    // HVWebWorld::DownloadWebFile); 1 when the whole file was written.
    int DownloadFile(CWnd* pParent, CString strURL, CString strLocalPath);

    const CString& GetUpdateURL() const { return m_strUpdateURL; }

protected:
    CString m_strUpdateText;
    CString m_strUpdateURL;
};
