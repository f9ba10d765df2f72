// The trace handlers behind the conversion object: file names, untranslated
// reads, and what the object allows for trace and non-trace formats.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "conversion/Seqio.h"
#include "conversion/traces/TraceData.h"
#include "platform/afx.h"
#include "traces/TraceBuilders.h"

namespace
{
namespace fs = std::filesystem;

// Gives each test a private folder in the system temp directory, named with the process id so that
// separate test processes do not share it. It also keeps a headless backend whose recorded message
// boxes the tests read.
class TraceHandler : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_dir = fs::temp_directory_path() / ("tesselon_trace_handler_" + std::to_string(::getpid()));
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    std::string Write(const std::string& name, const Bytes& bytes)
    {
        const fs::path p = m_dir / name;
        // The temporary stream closes at the end of this statement, so the bytes are on disk
        // before the path is returned.
        std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return p.string();
    }

    // Opens the file and reads its one record.
    CSequence ReadRecord(const std::string& path, int expectedFormat)
    {
        CSeqio seqio;
        // EXPECT rather than ASSERT, because ASSERT can only return from functions returning void.
        // A failed read leaves a default CSequence as the result.
        EXPECT_EQ(seqio.Open(path.c_str(), 0, 0, 0), 1) << path;
        EXPECT_EQ(seqio.GetFormat(), expectedFormat) << path;
        CPtrArray records;
        EXPECT_EQ(seqio.GetSeqArray(&records), 1);
        CSequence result;
        if (records.GetSize() == 1) {
            // The record is copied out and the heap original deleted, so callers own nothing.
            result = *static_cast<CSequence*>(records[0]);
            delete static_cast<CSequence*>(records[0]);
        }
        return result;
    }

    HeadlessBackend m_ui;
    // Initialised from m_ui, so m_ui has to stay declared above it.
    ScopedBackend m_use{m_ui};
    fs::path m_dir;
};

// One point per channel holding 1, 2, 3 and 4 for A, C, G and T, plus one base A at point 0. In
// the default version 3 layout a lone value decodes to itself.
Bytes SmallScf()
{
    ScfImage image;
    image.channels = {{1}, {2}, {3}, {4}};
    image.bases = "A";
    image.peaks = {0};
    return BuildScf(image);
}

TEST_F(TraceHandler, RecordNames)
{
    AbiBuilder abi;
    abi.Chars("PBAS", 1, "ACGTN");
    const Bytes abiBytes = abi.Build();
    // For ABI, every full stop in the stem except the last becomes an underscore, as does the
    // non-ASCII byte.
    const std::pair<const char*, const char*> abiNames[] = {
        {"clone.1.rev.ab1", "clone_1.rev"}, {"clone.1.ab1", "clone.1"}, {"clone.ab1", "clone"},
        {"a\x95" "b.ab1", "a_b"},
    };
    for (const auto& [file, name] : abiNames) {
        const CSequence seq = ReadRecord(Write(file, abiBytes), 0);
        EXPECT_STREQ(seq.m_strName, name) << file;
        EXPECT_STREQ(seq.m_strSequence, "ACGTN");
        EXPECT_EQ(seq.m_nLength, 5);
        EXPECT_EQ(seq.m_nType, SEQTYPE_DNA);
        // Exactly SEQFLAG_TRACE, with no other flag bits set.
        EXPECT_EQ(seq.m_nFlags, SEQFLAG_TRACE);
    }
    // SCF names keep full stops and bullets as they stand.
    for (const char* file : {"clone.1.rev.scf", "a\x95" "b.scf"}) {
        const CSequence seq = ReadRecord(Write(file, SmallScf()), 21);
        EXPECT_STREQ(seq.m_strName, fs::path(file).stem().c_str());
        EXPECT_STREQ(seq.m_strDescription, "SCF Sequencer data");
        EXPECT_EQ(seq.m_nFlags, SEQFLAG_TRACE);
    }
}

TEST_F(TraceHandler, UnknownCallsAreNInTheRecordOnly)
{
    // io_lib writes an N call as '-': as a record's sequence it would be taken
    // for a gap and removed on export, so the record says N; the trace data
    // keep the calls as stored.
    AbiBuilder abi;
    abi.Chars("PBAS", 1, "AC-G-");
    ScfImage scf;
    scf.channels = {{1, 2, 3}, {1, 2, 3}, {1, 2, 3}, {1, 2, 3}};
    scf.bases = "-AT";
    scf.peaks = {0, 1, 2};
    const std::pair<std::string, const char*> files[] = {
        {Write("calls.ab1", abi.Build()), "ACNGN"},
        {Write("calls.scf", BuildScf(scf)), "NAT"},
    };
    for (const auto& [path, expected] : files) {
        CSeqio seqio;
        ASSERT_EQ(seqio.Open(path.c_str(), 0, 0, 0), 1);
        CPtrArray records;
        ASSERT_EQ(seqio.GetSeqArray(&records), 1);
        auto* pSeq = static_cast<CSequence*>(records[0]);
        EXPECT_STREQ(pSeq->m_strSequence, expected) << path;
        EXPECT_EQ(pSeq->m_nLength, int(std::strlen(expected))) << path;
        delete pSeq;
        TRACEDATA2 data;
        ASSERT_EQ(seqio.GetTraceData(&data), 1);
        // The stored '-' survives in the trace data, while the record above shows N.
        EXPECT_EQ(std::string(data.m_strBases).find('-') != std::string::npos, true) << path;
        EXPECT_EQ(data.m_strBases.GetLength(), int(std::strlen(expected))) << path;
    }
}

TEST_F(TraceHandler, EmptyDirectoryStillGivesARecord)
{
    // A header with an empty directory and nothing else.
    Bytes bytes = AbiBuilder().Build();
    const CSequence seq = ReadRecord(Write("blank.ab1", bytes), 0);
    EXPECT_STREQ(seq.m_strName, "blank");
    EXPECT_STREQ(seq.m_strDescription, "ABI sequencer data");
    EXPECT_STREQ(seq.m_strSequence, "");
    EXPECT_EQ(seq.m_nLength, 0);
    EXPECT_EQ(seq.m_nType, SEQTYPE_DNA);
    EXPECT_EQ(seq.m_nFlags, SEQFLAG_TRACE);
}

// A binary trace whose first line end happens to be CR LF puts the file into
// text mode for recognition; the readers must still see every byte.
TEST_F(TraceHandler, ReadsAreUntranslatedWhateverTheLineEnds)
{
    AbiBuilder abi;
    abi.Chars("PBAS", 1, "AC\r\nGT");
    // Each big-endian value holds the bytes CR LF or LF CR, so any line-end translation would
    // change the samples.
    abi.Shorts("DATA", 9, {0x0D0A, 0x0A0D, 0x0D0A});
    // FWO_ gives the channel order G A T C, so DATA 9 becomes the G trace.
    abi.Inline("FWO_", 1, 2, 1, 4, {'G', 'A', 'T', 'C'});
    const std::string path = Write("crlf.ab1", abi.Build());
    {
        HVStdioFile probe(path.c_str(), CFile::modeRead);
        CSeqio seqio;
        seqio.SelectMode(&probe);
        ASSERT_EQ(probe.m_nLineEnd, LINEEND_CRLF) << "the fixture must look like a CR LF text";
    }
    CSeqio seqio;
    ASSERT_EQ(seqio.Open(path.c_str(), 0, 0, 0), 1);
    TRACEDATA2 data;
    ASSERT_EQ(seqio.GetTraceData(&data), 1);
    EXPECT_STREQ(data.m_strBases, "AC\r\nGT");
    ASSERT_EQ(data.m_nPoints, 3);
    EXPECT_EQ(data.m_pTraceG[0], 0x0D0A);
    EXPECT_EQ(data.m_pTraceG[1], 0x0A0D);
    EXPECT_EQ(data.m_pTraceG[2], 0x0D0A);
    CPtrArray records;
    seqio.GetSeqArray(&records);
    ASSERT_EQ(records.GetSize(), 1);
    // The record also keeps the CR LF inside its sequence.
    EXPECT_STREQ(static_cast<CSequence*>(records[0])->m_strSequence, "AC\r\nGT");
    delete static_cast<CSequence*>(records[0]);
}

TEST_F(TraceHandler, TraceCallsByFormat)
{
    // SCF: no run information; the record is left alone.
    CSeqio scf;
    ASSERT_EQ(scf.Open(Write("x.scf", SmallScf()).c_str(), 0, 0, 0), 1);
    _TRACEINF info;
    info.m_strSample = "before";
    info.m_strLane = "3";
    EXPECT_EQ(scf.GetTraceInfo(&info), 0);
    EXPECT_STREQ(info.m_strSample, "before");
    EXPECT_STREQ(info.m_strLane, "3");
    // Repeated calls read afresh, in any order.
    for (int i = 0; i < 2; ++i) {
        TRACEDATA2 data;
        EXPECT_EQ(scf.GetTraceData(&data), 1);
        // G is the third SmallScf channel and holds 3.
        EXPECT_EQ(data.m_pTraceG[0], 3);
    }

    // FASTA: not a trace format.
    const std::string fasta = (m_dir / "x.fasta").string();
    std::ofstream(fasta) << ">x\nACGT\n";
    CSeqio seqio;
    ASSERT_EQ(seqio.Open(fasta.c_str(), 0, 0, 0), 1);
    TRACEDATA2 data;
    // A non-trace format throws CUserException from both calls, and each call shows one message
    // box.
    EXPECT_THROW(seqio.GetTraceData(&data), CUserException);
    EXPECT_THROW(seqio.GetTraceInfo(&info), CUserException);
    ASSERT_EQ(m_ui.MessageBoxes().size(), 2u);
    EXPECT_STREQ(m_ui.MessageBoxes()[0].strText, "This feature is not implemented for this format");
    EXPECT_STREQ(m_ui.MessageBoxes()[0].strCaption, "Tesselon.dll Error");
}
} // namespace
