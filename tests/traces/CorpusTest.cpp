// Real ABI and SCF files through the conversion object, against the facts
// other readers report for them (corpus expected.tsv: Biopython for ABI,
// io_lib's scf_dump for SCF).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "conversion/Seqio.h"
#include "conversion/traces/TraceData.h"

namespace
{
namespace fs = std::filesystem;

// One usable line of expected.tsv: the file path relative to the corpus folder, the record name, a
// length with its first and last ten letters, and the key=value facts of the thirteenth column in
// extra.
struct Row
{
    std::string file;
    std::string name;
    int length = 0;
    std::string first10, last10;
    std::map<std::string, std::string> extra;
};

// Splits on sep and keeps empty fields. getline yields nothing after a final separator, so a
// trailing empty field is added by hand: "a\t\tb\t" gives a, empty, b, empty.
std::vector<std::string> Split(const std::string& s, char sep)
{
    std::vector<std::string> parts;
    std::stringstream in(s);
    std::string part;
    while (std::getline(in, part, sep))
        parts.push_back(part);
    if (!s.empty() && s.back() == sep)
        parts.emplace_back();
    return parts;
}

// Rows of expected.tsv for one corpus folder, "abi" or "scf", skipping files
// that no peer could read.
std::vector<Row> CorpusRows(const std::string& folder)
{
    std::vector<Row> rows;
    // If the file cannot be opened the loop reads nothing and no rows come back, which the
    // callers' minimum-count asserts then report.
    std::ifstream in(fs::path(TESSELON_CORPUS_DIR) / "expected.tsv");
    std::string line;
    while (std::getline(in, line)) {
        const auto cols = Split(line, '\t');
        // Column 12 is read below, so shorter lines are skipped. rfind at position 0 is a prefix
        // test, so "abi" keeps "abi/x.ab1" and drops "scf/x.scf".
        if (cols.size() < 13 || cols[0].rfind(folder + "/", 0) != 0 || cols[3] == "ERROR")
            continue;
        Row r;
        r.file = cols[0];
        r.name = cols[6];
        // std::stoi throws on a non-numeric length, which fails the whole test rather than one
        // row.
        r.length = std::stoi(cols[8]);
        r.first10 = cols[9];
        r.last10 = cols[10];
        // Entries without '=' are dropped. The split is at the first '=', so a value may itself
        // contain '='. A repeated key keeps its last value.
        for (const auto& kv : Split(cols[12], ';')) {
            const auto eq = kv.find('=');
            if (eq != std::string::npos)
                r.extra[kv.substr(0, eq)] = kv.substr(eq + 1);
        }
        rows.push_back(r);
    }
    return rows;
}

// Neither helper throws on short input: Head of "ACG" is "ACG", and Tail returns the whole string
// when it has ten letters or fewer.
std::string Head(const std::string& s) { return s.substr(0, 10); }
std::string Tail(const std::string& s) { return s.size() > 10 ? s.substr(s.size() - 10) : s; }

// GTEST_SKIP returns from the enclosing test, so the macro has to come before any work in the test
// body.
#define REQUIRE_CORPUS()                                                                  \
    if (!fs::is_directory(TESSELON_CORPUS_DIR))                                           \
        GTEST_SKIP() << "corpus folder " << TESSELON_CORPUS_DIR << " is absent";

// Keeps the reader and the records it hands out together. GetSeqArray fills records with heap
// CSequence objects, and the destructor deletes them, so an ASSERT that leaves the loop body early
// still frees them.
struct Opened
{
    CSeqio seqio;
    CPtrArray records;
    ~Opened()
    {
        for (INT_PTR i = 0; i < records.GetSize(); ++i)
            delete static_cast<CSequence*>(records[i]);
    }
};

TEST(TraceCorpus, AbiFilesAgreeWithBiopython)
{
    REQUIRE_CORPUS();
    const auto rows = CorpusRows("abi");
    // Requiring at least six rows makes a missing or mis-filtered expected.tsv fail instead of
    // passing with no iterations.
    ASSERT_GE(rows.size(), 6u);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.file);
        Opened o;
        const std::string path = (fs::path(TESSELON_CORPUS_DIR) / r.file).string();
        ASSERT_EQ(o.seqio.Open(path.c_str(), 0, 0, 0), 1);
        // The reader reports format 0 for ABI; the SCF test expects 21.
        ASSERT_EQ(o.seqio.GetFormat(), 0);

        ASSERT_EQ(o.seqio.GetSeqArray(&o.records), 1);
        const auto* seq = static_cast<CSequence*>(o.records[0]);
        EXPECT_STREQ(seq->m_strName, r.name.c_str());
        EXPECT_STREQ(seq->m_strDescription, "ABI sequencer data");
        EXPECT_EQ(seq->m_nType, SEQTYPE_DNA);
        EXPECT_TRUE(seq->m_nFlags & SEQFLAG_TRACE);
        // Every corpus file lists PBAS 1 first.
        ASSERT_EQ(r.extra.at("PBAS_numbers_in_directory_order"), "1,2");
        // The record's sequence is PBAS 1. The trace data below must repeat it as m_strBases and
        // carry PBAS 2 as m_strCalledBases.
        const std::string text(seq->m_strSequence);
        EXPECT_EQ(int(text.size()), std::stoi(r.extra.at("PBAS1_len")));
        EXPECT_EQ(Head(text), r.extra.at("PBAS1_first10"));

        TRACEDATA2 data;
        ASSERT_EQ(o.seqio.GetTraceData(&data), 1);
        const std::string bases(data.m_strBases), called(data.m_strCalledBases);
        EXPECT_EQ(bases, text);
        EXPECT_EQ(Tail(bases), r.extra.at("PBAS1_last10"));
        EXPECT_EQ(int(called.size()), std::stoi(r.extra.at("PBAS2_len")));
        EXPECT_EQ(Head(called), r.extra.at("PBAS2_first10"));
        EXPECT_EQ(Tail(called), r.extra.at("PBAS2_last10"));
        EXPECT_EQ(data.m_nPoints, std::stoi(r.extra.at("DATA9_points")));   // FWO_ GATC
        // All four channels and the peaks must exist before the peak array is indexed below.
        ASSERT_TRUE(data.m_pTraceG && data.m_pTraceA && data.m_pTraceT && data.m_pTraceC && data.m_pPeaks);
        EXPECT_GT(data.m_nMaxValue, 0);
        // Peaks rise through the read and stay inside the trace.
        for (size_t i = 1; i < bases.size(); ++i)
            ASSERT_GE(data.m_pPeaks[i], data.m_pPeaks[i - 1]) << i;
        EXPECT_LT(data.m_pPeaks[bases.size() - 1], data.m_nPoints);

        _TRACEINF info;
        ASSERT_EQ(o.seqio.GetTraceInfo(&info), 1);
        EXPECT_STREQ(info.m_strTraceFile, fs::path(r.file).filename().c_str());
        // Run facts are compared only when the peer reported them; a missing tag leaves that field
        // unchecked.
        if (r.extra.count("SMPL1")) {
            EXPECT_STREQ(info.m_strSample, r.extra.at("SMPL1").c_str());
        }
        if (r.extra.count("MODL1")) {
            EXPECT_STREQ(info.m_strMachine, r.extra.at("MODL1").c_str());
        }
        if (r.extra.count("LANE1")) {
            EXPECT_STREQ(info.m_strLane, r.extra.at("LANE1").c_str());
        }
        if (r.extra.count("RUND1")) {
            // RUND1 is year-month-day. The expected text is month/day/year, and stoi drops leading
            // zeros, so a month of 03 and a day of 09 give 3/9 followed by the year.
            const auto ymd = Split(r.extra.at("RUND1"), '-');
            const std::string mdy = std::to_string(std::stoi(ymd[1])) + "/" + std::to_string(std::stoi(ymd[2])) + "/" + ymd[0];
            EXPECT_STREQ(info.m_strRunDate, mdy.c_str());
        }
        if (r.extra.count("SPAC1")) {
            CString expected;
            // %f gives six decimals, so a spacing of 12.5 is expected as 12.500000.
            expected.Format("%f", std::stod(r.extra.at("SPAC1")));
            EXPECT_STREQ(info.m_strPeakSpacing, expected);
        }
        const std::string range = "1 to " + r.extra.at("DATA9_points");
        EXPECT_STREQ(info.m_strDataRange, range.c_str());
    }
}

TEST(TraceCorpus, ScfFilesAgreeWithScfDump)
{
    REQUIRE_CORPUS();
    const auto rows = CorpusRows("scf");
    // Ten SCF rows at least, for the same reason as the ABI minimum.
    ASSERT_GE(rows.size(), 10u);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.file);
        Opened o;
        const std::string path = (fs::path(TESSELON_CORPUS_DIR) / r.file).string();
        ASSERT_EQ(o.seqio.Open(path.c_str(), 0, 0, 0), 1);
        ASSERT_EQ(o.seqio.GetFormat(), 21);

        ASSERT_EQ(o.seqio.GetSeqArray(&o.records), 1);
        const auto* seq = static_cast<CSequence*>(o.records[0]);
        EXPECT_STREQ(seq->m_strName, fs::path(r.file).stem().c_str());   // full stops kept
        EXPECT_STREQ(seq->m_strDescription, "SCF Sequencer data");
        // The record's sequence reads as io_lib's extract_seq reads it (an
        // N call stored as '-' is N); the trace data keep the raw letters
        // scf_dump shows.
        const std::string text(seq->m_strSequence);
        EXPECT_EQ(int(text.size()), std::stoi(r.extra.at("extract_seq_len")));
        EXPECT_EQ(Head(text), r.extra.at("extract_seq_first10"));
        EXPECT_EQ(Tail(text), r.extra.at("extract_seq_last10"));

        TRACEDATA2 data;
        ASSERT_EQ(o.seqio.GetTraceData(&data), 1);
        const std::string bases(data.m_strBases);
        EXPECT_EQ(int(bases.size()), r.length);
        EXPECT_EQ(Head(bases), r.first10);
        EXPECT_EQ(Tail(bases), r.last10);
        // Turning each stored '-' into N must reproduce the record's text exactly, which makes
        // that rule the only difference between the two.
        std::string calls = bases;
        std::replace(calls.begin(), calls.end(), '-', 'N');
        EXPECT_EQ(calls, text);
        // SCF carries one set of calls, so the called bases repeat the stored bases.
        EXPECT_EQ(std::string(data.m_strCalledBases), bases);
        EXPECT_EQ(data.m_nPoints, std::stoi(r.extra.at("samples")));
        // Only the peaks the peer listed are checked, and both peak arrays must match them.
        const auto peaks = Split(r.extra.at("first_peaks"), ',');
        for (size_t i = 0; i < peaks.size(); ++i) {
            EXPECT_EQ(data.m_pPeaks[i], std::stoi(peaks[i]));
            EXPECT_EQ(data.m_pCalledPeaks[i], std::stoi(peaks[i]));
        }
        EXPECT_GT(data.m_nMaxValue, 0);
        // A sample size of 1 means one-byte samples, so no decoded value may pass 255.
        if (r.extra.at("sample_size") == "1") {
            EXPECT_LE(data.m_nMaxValue, 255);
        }

        _TRACEINF info;
        // The sentinel shows that GetTraceInfo, returning 0 for SCF, left the struct alone.
        info.m_strSample = "untouched";
        EXPECT_EQ(o.seqio.GetTraceInfo(&info), 0);
        EXPECT_STREQ(info.m_strSample, "untouched");
    }
}

// The same read stored by io_lib in the v2 and v3 layouts decodes to the same
// samples, which checks the second-difference decoding on real data.
TEST(TraceCorpus, ScfLayoutsOfOneReadAgree)
{
    REQUIRE_CORPUS();
    const std::pair<const char*, const char*> pairs[] = {
        {"scf/310.io_lib-v2.scf", "scf/310.io_lib-v3.scf"},
        {"scf/3100.io_lib-scale255-v2.scf", "scf/3100.io_lib-scale255-v3.scf"},
        {"scf/bioperl_version2.scf", "scf/bioperl_version3.scf"},
        {"scf/bioruby_scf_v2.scf", "scf/bioruby_scf_v3.scf"},
    };
    for (const auto& [v2, v3] : pairs) {
        SCOPED_TRACE(v2);
        TRACEDATA2 d2, d3;
        // Each file gets its own CSeqio, which is gone after each pass of the inner loop; the
        // TRACEDATA2 it filled is compared afterwards.
        for (auto [file, data] : {std::pair{v2, &d2}, std::pair{v3, &d3}}) {
            CSeqio seqio;
            const std::string path = (fs::path(TESSELON_CORPUS_DIR) / file).string();
            ASSERT_EQ(seqio.Open(path.c_str(), 0, 0, 0), 1);
            ASSERT_EQ(seqio.GetTraceData(data), 1);
        }
        // Equal point counts are asserted first because std::equal reads n values from both
        // arrays.
        ASSERT_EQ(d2.m_nPoints, d3.m_nPoints);
        EXPECT_EQ(d2.m_nMaxValue, d3.m_nMaxValue);
        const int n = d2.m_nPoints;
        EXPECT_TRUE(std::equal(d2.m_pTraceA, d2.m_pTraceA + n, d3.m_pTraceA));
        EXPECT_TRUE(std::equal(d2.m_pTraceC, d2.m_pTraceC + n, d3.m_pTraceC));
        EXPECT_TRUE(std::equal(d2.m_pTraceG, d2.m_pTraceG + n, d3.m_pTraceG));
        EXPECT_TRUE(std::equal(d2.m_pTraceT, d2.m_pTraceT + n, d3.m_pTraceT));
    }
}

TEST(TraceCorpus, TextPretendingToBeAbiIsNotReadAsAbi)
{
    REQUIRE_CORPUS();
    CSeqio seqio;
    const std::string path = (fs::path(TESSELON_CORPUS_DIR) / "abi/fake.ab1").string();
    // The open result is not checked. The test only requires that the ABI format was not chosen
    // for a text file with an ABI extension.
    seqio.Open(path.c_str(), 0, 0, 0);
    EXPECT_NE(seqio.GetFormat(), 0);
}
} // namespace
