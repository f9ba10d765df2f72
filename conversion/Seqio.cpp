// CSeqio: catalogue, errors, opening and the forwarding members.
#include "conversion/Seqio.h"

#include <memory>

#include "conversion/Catalogue.h"
#include "conversion/FormatHandler.h"

// Supplies the resource text that InitTesselonDll registers under the name Tesselon.
const char* tesselon_resource_text();

// One row per format index; each row's m_nId equals its position, and the flags combine the
// FORMAT_ bits. For example, Clustal's 0x08AF is ARRAY | RECOGNIZED | SAMESIZE | INTERLEAVED |
// MULTIPLE | WRITE | READ. The 0x0000 row has no capability at all, and GCG9's 0x0400 carries only
// FORMAT_UNDEFINED.
const _formatInfo g_seqioCatalogue[SEQIO_FORMAT_COUNT] = {
    {"ABI", "abi", "abi", 0, 0x11D1},
    {"ASN", "asn", "asn", 1, 0x1080},
    {"Clustal", "aln", "aln", 2, 0x08AF},
    {"FASTA", "aa", "nt", 3, 0x1887},
    {"FASTA (Sequin)", "nt", "nt", 4, 0x1102},
    {"DCSE", "dcs", "dcs", 5, 0x0885},
    {"DNASIS", "seq", "seq", 6, 0x1183},
    {"DNAStar", "seq", "seq", 7, 0x1083},
    {"EMBL", "emb", "emb", 8, 0x1085},
    {"GenBank", "gb", "gb", 9, 0x1087},
    {"GCG", "gcg", "gcg", 10, 0x1080},
    {"GCG9", "rsf", "rsf", 11, 0x0400},
    {"GDE", "gde", "gde", 12, 0x0085},
    {"IBI/Pustell", "aa", "seq", 13, 0x1082},
    {"IntelliGenetics", "ig", "ig", 14, 0x1084},
    {"Macaw", "mcw", "mcw", 15, 0x1885},
    {"MSF", "msf", "msf", 16, 0x08AF},
    {"Nexus/PAUP", "pau", "pau", 17, 0x08AF},
    {"PHYLIP Interleaved", "phy", "phy", 18, 0x08AF},
    {"PHYLIP Sequential", "phy", "phy", 19, 0x0000},
    {"PIR/NBRF", "pir", "pir", 20, 0x1085},
    {"SCF", "scf", "scf", 21, 0x11D1},
    {"Strider", "aa", "seq", 22, 0x1085},
    {"Swiss-Prot", "emb", "emb", 23, 0x1285},
    {"TreeCon", "seq", "seq", 24, 0x09AF},
    {"Strider Binary", "str", "str", 25, 0x1181},
    {"DNAStar", "seq", "seq", 26, 0x1181},
    {"FASTA (Strict)", "aa", "nt", 27, 0x1886},
};

namespace
{
// Indexed by the SEQIO_ERR_ codes, so the order must follow those defines; s_nErrorCount below
// follows its length.
const char* const s_errorTexts[] = {
    "No error",
    "Error opening file",
    "Error reading file",
    "Cannot read format",
    "Invalid format index",
    "Memory error",
    "This feature is not implemented for this format",
    "Sequence index out of range",
};
const int s_nErrorCount = sizeof(s_errorTexts) / sizeof(s_errorTexts[0]);

// Open accepts exactly one of these two values in nOpenFlags; any other combination, even one with
// an extra bit, answers 0.
const UINT s_nOpenRead = CFile::modeRead;
const UINT s_nOpenWrite = CFile::modeCreate | CFile::modeWrite | CFile::typeBinary;
} // namespace

// -1 means no format yet; GetFormatName(-1) answers "Unknown" for it.
CSeqio::CSeqio()
    : m_nFormat(-1), m_pHandler(nullptr)
{
}

CSeqio::~CSeqio()
{
    DeleteHandler();
}

// The copy starts without a handler, so IsOpen on it answers 0 until it opens a file itself.
CSeqio::CSeqio(const CSeqio& src)
    : m_nFormat(src.m_nFormat), m_strFileName(src.m_strFileName), m_pHandler(nullptr)
{
}

CSeqio& CSeqio::operator=(const CSeqio& src)
{
    if (this != &src)
    {
        // The handler stays with the object that created it; this object
        // keeps (and later deletes) its own.
        m_nFormat = src.m_nFormat;
        m_strFileName = src.m_strFileName;
    }
    return *this;
}

void CSeqio::DeleteHandler()
{
    delete m_pHandler;
    m_pHandler = nullptr;
}

// ---------------------------------------------------------------------------
// Opening

int CSeqio::Open(const char* lpszFileName, int nOpenFlags, int nFormat, unsigned int nLineEnd)
{
    if (lpszFileName == nullptr)
        return 0;
    CheckExtention(lpszFileName);

    const UINT nFlags = static_cast<UINT>(nOpenFlags);
    if (nFlags != s_nOpenRead && nFlags != s_nOpenWrite)
        return 0;

    m_strFileName = lpszFileName;

    std::unique_ptr<HVStdioFile> pFile;
    if (nFlags == s_nOpenRead)
    {
        // The file is opened before the earlier handler is released, so a failed open leaves the
        // previous handler and format in place.
        try
        {
            pFile = std::make_unique<HVStdioFile>(lpszFileName, CFile::modeRead);
        }
        catch (CException&)
        {
            return 0;
        }
        // From here on the object is about a new file: an earlier handler
        // (and its file) is released.
        DeleteHandler();
        m_nFormat = -1;
        SelectMode(pFile.get());
        // ParseFormat answers -1 when nothing is recognised; the old handler is already gone then,
        // and pFile's unique_ptr deletes the file object on return.
        m_nFormat = ParseFormat(pFile.get());
        if (m_nFormat == -1)
            return 0;
    }
    else
    {
        DeleteHandler();
        // For writing, the file object is created without a file behind it, and m_nLineEnd carries
        // the host's line-end choice to it.
        pFile = std::make_unique<HVStdioFile>();
        pFile->m_nLineEnd = static_cast<int>(nLineEnd);
        m_nFormat = nFormat;
    }

    // CreateFormatHandler takes over pFile only when it succeeds; on null the unique_ptr still
    // owns the file object and deletes it.
    m_pHandler = CreateFormatHandler(m_nFormat, pFile.get(), lpszFileName);
    if (m_pHandler == nullptr)
        return 0;   // pFile closes and deletes the file object
    // Releasing only after success keeps exactly one owner: the unique_ptr before this line, the
    // handler after it.
    pFile.release();   // now owned by the handler
    return 1;
}

int CSeqio::OpenAs(const char* lpszFileName, int nFormat)
{
    // The index is checked up front here, since no recognition supplies or validates it.
    if (lpszFileName == nullptr || nFormat < 0 || nFormat >= SEQIO_FORMAT_COUNT)
        return 0;
    CheckExtention(lpszFileName);
    std::unique_ptr<HVStdioFile> pFile;
    try
    {
        pFile = std::make_unique<HVStdioFile>(lpszFileName, CFile::modeRead);
    }
    catch (CException&)
    {
        return 0;
    }
    DeleteHandler();
    m_strFileName = lpszFileName;
    SelectMode(pFile.get());
    // Rewinds so the handler starts at the first byte, whatever position the file has after
    // SelectMode.
    pFile->SeekToBegin();
    m_nFormat = nFormat;
    m_pHandler = CreateFormatHandler(m_nFormat, pFile.get(), lpszFileName);
    // On failure m_nFormat still holds nFormat while m_pHandler is null, so the transfer members
    // then end in Fatal(6).
    if (m_pHandler == nullptr)
        return 0;
    pFile.release();
    return 1;
}

void CSeqio::SetReadFeatureTable(int bRead)
{
    if (m_pHandler != nullptr)
        m_pHandler->m_bReadFeatureTable = bRead;
}

int CSeqio::IsOpen()
{
    // Open means a handler, a file object and a real handle; after Close the handle is hFileNull,
    // so this answers 0 while the handler remains.
    if (m_pHandler == nullptr || m_pHandler->m_pFile == nullptr)
        return 0;
    return m_pHandler->m_pFile->m_hFile != CFile::hFileNull ? 1 : 0;
}

void CSeqio::Close()
{
    // Closing an open file lets the host read back what a writer produced, or
    // reopen the file with ReOpen; the handler stays.
    if (!IsOpen())
        return;
    m_pHandler->m_pFile->Close();
}

int CSeqio::ReOpen(unsigned int nOpenFlags)
{
    // Works only on a closed file of an existing handler: it answers 0 when no handler exists or
    // the file is still open, and reopens by the stored name.
    if (m_pHandler == nullptr || m_pHandler->m_pFile == nullptr || IsOpen())
        return 0;
    return m_pHandler->m_pFile->Open(m_strFileName, nOpenFlags, nullptr) ? 1 : 0;
}

CString CSeqio::GetFileName()
{
    return m_strFileName;
}

unsigned long CSeqio::GetFileSize()
{
    if (!IsOpen())
        return 0;
    return static_cast<unsigned long>(m_pHandler->m_pFile->GetLength());
}

// ---------------------------------------------------------------------------
// Sequence transfer

int CSeqio::GetSeqArray(CPtrArray* pArray)
{
    // With m_nFormat at -1, IsRead itself reaches Fatal(4) before the handler check, so the text
    // shown is "Invalid format index". Fatal throws, so the forwarding line runs only after every
    // check passes.
    if (!IsRead(m_nFormat) || m_pHandler == nullptr || pArray == nullptr)
        Fatal(SEQIO_ERR_NOTIMPL);
    return m_pHandler->GetSeqArray(pArray);
}

int CSeqio::PutSeqArray(CPtrArray* pArray)
{
    if (!IsWrite(m_nFormat) || m_pHandler == nullptr || pArray == nullptr)
        Fatal(SEQIO_ERR_NOTIMPL);

    // The writer works on copies: degapping, trimming and renaming never
    // reach the host's records. The copies carry no GenInfo block.
    CPtrArray arrWork;
    const INT_PTR nCount = pArray->GetSize();
    // The second argument is the growth step: with nCount the loop's adds fit in one allocation,
    // and it is at least 1 for an empty array.
    arrWork.SetSize(0, nCount > 0 ? nCount : 1);
    auto freeCopies = [&arrWork]() {
        for (INT_PTR i = 0; i < arrWork.GetSize(); i++)
            delete static_cast<CSequence*>(arrWork.GetAt(i));
        arrWork.RemoveAll();
    };
    int nResult = 0;
    try
    {
        for (INT_PTR i = 0; i < nCount; i++)
        {
            // Each copy joins arrWork before it is assigned, so a throw during the assignment
            // still gets the copy freed.
            CSequence* pCopy = new CSequence;
            arrWork.Add(pCopy);
            const CSequence* pSource = static_cast<const CSequence*>(pArray->GetAt(i));
            // A null entry becomes an empty record rather than being skipped, so the handler sees
            // as many records as the host passed.
            if (pSource != nullptr)
                *pCopy = *pSource;
        }
        nResult = m_pHandler->PutSeqArray(&arrWork);
    }
    catch (...)
    {
        // The copies are freed on every path, including exceptions from the handler, before the
        // exception continues to the caller.
        freeCopies();
        throw;
    }
    freeCopies();
    return nResult;
}

int CSeqio::GetSeqCount()
{
    if (m_pHandler == nullptr)
        Fatal(SEQIO_ERR_NOTIMPL);
    return m_pHandler->GetSeqCount();
}

int CSeqio::GetTraceData(TRACEDATA2* pData)
{
    if (!IsTraceData(m_nFormat) || m_pHandler == nullptr)
        Fatal(SEQIO_ERR_NOTIMPL);
    return m_pHandler->GetTraceData(pData);
}

int CSeqio::GetTraceInfo(_TRACEINF* pInfo)
{
    if (!IsTraceData(m_nFormat) || m_pHandler == nullptr)
        Fatal(SEQIO_ERR_NOTIMPL);
    return m_pHandler->GetTraceInfo(pInfo);
}

// ---------------------------------------------------------------------------
// Catalogue

unsigned int CSeqio::CheckedFlags(int nFormat)
{
    // Fatal throws for this code, so the catalogue is never indexed outside 0..27.
    if (nFormat < 0 || nFormat >= SEQIO_FORMAT_COUNT)
        Fatal(SEQIO_ERR_FORMATINDEX);
    return g_seqioCatalogue[nFormat].m_nFlags;
}

const char* CSeqio::GetFormatName(int nFormat)
{
    if (nFormat == -1)
        return "Unknown";
    CheckedFlags(nFormat);
    return g_seqioCatalogue[nFormat].m_lpszName;
}

const char* CSeqio::GetFormatExt(int nFormat, int bAmino)
{
    CheckedFlags(nFormat);
    // For example, FASTA (index 3) answers "aa" when bAmino is nonzero and "nt" otherwise.
    return bAmino ? g_seqioCatalogue[nFormat].m_lpszProteinExt
                  : g_seqioCatalogue[nFormat].m_lpszNucleotideExt;
}

int CSeqio::GetFormat()
{
    return m_nFormat;
}

int CSeqio::GetFormatInfo(int nFormat, _formatInfo* pInfo)
{
    // Copies the whole row, whose name and extension pointers refer to the static catalogue
    // strings. Answers 1 whenever it returns, since a bad index throws instead.
    CheckedFlags(nFormat);
    if (pInfo != nullptr)
        *pInfo = g_seqioCatalogue[nFormat];
    return 1;
}

// These answer the masked bit, not 1: IsWrite on a writable row gives 2, and IsTraceData on ABI
// (0x11D1) gives 0x10, so test them only for nonzero.
int CSeqio::IsRead(int nFormat) { return static_cast<int>(CheckedFlags(nFormat) & FORMAT_READ); }
int CSeqio::IsWrite(int nFormat) { return static_cast<int>(CheckedFlags(nFormat) & FORMAT_WRITE); }
int CSeqio::IsInterleaved(int nFormat) { return static_cast<int>(CheckedFlags(nFormat) & FORMAT_INTERLEAVED); }
int CSeqio::IsTraceData(int nFormat) { return static_cast<int>(CheckedFlags(nFormat) & FORMAT_TRACEDATA); }
int CSeqio::IsSameSize(int nFormat) { return static_cast<int>(CheckedFlags(nFormat) & FORMAT_SAMESIZE); }
int CSeqio::IsBinary(int nFormat) { return static_cast<int>(CheckedFlags(nFormat) & FORMAT_BINARY); }
int CSeqio::IsRecognized(int nFormat) { return static_cast<int>(CheckedFlags(nFormat) & FORMAT_RECOGNIZED); }
int CSeqio::IsNucleotideOnly(int nFormat) { return static_cast<int>(CheckedFlags(nFormat) & FORMAT_NUCLEOTIDEONLY); }
int CSeqio::IsAminoOnly(int nFormat) { return static_cast<int>(CheckedFlags(nFormat) & FORMAT_AMINOONLY); }
int CSeqio::IsArray(int nFormat) { return static_cast<int>(CheckedFlags(nFormat) & FORMAT_ARRAY); }
// Only these two answer 0 or 1. IsDefined inverts FORMAT_UNDEFINED, so GCG9 (0x0400) answers 0 and
// PHYLIP Sequential (0x0000) answers 1.
int CSeqio::IsSingleSeq(int nFormat) { return (CheckedFlags(nFormat) & FORMAT_SINGLESEQ) ? 1 : 0; }
int CSeqio::IsDefined(int nFormat) { return (CheckedFlags(nFormat) & FORMAT_UNDEFINED) ? 0 : 1; }

// Both answer 28, one past the highest valid index.
int CSeqio::GetMaxFormat() { return SEQIO_FORMAT_COUNT; }
int CSeqio::GetFormatCount() { return SEQIO_FORMAT_COUNT; }

char* CSeqio::GetVersionString()
{
    // The interface hands out a plain char pointer; the text is constant.
    return const_cast<char*>("1.3");
}

// ---------------------------------------------------------------------------
// Errors

void CSeqio::Fatal(int nCode)
{
    if (nCode == SEQIO_ERR_NONE)
        return;
    // Codes outside 1..7 get a generic text. The message box blocks until it is dismissed, and
    // then the user exception unwinds to the caller.
    const char* lpszText = (nCode > 0 && nCode < s_nErrorCount) ? s_errorTexts[nCode] : "Unkown error";
    MessageBox(nullptr, lpszText, "Tesselon.dll Error", MB_OK | MB_ICONSTOP);
    AfxThrowUserException();
}

const char* CSeqio::TranslateError(int nCode)
{
    // Unlike Fatal, code 0 counts as valid here and answers "No error".
    if (nCode < 0 || nCode >= s_nErrorCount)
        return "Invalid error code";
    return s_errorTexts[nCode];
}

// ---------------------------------------------------------------------------
// Library entry point

void InitTesselonDll()
{
    AfxRegisterResources(tesselon_resource_text(), "Tesselon");
}
