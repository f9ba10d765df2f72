#pragma once
// Helpers of the plain-format tests: files in a scratch folder, records read
// and written through CSeqio as a host would, and small record lists.
#include <filesystem>
#include <unistd.h>
#include <fstream>
#include <initializer_list>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "conversion/FormatHandler.h"
#include "conversion/Seqio.h"

namespace plaintest
{
// The library's dialog templates and strings, registered once per process
// as a host does at start-up.
inline void EnsureResources()
{
    static const bool s_bDone = (InitTesselonDll(), true);
    (void)s_bDone;
}

// Owns the CSequence records of a CPtrArray.
struct Records
{
    CPtrArray arr;
    Records() = default;
    Records(const Records&) = delete;
    Records& operator=(const Records&) = delete;
    ~Records() { Clear(); }
    void Clear()
    {
        for (int i = 0; i < arr.GetSize(); ++i)
            delete static_cast<CSequence*>(arr[i]);
        arr.RemoveAll();
    }
    int Size() const { return static_cast<int>(arr.GetSize()); }
    CSequence& operator[](int i) const { return *static_cast<CSequence*>(arr[i]); }
    CSequence& Add(const char* lpszName, const char* lpszSequence, const char* lpszDescription = "",
                   int nType = SEQTYPE_DNA)
    {
        CSequence* pSeq = new CSequence;
        pSeq->m_strName = lpszName;
        pSeq->m_strSequence = lpszSequence;
        pSeq->m_strDescription = lpszDescription;
        pSeq->m_nLength = pSeq->m_strSequence.GetLength();
        pSeq->m_nType = nType;
        arr.Add(pSeq);
        return *pSeq;
    }
};

inline std::string ScratchDir()
{
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "_" + info->name();
    for (char& c : name)
    {
        if (c == '/')
            c = '_';
    }
    // The process id keeps test runs of several build folders apart.
    const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) /
                                      ("tesselon_plain-" + std::to_string(::getpid())) / name;
    std::filesystem::create_directories(dir);
    return dir.string();
}

inline std::string WriteBytes(const std::string& name, const std::string& bytes)
{
    const std::string path = ScratchDir() + "/" + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

inline std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline bool Exists(const std::string& path)
{
    return std::filesystem::exists(path);
}

// Reads a file as a host does; returns the recognised format (-1 when Open fails).
inline int ReadFile(const std::string& path, Records& recs, int* pResult = nullptr)
{
    EnsureResources();
    CSeqio seqio;
    if (!seqio.Open(path.c_str(), CFile::modeRead, 0, 0))
        return -1;
    const int nResult = seqio.GetSeqArray(&recs.arr);
    if (pResult != nullptr)
        *pResult = nResult;
    return seqio.GetFormat();
}

// Writes the records in format nFormat; returns PutSeqArray's result.
inline int WriteFile(const std::string& path, int nFormat, Records& recs, unsigned nLineEnd = LINEEND_LF)
{
    EnsureResources();
    CSeqio seqio;
    if (!seqio.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeBinary, nFormat, nLineEnd))
        return -1;
    return seqio.PutSeqArray(&recs.arr);
}

inline std::string CorpusDir()
{
    return TESSELON_CORPUS_DIR;
}

inline bool HaveCorpus()
{
    return std::filesystem::is_directory(CorpusDir());
}

inline std::string Upper(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// One row of the corpus's expected.tsv.
struct Expected
{
    std::string file;
    int nRecords = 0;
    int nRec = 0;
    std::string name;
    std::string description;
    int nLength = 0;
    std::string first10;
    std::string last10;
    std::string rawName;
};

inline std::vector<Expected> LoadExpected(const std::string& prefix)
{
    std::vector<Expected> rows;
    std::ifstream in(CorpusDir() + "/expected.tsv");
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line))
    {
        std::vector<std::string> f;
        std::stringstream ss(line);
        std::string cell;
        while (std::getline(ss, cell, '\t'))
            f.push_back(cell);
        if (f.size() < 12 || f[0].rfind(prefix, 0) != 0 || f[3] == "ERROR")
            continue;
        Expected e;
        e.file = f[0];
        e.nRecords = std::stoi(f[3]);
        e.nRec = std::stoi(f[4]);
        e.name = f[6];
        e.description = f[7];
        e.nLength = f[8].empty() ? 0 : std::stoi(f[8]);
        e.first10 = f[9];
        e.last10 = f[10];
        e.rawName = f[11];
        rows.push_back(e);
    }
    return rows;
}
} // namespace plaintest

namespace plaintest
{
// Reads bytes with one handler class directly (no recognition), as CSeqio
// would after opening the file.
template <class THandler>
int ReadWith(const std::string& bytes, Records& recs, const char* lpszName = "in.txt")
{
    const std::string path = WriteBytes(lpszName, bytes);
    CSeqio seqio;
    HVStdioFile* pFile = new HVStdioFile(path.c_str(), CFile::modeRead);
    seqio.SelectMode(pFile);
    THandler handler(pFile, path.c_str());
    return handler.GetSeqArray(&recs.arr);
}

// Profile settings that make the export dialogs apply stored choices
// silently: gaps removed (or kept) and traces left untrimmed.
inline void SilentExport(bool bKeepGaps = false)
{
    EnsureResources();
    CWinApp* pApp = AfxGetApp();
    pApp->WriteProfileInt("Degap", "ShowDegapDlg", 0);
    pApp->WriteProfileInt("Degap", "DegapOpt", bKeepGaps ? 1 : 0);
    pApp->WriteProfileInt("TraceData", "ShowTraceDlg", 0);
    pApp->WriteProfileInt("TraceData", "TrimLeft", 0);
    pApp->WriteProfileInt("TraceData", "TrimRight", 0);
}
} // namespace plaintest

namespace plaintest
{
// Reads every corpus file under prefix and compares its records with what
// the peers read (expected.tsv): count, name (raw_name column), length and
// the first and last ten residues without regard to case. ruleNames and
// ruleLengths hold, by "file#rec", what our own rules give where they differ
// from the peers on purpose; with bIgnoreFinalStar a closing '*', which our
// readers keep, is left out of the comparison.
inline void CheckCorpus(const std::string& prefix, const std::map<std::string, std::string>& ruleNames,
                        const std::map<std::string, int>& ruleLengths = {}, bool bIgnoreFinalStar = false)
{
    const auto rows = LoadExpected(prefix);
    ASSERT_FALSE(rows.empty()) << prefix;
    std::string strFile;
    Records recs;
    for (const Expected& e : rows)
    {
        if (e.file != strFile)
        {
            strFile = e.file;
            recs.Clear();
            ASSERT_NE(ReadFile(CorpusDir() + "/" + e.file, recs), -1) << e.file;
            ASSERT_EQ(recs.Size(), e.nRecords) << e.file;
        }
        const std::string key = e.file + "#" + std::to_string(e.nRec);
        const CSequence& seq = recs[e.nRec];
        const auto itName = ruleNames.find(key);
        EXPECT_STREQ(seq.m_strName, itName != ruleNames.end() ? itName->second.c_str() : e.rawName.c_str()) << key;

        std::string strSeq = Upper(static_cast<const char*>(seq.m_strSequence));
        EXPECT_EQ(static_cast<int>(strSeq.size()), seq.m_nLength) << key;
        if (bIgnoreFinalStar && !strSeq.empty() && strSeq.back() == '*')
            strSeq.pop_back();
        const auto itLength = ruleLengths.find(key);
        if (itLength != ruleLengths.end())
        {
            EXPECT_EQ(static_cast<int>(strSeq.size()), itLength->second) << key;
            continue;
        }
        EXPECT_EQ(static_cast<int>(strSeq.size()), e.nLength) << key;
        EXPECT_EQ(strSeq.substr(0, 10), Upper(e.first10)) << key;
        EXPECT_EQ(strSeq.substr(strSeq.size() - std::min<size_t>(10, strSeq.size())), Upper(e.last10)) << key;
    }
}
} // namespace plaintest

namespace plaintest
{
// Writes with one handler class directly, as CSeqio would for a writable
// format; the writer gets the records themselves, not copies.
template <class THandler>
int WriteWith(const std::string& path, Records& recs, unsigned nLineEnd = LINEEND_LF)
{
    HVStdioFile* pFile = new HVStdioFile;
    pFile->m_nLineEnd = static_cast<int>(nLineEnd);
    THandler handler(pFile, path.c_str());
    return handler.PutSeqArray(&recs.arr);
}
} // namespace plaintest
