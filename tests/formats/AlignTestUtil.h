#pragma once
// Helpers of the alignment-format tests, on top of the plain-format ones:
// silent alignment settings, writing into a scratch file and reading the bytes
// back, and texts compared without regard to case and gap symbol.
#include <string>

#include "tests/formats/PlainTestUtil.h"

namespace aligntest
{
using namespace plaintest;

// Every test gets a fresh application (empty memory profile) and a headless
// user interface that records dialogs and message boxes.
class AlignFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The library's dialogs and strings, registered once as a host does.
        static const bool s_bResources = (InitTesselonDll(), true);
        (void)s_bResources;
    }
    void TearDown() override
    {
        for (const CString& err : m_ui.ScriptErrors())
            ADD_FAILURE() << "script step did nothing: " << err.str();
    }
    std::vector<std::string> MessageTexts() const
    {
        std::vector<std::string> texts;
        for (const auto& box : m_ui.MessageBoxes())
            texts.push_back(box.strCaption.str() + ": " + box.strText.str());
        return texts;
    }

    CWinApp m_app{"Tesselon"};
    HeadlessBackend m_ui;
    ScopedBackend m_use{m_ui};
};

// The "Alignment processing" dialog applies these choices without showing.
inline void SilentAlignment(int nSizeOpt = 1, bool bRemEmpty = false, bool bRemGaps = false,
                            bool bRemOthers = false)
{
    CWinApp* pApp = AfxGetApp();
    pApp->WriteProfileInt("Alignments", "SizeOpt", nSizeOpt);
    pApp->WriteProfileInt("Alignments", "RemEmpty", bRemEmpty ? 1 : 0);
    pApp->WriteProfileInt("Alignments", "RemGaps", bRemGaps ? 1 : 0);
    pApp->WriteProfileInt("Alignments", "RemOthers", bRemOthers ? 1 : 0);
    pApp->WriteProfileInt("Alignments", "ShowAlignDlg", 0);
    SilentExport(true);
}

// Writes the records in nFormat with LF line ends. Returns the file's bytes,
// or "<no file>" when none was created; *pResult gets PutSeqArray's answer.
inline std::string WriteBytesOf(int nFormat, Records& recs, int* pResult, const char* lpszName = "out.txt")
{
    const std::string path = ScratchDir() + "/" + lpszName;
    std::filesystem::remove(path);
    const int nResult = WriteFile(path, nFormat, recs);
    if (pResult != nullptr)
        *pResult = nResult;
    return Exists(path) ? ReadBytes(path) : std::string("<no file>");
}

// Upper case, with every gap symbol ("-", ".", "~") as "-".
inline std::string Canon(std::string s)
{
    for (char& c : s)
    {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (c == '.' || c == '~')
            c = '-';
    }
    return s;
}

inline std::string Str(const CString& s)
{
    return std::string(static_cast<LPCTSTR>(s), static_cast<size_t>(s.GetLength()));
}

// The rows of expected.tsv for one file, with the peer's id (not its
// description-like name) as the name when the raw name is not given.
inline std::vector<Expected> LoadPeerReading(const std::string& file)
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
        if (f.size() < 12 || f[0] != file || f[3] == "ERROR")
            continue;
        Expected e;
        e.file = f[0];
        e.nRecords = std::stoi(f[3]);
        e.nRec = std::stoi(f[4]);
        e.name = f[5];
        e.nLength = f[8].empty() ? 0 : std::stoi(f[8]);
        e.first10 = f[9];
        e.last10 = f[10];
        e.rawName = f[11];
        rows.push_back(e);
    }
    return rows;
}

// What of a corpus file's peer reading our reader must reproduce.
enum class Compare
{
    All,        // count, names and texts
    Names,      // count and names (long names leak into our texts)
    Texts,      // count and texts (the peer edits the names)
    Count,      // count only (the file's name field differs from ours)
};

struct CorpusCheck
{
    std::string file;
    int nRecognisedAs;     // the format recognition finds, -1 for none
    int nNameField;        // our reader's name field, 0 for the whole name
    Compare compare;
};

// Reads a corpus file with THandler directly (as CSeqio would once the format
// is known) and compares with the peers' reading in expected.tsv.
template <class THandler>
void CheckCorpus(const CorpusCheck& check)
{
    const std::string path = CorpusDir() + "/" + check.file;
    {
        Records recognised;
        CSeqio seqio;
        seqio.Open(path.c_str(), CFile::modeRead, 0, 0);
        EXPECT_EQ(seqio.GetFormat(), check.nRecognisedAs) << check.file;
    }

    const std::vector<Expected> rows = LoadPeerReading(check.file);
    ASSERT_FALSE(rows.empty()) << check.file;
    Records recs;
    CSeqio seqio;
    HVStdioFile* pFile = new HVStdioFile(path.c_str(), CFile::modeRead);
    seqio.SelectMode(pFile);
    THandler handler(pFile, path.c_str());
    ASSERT_EQ(handler.GetSeqArray(&recs.arr), rows[0].nRecords) << check.file;
    if (check.compare == Compare::Count)
        return;
    for (const Expected& e : rows)
    {
        const CSequence& seq = recs[e.nRec];
        std::string strName = e.rawName.empty() ? e.name : e.rawName;
        if (check.nNameField > 0 && static_cast<int>(strName.size()) > check.nNameField)
            strName = strName.substr(0, static_cast<size_t>(check.nNameField));
        while (!strName.empty() && strName.back() == ' ')
            strName.pop_back();
        if (check.compare != Compare::Texts)
        {
            EXPECT_EQ(Str(seq.m_strName), strName) << check.file << " record " << e.nRec;
        }
        if (check.compare == Compare::Names)
            continue;
        const std::string strText = Canon(Str(seq.m_strSequence));
        EXPECT_EQ(static_cast<int>(strText.size()), e.nLength) << check.file << " record " << e.nRec;
        EXPECT_EQ(strText.substr(0, 10), Canon(e.first10)) << check.file << " record " << e.nRec;
        if (strText.size() >= 10)
        {
            EXPECT_EQ(strText.substr(strText.size() - 10), Canon(e.last10)) << check.file << " record " << e.nRec;
        }
    }
}
} // namespace aligntest
