#pragma once
// The conversion object: one per sequence file, read (format recognised from
// the content) or written (in the format the host names). It owns the format
// handler, which owns the file. It also answers questions about the fixed
// catalogue of 28 formats, whose index names a format everywhere.
#include "platform/afx.h"
#include "conversion/TesselonExport.h"
#include "conversion/Sequence.h"
#include "conversion/HVStdioFile.h"

struct TRACEDATA2;
struct _TRACEINF;
class FormatHandler;

// Capability bits of a catalogue row.
#define FORMAT_READ           0x0001
#define FORMAT_WRITE          0x0002
#define FORMAT_MULTIPLE       0x0004
#define FORMAT_INTERLEAVED    0x0008
#define FORMAT_TRACEDATA      0x0010
#define FORMAT_SAMESIZE       0x0020
#define FORMAT_BINARY         0x0040
#define FORMAT_RECOGNIZED     0x0080
#define FORMAT_NUCLEOTIDEONLY 0x0100
#define FORMAT_AMINOONLY      0x0200
#define FORMAT_UNDEFINED      0x0400
#define FORMAT_ARRAY          0x0800
#define FORMAT_SINGLESEQ      0x1000

// Error codes for Fatal and TranslateError.
#define SEQIO_ERR_NONE        0
#define SEQIO_ERR_OPEN        1
#define SEQIO_ERR_READ        2
#define SEQIO_ERR_FORMAT      3
#define SEQIO_ERR_FORMATINDEX 4
#define SEQIO_ERR_MEMORY      5
#define SEQIO_ERR_NOTIMPL     6
#define SEQIO_ERR_SEQINDEX    7

// Number of catalogue rows.
#define SEQIO_FORMAT_COUNT 28

// One catalogue row as handed to the host.
struct TESSELON_API _formatInfo
{
    const char* m_lpszName;
    const char* m_lpszProteinExt;
    const char* m_lpszNucleotideExt;
    int m_nId;
    unsigned int m_nFlags;
};

class TESSELON_API CSeqio
{
public:
    CSeqio();
    ~CSeqio();
    // Copies the format index and the file name only; the copy holds no
    // handler (the original keeps and deletes its own).
    CSeqio(const CSeqio& src);
    CSeqio& operator=(const CSeqio& src);

    // Opening and the file.
    int Open(const char* lpszFileName, int nOpenFlags, int nFormat, unsigned int nLineEnd);
    // Opens a file for reading as the format nFormat says, without
    // recognition: the extension check, line-end detection and the handler
    // for nFormat, as Open does for reading. Returns 1 when the handler is
    // ready; 0 when the file cannot be opened, nFormat is outside the
    // catalogue or has no handler.
    int OpenAs(const char* lpszFileName, int nFormat);
    void SetReadFeatureTable(int bRead);
    int IsOpen();
    void Close();
    int ReOpen(unsigned int nOpenFlags);
    CString GetFileName();
    unsigned long GetFileSize();

    // Sequence transfer, forwarded to the handler after the capability check.
    int GetSeqArray(CPtrArray* pArray);
    int PutSeqArray(CPtrArray* pArray);
    int GetSeqCount();
    int GetTraceData(TRACEDATA2* pData);
    int GetTraceInfo(_TRACEINF* pInfo);

    // Catalogue queries. An index outside 0..27 ends in Fatal(4), except
    // GetFormatName(-1), which is "Unknown".
    const char* GetFormatName(int nFormat);
    const char* GetFormatExt(int nFormat, int bAmino);
    int GetFormat();
    int GetFormatInfo(int nFormat, _formatInfo* pInfo);
    int IsRead(int nFormat);
    int IsWrite(int nFormat);
    int IsInterleaved(int nFormat);
    int IsTraceData(int nFormat);
    int IsSameSize(int nFormat);
    int IsBinary(int nFormat);
    int IsRecognized(int nFormat);
    int IsNucleotideOnly(int nFormat);
    int IsAminoOnly(int nFormat);
    int IsArray(int nFormat);
    int IsSingleSeq(int nFormat);
    int IsDefined(int nFormat);
    int GetMaxFormat();
    int GetFormatCount();
    char* GetVersionString();

    // Errors. Fatal(0) returns; any other code shows its text and throws
    // CUserException.
    void Fatal(int nCode);
    const char* TranslateError(int nCode);

    // Line ends of a file to be read.
    void SelectMode(HVStdioFile* pFile);
    void BinaryMode(HVStdioFile* pFile, int bBinary);

    // Recognition.
    void CheckExtention(const char* lpszFileName);
    int IsDSCEFile(HVStdioFile* pFile);
    int IsStriderBinaryFile(HVStdioFile* pFile);

    // Filters and user-ordered format lists.
    CString GetFilterString(int nMask, int bAminoFirst, int bAllFiles);
    CString GetImportFilterString();
    int GetIndexFromSubIndex(int nSubIndex, int nMask);
    CString MakeIBIFileName(CString strName, int bAmino);
    int VerifyIBIFileName(CString strPath, int bAmino);
    int DoEditFormatList(unsigned int nMask, const char* lpszPrompt, const char* lpszSection, const char* lpszEntry);
    int LoadFormatListOrder(CPtrArray& arrFormats, const char* lpszSection, const char* lpszEntry, unsigned int nMask);
    int LoadDefaultFormatListOrder(CPtrArray& arrFormats, unsigned int nMask);
    int VerifyFormatList(CPtrArray& arrFormats, unsigned int nMask);
    CString LoadFilterString(CPtrArray& arrFormats, int bAminoFirst);

    int m_nFormat;
    CString m_strFileName;
    FormatHandler* m_pHandler;

private:
    int ParseFormat(HVStdioFile* pFile);
    int IsPhylip(HVStdioFile* pFile, int* pFormat);
    int IsTreeCon(HVStdioFile* pFile);
    // Index check shared by the catalogue queries; returns the row's flags.
    unsigned int CheckedFlags(int nFormat);
    void DeleteHandler();
};

// Puts the library's dialog templates and strings into the resource chain.
// Each call registers once more.
TESSELON_API void InitTesselonDll();

// The handler for a catalogue index, taking over pFile; null when the index
// has no handler (yet). Defined with the handler table.
FormatHandler* CreateFormatHandler(int nFormat, HVStdioFile* pFile, const char* lpszFileName);
