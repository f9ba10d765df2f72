// FormatHandler: the base of the format handlers and their shared helpers.
#include "conversion/FormatHandler.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <unordered_set>

namespace
{
// The 31 gap and punctuation characters that sequence texts may carry
// besides letters.
constexpr char s_szGapChars[] = "_.-*?<>{}[]()!@#$%^&=+;:'/|`~\"\\";

// Character classes by byte value, built once at compile time.
enum : unsigned char
{
    CLS_NONE = 0,
    CLS_PROTEIN_ONLY = 1,   // E F I P Q Z
    CLS_NUCLEOTIDE = 2,     // A C G T U N
    CLS_OTHER_AMINO = 3,    // B D H K M R S V W X Y *
    CLS_FOREIGN = 4,        // J O
};

// ClassifySequence sums its six counts in one 64-bit word: a field of
// kFieldBits bits per count, so a byte's table entry is the sum of the
// fields it adds to.
enum
{
    FIELD_PROTEIN_ONLY,
    FIELD_NUCLEOTIDE,
    FIELD_T,
    FIELD_U,
    FIELD_OTHER_AMINO,
    FIELD_FOREIGN,
    kClassFields
};
constexpr int kFieldBits = 10;
constexpr unsigned long long kFieldMax = (1ull << kFieldBits) - 1;
// The early stop: once nucleotide, other amino and foreign letters together
// exceed this many, the rest of the text is not looked at.
constexpr unsigned long long kClassLimit = 300;

struct CharTables
{
    unsigned long long packed[256] = {};
    bool keep[256] = {};   // kept by CleanSequence
};

constexpr CharTables MakeTables()
{
    CharTables t{};
    for (int c = 0; c < 256; c++)
    {
        const int u = (c >= 'a' && c <= 'z') ? c - 'a' + 'A' : c;
        const bool bLetter = (u >= 'A' && u <= 'Z');
        unsigned char cls = CLS_NONE;
        if (bLetter)
        {
            switch (u)
            {
            case 'E': case 'F': case 'I': case 'P': case 'Q': case 'Z':
                cls = CLS_PROTEIN_ONLY;
                break;
            case 'A': case 'C': case 'G': case 'T': case 'U': case 'N':
                cls = CLS_NUCLEOTIDE;
                break;
            case 'J': case 'O':
                cls = CLS_FOREIGN;
                break;
            default:
                cls = CLS_OTHER_AMINO;
                break;
            }
        }
        else if (c == '*')
        {
            cls = CLS_OTHER_AMINO;
        }
        int nField = -1;
        switch (cls)
        {
        case CLS_PROTEIN_ONLY: nField = FIELD_PROTEIN_ONLY; break;
        case CLS_NUCLEOTIDE: nField = FIELD_NUCLEOTIDE; break;
        case CLS_OTHER_AMINO: nField = FIELD_OTHER_AMINO; break;
        case CLS_FOREIGN: nField = FIELD_FOREIGN; break;
        default: break;
        }
        if (nField >= 0)
            t.packed[c] = 1ull << (nField * kFieldBits);
        if (u == 'T')
            t.packed[c] += 1ull << (FIELD_T * kFieldBits);
        else if (u == 'U')
            t.packed[c] += 1ull << (FIELD_U * kFieldBits);
        t.keep[c] = bLetter && u != 'J' && u != 'O';
    }
    for (const char* p = s_szGapChars; *p; p++)
        t.keep[static_cast<unsigned char>(*p)] = true;
    return t;
}

constexpr CharTables s_tables = MakeTables();

// Residue texts are mostly letters: whole blocks of them are passed over
// without a table look-up per character.
constexpr size_t kLetterBlock = 64;

// True when all kLetterBlock bytes at p are ASCII letters other than J and O
// (either case), all of which CleanSequence keeps.
bool AllKeptLetters(const char* p)
{
    unsigned char nBad = 0;
    for (size_t i = 0; i < kLetterBlock; i++)
    {
        const unsigned char u = static_cast<unsigned char>(static_cast<unsigned char>(p[i]) | 0x20);
        nBad |= static_cast<unsigned char>(static_cast<unsigned char>(u - 'a') > 25) |
                static_cast<unsigned char>(u == 'j') | static_cast<unsigned char>(u == 'o');
    }
    return nBad == 0;
}

CWnd* MainWindowOrNone()
{
    return AfxGetApp()->m_pMainWnd;
}
} // namespace

FormatHandler::FormatHandler(HVStdioFile* pFile, const char* lpszFileName)
    : m_bProgressCreated(0),
      m_pFile(pFile),
      m_strFileName(lpszFileName != nullptr ? lpszFileName : ""),
      m_bReadFeatureTable(0)
{
}

FormatHandler::~FormatHandler()
{
    delete m_pFile;
    m_pFile = nullptr;
}

int FormatHandler::GetSeqCount() { return 0; }
int FormatHandler::GetSeqArray(CPtrArray*) { return 0; }
int FormatHandler::PutSeqArray(CPtrArray*) { return 0; }
int FormatHandler::GetTraceData(TRACEDATA2*) { return 0; }
int FormatHandler::GetTraceInfo(_TRACEINF*) { return 0; }

// ---------------------------------------------------------------------------
// Progress

void FormatHandler::CreateProgress()
{
    if (m_bProgressCreated)
        return;
    m_wndProgress.Create(MainWindowOrNone(), "Tesselon", 0);
    m_bProgressCreated = 1;
}

namespace
{
int ClampToInt(ULONGLONG n)
{
    return n > 0x7FFFFFFFull ? 0x7FFFFFFF : static_cast<int>(n);
}
} // namespace

void FormatHandler::BeginProgress()
{
    CreateProgress();
    m_wndProgress.Clear();
    m_wndProgress.SetRange(0, m_pFile != nullptr ? ClampToInt(m_pFile->GetLength()) : 0, 1);
    m_wndProgress.SetText("Reading file %s", m_pFile != nullptr ? (const char*)m_pFile->GetFileTitle() : "");
    m_wndProgress.EnableCancel(0);
    m_wndProgress.Show();
}

// Called for every line a reader reads, so it must cost next to nothing: the
// position is the stream's own count, and the back end says whether pumping
// the message queue is due (a window that is drawn pumps every few
// milliseconds; with no window, only when input such as Escape waits).
void FormatHandler::StepProgress()
{
    CreateProgress();
    if (m_pFile != nullptr)
        m_wndProgress.SetPos(ClampToInt(m_pFile->GetPosition()));
    if (AfxGetBackend()->PumpDue())
        m_wndProgress.PeekAndPump(TRUE);
}

void FormatHandler::EndProgress()
{
    CreateProgress();
    m_wndProgress.Hide();
}

void FormatHandler::RestartProgress()
{
    CreateProgress();
    m_wndProgress.SetPos(0);
    m_wndProgress.SetText("Reading file %s", m_pFile != nullptr ? (const char*)m_pFile->GetFileTitle() : "");
}

// ---------------------------------------------------------------------------
// Sequence helpers

int FormatHandler::ClassifySequence(const char* lpszText, int nLength)
{
    if (lpszText == nullptr || nLength <= 0)
        return SEQTYPE_UNKNOWN;

    // Characters are summed in runs without a test per character: a run is
    // never longer than the letters still allowed before the limit of 300
    // (and never longer than a packed field holds), so no early stop can fall
    // inside it; at the limit itself the run is one character.
    const unsigned char* p = reinterpret_cast<const unsigned char*>(lpszText);
    const size_t nTotal = static_cast<size_t>(nLength);
    unsigned long long nCounts[kClassFields] = {};
    unsigned long long nLimited = 0;   // nucleotide + other amino + foreign
    size_t i = 0;
    while (i < nTotal)
    {
        const size_t nRoom = nLimited < kClassLimit ? static_cast<size_t>(kClassLimit - nLimited) : 1;
        size_t nRun = nTotal - i;
        if (nRun > nRoom)
            nRun = nRoom;
        if (nRun > kFieldMax)
            nRun = kFieldMax;
        unsigned long long nPacked = 0;
        for (size_t k = 0; k < nRun; k++)
            nPacked += s_tables.packed[p[i + k]];
        i += nRun;
        for (int f = 0; f < kClassFields; f++)
            nCounts[f] += (nPacked >> (f * kFieldBits)) & kFieldMax;
        nLimited = nCounts[FIELD_NUCLEOTIDE] + nCounts[FIELD_OTHER_AMINO] + nCounts[FIELD_FOREIGN];
        if (nLimited > kClassLimit)
            break;
    }

    const unsigned long long nProteinOnly = nCounts[FIELD_PROTEIN_ONLY];
    const unsigned long long nNucleotide = nCounts[FIELD_NUCLEOTIDE];
    const unsigned long long nOtherAmino = nCounts[FIELD_OTHER_AMINO];
    if (nCounts[FIELD_FOREIGN] > 0)
        return SEQTYPE_UNKNOWN;
    if (nProteinOnly == 0 && nOtherAmino == 0 && nNucleotide == 0)
        return SEQTYPE_UNKNOWN;
    if (nProteinOnly > 0)
        return SEQTYPE_PROTEIN;
    if (nOtherAmino > 0)
        return nNucleotide > nOtherAmino ? SEQTYPE_NUCLEOTIDE : SEQTYPE_PROTEIN;
    return nCounts[FIELD_U] > nCounts[FIELD_T] ? SEQTYPE_RNA : SEQTYPE_DNA;
}

void FormatHandler::CleanSequence(CString& strText)
{
    // Most texts have nothing to drop: the first pass only looks (on the
    // shared text, so a copy that needs no cleaning stays shared) for the
    // first character to drop; the rest is compacted without branches.
    const std::string& s = std::as_const(strText).str();
    const size_t nLength = s.size();
    size_t i = 0;
    while (i + kLetterBlock <= nLength && AllKeptLetters(s.data() + i))
        i += kLetterBlock;
    while (i < nLength && s_tables.keep[static_cast<unsigned char>(s[i])])
        i++;
    if (i == nLength)
        return;
    std::string& w = strText.str();
    size_t nOut = i;
    for (; i < nLength; i++)
    {
        const char c = w[i];
        w[nOut] = c;
        nOut += s_tables.keep[static_cast<unsigned char>(c)] ? 1 : 0;
    }
    w.resize(nOut);
    // Records keep their cleaned text: give back the room of what was dropped.
    if (w.capacity() - nOut > nOut / 8 + 64)
        w.shrink_to_fit();
}

void FormatHandler::FinishSequence(CSequence* pSeq)
{
    if (pSeq == nullptr)
        return;
    CleanSequence(pSeq->m_strSequence);
    pSeq->m_nLength = pSeq->m_strSequence.GetLength();
    pSeq->m_nType = ClassifySequence(pSeq->m_strSequence, pSeq->m_nLength);
}

int FormatHandler::AppendRecords(CPtrArray* pArray, int nCount)
{
    const int nFirst = static_cast<int>(pArray->GetSize());
    for (int i = 0; i < nCount; i++)
        pArray->Add(new CSequence);
    return nFirst;
}

void FormatHandler::FinishAppended(CPtrArray* pArray, int nFirst, int nCount)
{
    for (int i = 0; i < nCount; i++)
        FinishSequence(GetSequenceAt(pArray, nFirst + i));
}

void FormatHandler::ReadSequenceBlock(CString& strText)
{
    // Lines are read straight onto the end of the text.
    std::string& s = strText.str();
    for (;;)
    {
        StepProgress();
        const size_t nStart = s.size();
        if (!m_pFile->AppendLine(s))
            break;
        if (std::string_view(s).substr(nStart).find("//") != std::string_view::npos)
        {
            s.resize(nStart);
            break;
        }
    }
}

int FormatHandler::IsNameUnique(CStringArray& arrNames, int nIndex)
{
    if (nIndex < 1 || nIndex >= arrNames.GetSize())
        return 1;
    const CString& strName = arrNames.ElementAt(nIndex);
    for (int i = 0; i < nIndex; i++)
    {
        if (arrNames.ElementAt(i) == strName)
            return 0;
    }
    return 1;
}

void FormatHandler::MakeUniqueNames(CStringArray& arrNames, CPtrArray* pArray, int nMaxLength)
{
    const int nCount = pArray != nullptr ? static_cast<int>(pArray->GetSize()) : 0;
    arrNames.SetSize(nCount);
    if (nMaxLength < 0)
        nMaxLength = 0;

    // Every name so far, and for each six-character stem the first suffix
    // number not yet known to be taken. Names are only ever added, so a
    // suffix found taken once stays taken; the result is the same as trying
    // 1, 2, 3 ... against all earlier names each time, without the quadratic
    // cost.
    std::unordered_set<std::string> setNames;
    std::unordered_map<std::string, int> mapNextSuffix;
    setNames.reserve(static_cast<size_t>(nCount) * 2);

    for (int i = 0; i < nCount; i++)
    {
        const CSequence* pSeq = static_cast<const CSequence*>(pArray->GetAt(i));
        std::string strBase = pSeq != nullptr ? std::string(pSeq->m_strName, pSeq->m_strName.GetLength()) : std::string();
        if (static_cast<int>(strBase.size()) > nMaxLength)
            strBase.resize(static_cast<size_t>(nMaxLength));

        std::string strName = strBase;
        if (setNames.count(strName) != 0)
        {
            // "%.6s~%d": the stem stops at six characters or a zero byte.
            const size_t nStem = strBase.find('\0') == std::string::npos
                                     ? std::min<size_t>(6, strBase.size())
                                     : std::min<size_t>(6, strBase.find('\0'));
            const std::string strStem = strBase.substr(0, nStem);
            int& nNext = mapNextSuffix.emplace(strStem, 1).first->second;
            for (;;)
            {
                strName = strStem + "~" + std::to_string(nNext);
                if (setNames.count(strName) == 0)
                    break;
                nNext++;
            }
        }
        setNames.insert(strName);
        arrNames.SetAt(i, CString(strName.data(), static_cast<int>(strName.size())));
    }

    for (int i = 0; i < nCount; i++)
    {
        CString& strName = arrNames.ElementAt(i);
        strName.TrimLeft();
        strName.TrimRight();
        strName.Replace(" ", "_");
    }
}

CString FormatHandler::GetFileTitleFromPath(CString strPath)
{
    const char* p = strPath;
    const int nLength = strPath.GetLength();
    int nStart = 0;
    for (int i = 0; i < nLength; i++)
    {
        if (p[i] == '\\' || p[i] == '/')
            nStart = i + 1;
    }
    CString strName = strPath.Mid(nStart);
    const int nDot = strName.ReverseFind('.');
    const int nNameLength = strName.GetLength();
    if (nDot > 0 && nDot < nNameLength - 1)
        return strName.Left(nDot);
    if (nNameLength > 0 && strName[nNameLength - 1] == '.')
        return strName.Left(nNameLength - 1);
    return strName;
}

// ---------------------------------------------------------------------------
// Access with index tests

CString FormatHandler::CheckedMid(const CString& str, int nFirst)
{
    if (nFirst < 0 || nFirst > str.GetLength())
        ReportIndexError(IDS_INDEX_ERROR);
    return str.Mid(nFirst);
}

CString FormatHandler::CheckedMidCount(const CString& str, int nFirst, int nCount)
{
    if (nFirst < 0 || nFirst > str.GetLength())
        ReportIndexError(IDS_INDEX_ERROR);
    return str.Mid(nFirst, nCount);
}

char FormatHandler::CheckedGetAt(const CString& str, int nIndex)
{
    if (nIndex < 0 || nIndex >= str.GetLength())
        ReportIndexError(IDS_INDEX_ERROR);
    return str.GetAt(nIndex);
}

CSequence* FormatHandler::GetSequenceAt(CPtrArray* pArray, int nIndex)
{
    if (pArray == nullptr || nIndex < 0 || nIndex >= pArray->GetSize())
        ReportIndexError(IDS_INDEX_ERROR);
    return static_cast<CSequence*>(pArray->GetAt(nIndex));
}

CString FormatHandler::GetStringAt(CStringArray* pArray, int nIndex)
{
    if (pArray == nullptr || nIndex < 0 || nIndex >= pArray->GetSize())
        ReportIndexError(IDS_INDEX_ERROR);
    return pArray->GetAt(nIndex);
}

void FormatHandler::ReportIndexError(UINT nIDString)
{
    if (m_bProgressCreated && m_wndProgress.GetSafeHwnd() != nullptr && m_wndProgress.IsWindowVisible())
        m_wndProgress.Hide();
    CString strText;
    AfxLoadString(nIDString, strText);
    MessageBox(MainWindowOrNone(), strText, "Tesselon", MB_OK | MB_ICONSTOP);
    AfxThrowUserException();
}
