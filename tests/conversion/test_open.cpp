// CSeqio::Open in both modes, the forwarding members with their capability
// checks, and PutSeqArray's working copies.
#include "ConversionTest.h"

#include "conversion/FormatHandler.h"
#include "conversion/Seqio.h"

namespace
{
class OpenTest : public ConversionTest
{
};

// 22 bytes in all, two records. The first record's header has text after the name.
const char* const s_fasta = ">a first\nACGT\n>b\nGGCC\n";

// A writer that changes its working copies the way real writers do, and
// remembers what it was given.
class RecordingWriter : public FormatHandler
{
public:
    // The writer is given an unopened file, because PutSeqArray here never writes bytes.
    RecordingWriter(bool bThrow)
        : FormatHandler(new HVStdioFile, "out.txt"), m_bThrow(bThrow)
    {
    }

    // It strips gaps, renames each record, clears its flags and shortens names to 4 characters,
    // all on what it is handed. It then throws or returns 7, so a test can see the value pass
    // through PutSeqArray.
    int PutSeqArray(CPtrArray* pArray) override
    {
        m_nGiven = pArray->GetSize();
        for (int i = 0; i < pArray->GetSize(); i++)
        {
            CSequence* pSeq = GetSequenceAt(pArray, i);
            // Remembers whether any record it was handed still carries gen info. The tests expect
            // none.
            m_bAnyGenInfo = m_bAnyGenInfo || pSeq->m_pGenInfo != nullptr;
            pSeq->m_strSequence.Remove('-');
            pSeq->m_strName = "renamed";
            pSeq->m_nFlags = 0;
        }
        CStringArray arrNames;
        MakeUniqueNames(arrNames, pArray, 4);
        if (m_bThrow)
            AfxThrowUserException();
        return 7;
    }

    bool m_bThrow;
    int m_nGiven = 0;
    bool m_bAnyGenInfo = false;
};

// Three host records with a gap, the trace flag and a distinct gen info value of 100 + i.
// ExpectUnchanged proves that none of the writer's edits reached them.
struct HostRecords
{
    HostRecords()
    {
        for (int i = 0; i < 3; i++)
        {
            CSequence* pSeq = new CSequence;
            pSeq->m_strName = "seq";
            pSeq->m_strSequence = "AC-GT";
            pSeq->m_nFlags = SEQFLAG_TRACE;
            pSeq->m_pGenInfo = new int(100 + i);
            arr.Add(pSeq);
        }
    }
    ~HostRecords()
    {
        for (int i = 0; i < arr.GetSize(); i++)
            delete static_cast<CSequence*>(arr[i]);
    }
    void ExpectUnchanged() const
    {
        ASSERT_EQ(arr.GetSize(), 3);
        for (int i = 0; i < 3; i++)
        {
            const CSequence* pSeq = static_cast<const CSequence*>(arr[i]);
            EXPECT_EQ(pSeq->m_strName, "seq");
            EXPECT_EQ(pSeq->m_strSequence, "AC-GT");
            EXPECT_EQ(pSeq->m_nFlags, SEQFLAG_TRACE);
            ASSERT_NE(pSeq->m_pGenInfo, nullptr);
            EXPECT_EQ(*pSeq->m_pGenInfo, 100 + i);
        }
    }
    CPtrArray arr;
};

// Frees records that GetSeqArray created, then empties the array for reuse.
void DeleteRecords(CPtrArray& arr)
{
    for (int i = 0; i < arr.GetSize(); i++)
        delete static_cast<CSequence*>(arr[i]);
    arr.RemoveAll();
}
} // namespace

TEST_F(OpenTest, ReadingARecognisedFile)
{
    const std::string strPath = WriteFile("two.fasta", s_fasta);
    CSeqio seqio;
    // In read mode the format comes from the content, so 3 (FASTA) is found and the passed index
    // 18 is not used.
    ASSERT_EQ(seqio.Open(strPath.c_str(), CFile::modeRead, 18, 2), 1);   // index and line end ignored
    EXPECT_EQ(seqio.GetFormat(), 3);
    EXPECT_EQ(seqio.GetFileName(), strPath.c_str());
    EXPECT_EQ(seqio.IsOpen(), 1);
    // The size is the 22 bytes of s_fasta.
    EXPECT_EQ(seqio.GetFileSize(), std::strlen(s_fasta));
    // ReOpen returns 0 while the file is still open.
    EXPECT_EQ(seqio.ReOpen(CFile::modeRead), 0);   // already open

    CPtrArray arr;
    EXPECT_EQ(seqio.GetSeqArray(&arr), 2);
    ASSERT_EQ(arr.GetSize(), 2);
    EXPECT_EQ(static_cast<CSequence*>(arr[1])->m_strSequence, "GGCC");
    DeleteRecords(arr);

    // Trace data is for trace formats only.
    EXPECT_USER_EXCEPTION(seqio.GetTraceData(nullptr));
    ExpectOneBox("Tesselon.dll Error", "This feature is not implemented for this format");
    m_ui.ClearRecords();
    EXPECT_USER_EXCEPTION(seqio.GetTraceInfo(nullptr));
    ExpectOneBox("Tesselon.dll Error", "This feature is not implemented for this format");
}

TEST_F(OpenTest, OpenAsReadsWithTheNamedHandlerWithoutRecognition)
{
    // A Clustal alignment whose header line lacks the word recognition
    // looks for (as Kalign writes it), with CR LF line ends.
    const std::string strPath = WriteFile(
        "kalign.aln", "Kalign (2.0) alignment in ClustalW format\r\n\r\n\r\n"
                      "first           ACGTACGTAC\r\nsecond          ACGTTCGTAC\r\n");
    // Plain Open does not recognise this header, so it returns 0 and leaves the format at -1.
    CSeqio probe;
    EXPECT_EQ(probe.Open(strPath.c_str(), CFile::modeRead, 0, 0), 0);
    EXPECT_EQ(probe.GetFormat(), -1);

    CSeqio seqio;
    // OpenAs skips recognition and reads with handler 2 directly.
    ASSERT_EQ(seqio.OpenAs(strPath.c_str(), 2), 1);
    EXPECT_EQ(seqio.GetFormat(), 2);
    CPtrArray arr;
    EXPECT_EQ(seqio.GetSeqArray(&arr), 2);
    ASSERT_EQ(arr.GetSize(), 2);
    EXPECT_EQ(static_cast<CSequence*>(arr[1])->m_strSequence, "ACGTTCGTAC");   // no CR left over
    DeleteRecords(arr);

    struct Case
    {
        const char* what;
        std::string path;
        int format;
    };
    // Each failure returns 0 and leaves no handler. The loop's end checks that none of them showed
    // a box.
    const Case cases[] = {
        {"below the catalogue", strPath, -1},
        {"above the catalogue", strPath, SEQIO_FORMAT_COUNT},
        {"no handler (GCG)", strPath, 10},
        {"missing file", (m_dir / "missing.fa").string(), 3},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        CSeqio failing;
        EXPECT_EQ(failing.OpenAs(c.path.c_str(), c.format), 0);
        EXPECT_EQ(failing.m_pHandler, nullptr);
    }
    EXPECT_TRUE(m_ui.MessageBoxes().empty());
}

// A read that cannot proceed returns 0 without a box. A recognised format is still recorded even
// when it has no handler, as with 10 and 1.
TEST_F(OpenTest, ReadingFailuresReturnZeroQuietly)
{
    struct Case
    {
        const char* what;
        std::string name;
        std::string bytes;   // empty name: the file is not created
        int format;
    };
    const Case cases[] = {
        {"missing file", "missing.seq", "", -1},
        {"unrecognised content", "notes.txt", "hello\n", -1},
        {"recognised without handler (GCG)", "x.gcg", "x  Length: 4  Check: 1  ..\nACGT\n", 10},
        {"recognised without handler (ASN)", "x.asn", "Seq-entry ::= { Bioseq\n", 1},
        {"a folder", "folder.d", "", -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A non-empty bytes value writes the file. The name "folder.d" creates a directory
        // instead, and any other case leaves the path missing.
        std::string strPath = (m_dir / c.name).string();
        if (!c.bytes.empty())
            strPath = WriteFile(c.name, c.bytes);
        else if (c.name == "folder.d")
            std::filesystem::create_directory(strPath);
        CSeqio seqio;
        EXPECT_EQ(seqio.Open(strPath.c_str(), CFile::modeRead, -1, 0), 0);
        EXPECT_EQ(seqio.GetFormat(), c.format);
        EXPECT_EQ(seqio.m_pHandler, nullptr);
        EXPECT_EQ(seqio.IsOpen(), 0);
        // GetFormatName(-1) gives "Unknown".
        EXPECT_STREQ(seqio.GetFormatName(seqio.GetFormat()), c.format == -1 ? "Unknown" : seqio.GetFormatName(c.format));
    }
    EXPECT_TRUE(m_ui.MessageBoxes().empty());
}

// In write mode Open only prepares the handler. The file appears once PutSeqArray writes it.
TEST_F(OpenTest, WritingPreparesAHandlerWithoutAFile)
{
    const std::string strOut = (m_dir / "out.fasta").string();
    const unsigned nFlags = CFile::modeCreate | CFile::modeWrite | CFile::typeBinary;
    {
        CSeqio seqio;
        ASSERT_EQ(seqio.Open(strOut.c_str(), nFlags, 3, LINEEND_CRLF), 1);
        EXPECT_EQ(seqio.GetFormat(), 3);
        EXPECT_EQ(seqio.IsOpen(), 0);
        EXPECT_FALSE(std::filesystem::exists(strOut));

        // A reader's records written back out: the line ends follow the request.
        CSeqio reader;
        ASSERT_EQ(reader.Open(WriteFile("in.fasta", s_fasta).c_str(), CFile::modeRead, -1, 0), 1);
        CPtrArray arr;
        ASSERT_EQ(reader.GetSeqArray(&arr), 2);
        // LINEEND_CRLF was requested, so the written records must end lines in CR LF, as checked
        // below.
        EXPECT_NE(seqio.PutSeqArray(&arr), 0);
        DeleteRecords(arr);
        EXPECT_EQ(seqio.IsOpen(), 1);   // the writer leaves its file open
        EXPECT_EQ(seqio.ReOpen(CFile::modeRead), 0);
        seqio.Close();
        EXPECT_EQ(seqio.IsOpen(), 0);
        // After Close, ReOpen opens the written file for reading, and its size matches the bytes
        // on disk.
        EXPECT_EQ(seqio.ReOpen(CFile::modeRead), 1);
        EXPECT_EQ(seqio.IsOpen(), 1);
        EXPECT_EQ(seqio.GetFileSize(), ReadBytes(strOut).size());
    }
    // This runs after the scope has ended, so both CSeqio objects are gone before the bytes are
    // read.
    const std::string strBytes = ReadBytes(strOut);
    EXPECT_NE(strBytes.find("ACGT\r\n"), std::string::npos) << strBytes;

    // Indices without a handler, or outside the catalogue.
    for (int nFormat : {19, 1, 10, 11, 14, 30, -1})
    {
        CSeqio seqio;
        EXPECT_EQ(seqio.Open(strOut.c_str(), nFlags, nFormat, LINEEND_LF), 0) << nFormat;
        EXPECT_EQ(seqio.GetFormat(), nFormat);
        EXPECT_EQ(seqio.m_pHandler, nullptr);
    }

    // Other open flags are refused.
    CSeqio seqio;
    // Only read mode and the create/write/binary combination are accepted. Any other mode returns
    // 0 and leaves the format at -1.
    EXPECT_EQ(seqio.Open(strOut.c_str(), CFile::modeReadWrite, 3, 0), 0);
    EXPECT_EQ(seqio.GetFormat(), -1);
    EXPECT_TRUE(m_ui.MessageBoxes().empty());
}

TEST_F(OpenTest, CapabilityChecks)
{
    const unsigned nFlags = CFile::modeCreate | CFile::modeWrite | CFile::typeBinary;
    const std::string strOut = (m_dir / "out.emb").string();
    CPtrArray arr;

    CSeqio embl;
    // Opening succeeds because a handler exists. Only the write itself fails, before any file is
    // created.
    ASSERT_EQ(embl.Open(strOut.c_str(), nFlags, 8, 0), 1);   // EMBL has a handler, but no writer
    EXPECT_USER_EXCEPTION(embl.PutSeqArray(&arr));
    ExpectOneBox("Tesselon.dll Error", "This feature is not implemented for this format");
    EXPECT_FALSE(std::filesystem::exists(strOut));

    m_ui.ClearRecords();
    CSeqio strict;
    // Opening for writing works, but reading through the same object raises the exception.
    ASSERT_EQ(strict.Open(strOut.c_str(), nFlags, 27, 0), 1);   // FASTA (Strict) cannot be read
    EXPECT_USER_EXCEPTION(strict.GetSeqArray(&arr));
    ExpectOneBox("Tesselon.dll Error", "This feature is not implemented for this format");

    m_ui.ClearRecords();
    CSeqio fresh;
    // A never-opened object raises the same exception. The calls that follow instead return 0 or
    // do nothing.
    EXPECT_USER_EXCEPTION(fresh.GetSeqCount());
    ExpectOneBox("Tesselon.dll Error", "This feature is not implemented for this format");

    // The members that need a handler answer harmlessly without one.
    EXPECT_EQ(fresh.IsOpen(), 0);
    EXPECT_EQ(fresh.ReOpen(CFile::modeRead), 0);
    EXPECT_EQ(fresh.GetFileSize(), 0u);
    fresh.SetReadFeatureTable(1);
    fresh.Close();
}

// PutSeqArray hands the writer working copies without gen info. The writer's changes therefore
// never reach the host records, and its return value 7 comes back unchanged.
TEST_F(OpenTest, PutSeqArrayWorksOnCopies)
{
    HostRecords host;
    CSeqio seqio;
    seqio.m_nFormat = 3;
    RecordingWriter* pWriter = new RecordingWriter(false);
    seqio.m_pHandler = pWriter;
    EXPECT_EQ(seqio.PutSeqArray(&host.arr), 7);
    EXPECT_EQ(pWriter->m_nGiven, 3);
    EXPECT_FALSE(pWriter->m_bAnyGenInfo);
    host.ExpectUnchanged();
}

TEST_F(OpenTest, PutSeqArrayFreesItsCopiesWhenTheWriterThrows)
{
    HostRecords host;
    CSeqio seqio;
    seqio.m_nFormat = 3;
    seqio.m_pHandler = new RecordingWriter(true);
    // The writer's exception passes through PutSeqArray, and the host records stay as they were.
    EXPECT_USER_EXCEPTION(seqio.PutSeqArray(&host.arr));
    host.ExpectUnchanged();
}

TEST_F(OpenTest, ReopeningAndCopying)
{
    CSeqio seqio;
    ASSERT_EQ(seqio.Open(WriteFile("a.fasta", s_fasta).c_str(), CFile::modeRead, -1, 0), 1);
    FormatHandler* pFirst = seqio.m_pHandler;
    // SetReadFeatureTable is passed on to the current handler.
    seqio.SetReadFeatureTable(1);
    EXPECT_EQ(pFirst->m_bReadFeatureTable, 1);

    // A copy takes the format and the name, never the handler.
    CSeqio copy(seqio);
    EXPECT_EQ(copy.GetFormat(), 3);
    EXPECT_EQ(copy.GetFileName(), seqio.GetFileName());
    EXPECT_EQ(copy.m_pHandler, nullptr);
    CSeqio assigned;
    assigned = seqio;
    EXPECT_EQ(assigned.GetFormat(), 3);
    EXPECT_EQ(assigned.m_pHandler, nullptr);

    // Opening again releases the earlier handler and its file.
    ASSERT_EQ(seqio.Open(WriteFile("b.gb", "LOCUS       B 4 bp DNA\nORIGIN\n        1 acgt\n//\n").c_str(),
                         CFile::modeRead, -1, 0), 1);
    EXPECT_EQ(seqio.GetFormat(), 9);

    // A failed open of a missing file leaves the object as it was.
    FormatHandler* pSecond = seqio.m_pHandler;
    // The missing file fails before anything is replaced, so the GenBank handler and format 9
    // remain.
    EXPECT_EQ(seqio.Open((m_dir / "missing").string().c_str(), CFile::modeRead, -1, 0), 0);
    EXPECT_EQ(seqio.m_pHandler, pSecond);
    EXPECT_EQ(seqio.GetFormat(), 9);
}
