// What `tesselon` reads: standard input, gzip and BGZF files (recognised by
// their content), and files read as a named format with --from.
#include "RunCli.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <zlib.h>

namespace
{

namespace fs = std::filesystem;

// These paths are set at compile time. Corpus files are optional, and the tests that need them
// skip when they are absent.
const std::string kExamples = TESSELON_EXAMPLES;
const fs::path kCorpus = TESSELON_CORPUS_DIR;

// Compresses data into a single gzip member with one deflate call.
std::string Gzip(const std::string& data)
{
    z_stream z{};
    // Window bits of 15 + 16 make zlib write a gzip header and trailer instead of the zlib ones.
    deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    // The buffer is larger than deflateBound so that Z_FINISH completes in one call. It is then
    // cut to total_out, the number of bytes actually written.
    std::string out(deflateBound(&z, static_cast<uLong>(data.size())) + 64, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

// Appends value as nBytes bytes, lowest byte first: 0x1234 with 2 bytes gives 0x34, then 0x12.
void PutLe(std::string& s, unsigned value, int nBytes)
{
    for (int i = 0; i < nBytes; ++i)
        s += static_cast<char>((value >> (8 * i)) & 0xff);
}

// BGZF as samtools writes it: gzip members of at most 64 KiB with a "BC"
// extra field holding the block size, and an empty member at the end.
std::string Bgzf(const std::string& data, size_t nBlock)
{
    std::string out;
    // Steps through data nBlock bytes at a time. Once at passes the end, the chunk is empty; that
    // empty member is written and the function returns. For example, 250 bytes in blocks of 100
    // give members of 100, 100, 50 and 0 bytes.
    for (size_t at = 0;; at += nBlock)
    {
        const std::string chunk = at < data.size() ? data.substr(at, nBlock) : std::string();
        z_stream z{};
        // Negative window bits give raw deflate, since the header and trailer are written here by
        // hand.
        deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
        std::string body(deflateBound(&z, static_cast<uLong>(chunk.size())) + 16, '\0');
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(chunk.data()));
        z.avail_in = static_cast<uInt>(chunk.size());
        z.next_out = reinterpret_cast<Bytef*>(body.data());
        z.avail_out = static_cast<uInt>(body.size());
        deflate(&z, Z_FINISH);
        body.resize(z.total_out);
        deflateEnd(&z);
        std::string block("\x1f\x8b\x08\x04\0\0\0\0\0\xff\x06\0BC\x02\0", 16);
        // The stored block size is the whole member length minus one: 18 header bytes, plus the
        // body, plus 8 trailer bytes. A 50-byte body gives 18 + 50 + 8 - 1 = 75.
        PutLe(block, static_cast<unsigned>(18 + body.size() + 8 - 1), 2);
        block += body;
        // The trailer is the CRC-32 of the uncompressed chunk, then the chunk's length, each as 4
        // little-endian bytes.
        PutLe(block, static_cast<unsigned>(crc32(0, reinterpret_cast<const Bytef*>(chunk.data()),
                                                 static_cast<uInt>(chunk.size()))),
              4);
        PutLe(block, static_cast<unsigned>(chunk.size()), 4);
        out += block;
        if (chunk.empty())
            return out;
    }
}

// The same GenBank text reaches the command once as a pipe and once as a redirected file. Both
// must be read and detected alike.
TEST(Inputs, StandardInputFromAPipeAndFromAFile)
{
    const std::string gb = ReadFile(kExamples + "/example.gb");
    for (const bool bPipe : {true, false})
    {
        CliIo io;
        io.stdinBytes = gb;
        io.bStdinPipe = bPipe;
        // "-" as IN reads standard input and as OUT writes standard output. The note names the
        // source as standard input, along with the detected format.
        CliRun run = RunCliWith({"convert", "-", "-", "--to", "fasta"}, io);
        EXPECT_EQ(run.code, 0) << run.err;
        EXPECT_EQ(run.out.rfind(">DEMO0001\n", 0), 0u) << run.out;
        EXPECT_NE(run.err.find("read 1 record from standard input (GenBank)"), std::string::npos) << run.err;

        run = RunCliWith({"detect", "-"}, io);
        // detect prints the path, a number and the format name, separated by tabs, and uses "-" as
        // the path for standard input.
        EXPECT_EQ(run.out, "-\t9\tGenBank\n");
    }
}

TEST(Inputs, CompressedInputIsRecognisedByItsContent)
{
    TempDir dir;
    const std::string gb = ReadFile(kExamples + "/example.gb");
    struct Case
    {
        std::string name;
        std::string bytes;
    };
    // Compression is detected from the bytes. The cases are a plain gzip name, no suffix at all,
    // BGZF split into several blocks, and two gzip members joined end to end, each of which must
    // be read through.
    const Case cases[] = {
        {"example.gb.gz", Gzip(gb)},
        {"no-suffix", Gzip(gb)},                     // magic bytes, not the name
        {"example.gb.bgz", Bgzf(gb, 100)},           // several BGZF blocks
        {"two-members.gz", Gzip(gb.substr(0, 150)) + Gzip(gb.substr(150))},
    };
    for (const Case& c : cases)
    {
        const std::string path = dir.Write(c.name, c.bytes);
        // detect must see through the compression to GenBank, and read must decode the whole
        // 60-base record into JSON.
        const CliRun detect = RunCli({"detect", path});
        EXPECT_EQ(detect.out, path + "\t9\tGenBank\n") << c.name << ": " << detect.err;
        const CliRun read = RunCli({"read", path, "--json"});
        EXPECT_EQ(read.code, 0) << c.name << ": " << read.err;
        EXPECT_NE(read.out.find("\"name\":\"DEMO0001\""), std::string::npos) << c.name;
        EXPECT_NE(read.out.find("\"length\":60"), std::string::npos) << c.name;
    }
    // Through standard input as well.
    CliIo io;
    // Uses 64-byte BGZF blocks through a pipe, so the standard input path must decompress too.
    io.stdinBytes = Bgzf(gb, 64);
    io.bStdinPipe = true;
    EXPECT_EQ(RunCliWith({"detect", "-"}, io).out, "-\t9\tGenBank\n");

    // Damaged data is an unreadable input, not an empty one.
    const std::string gz = Gzip(gb);
    // One copy is cut in half and the other has one byte in the middle flipped. Both must fail
    // with exit 3 and write no output.
    const std::string cut = dir.Write("cut.gb.gz", gz.substr(0, gz.size() / 2));
    std::string flipped = gz;
    flipped[gz.size() / 2] = static_cast<char>(flipped[gz.size() / 2] ^ 0x55);
    const std::string bad = dir.Write("bad.gb.gz", flipped);
    for (const std::string& path : {cut, bad})
    {
        const CliRun run = RunCli({"convert", path, dir.Path() + "/out.fa", "--to", "fasta"});
        EXPECT_EQ(run.code, 3) << path << ": " << run.err;
        EXPECT_NE(run.err.find("damaged compressed data"), std::string::npos) << run.err;
        EXPECT_FALSE(fs::exists(dir.Path() + "/out.fa"));
    }
}

TEST(Inputs, RealCompressedFileConvertsAsTheOriginal)
{
    // A real file packed as BGZF in 4096-byte blocks must convert to exactly the same FASTA as the
    // unpacked file.
    const fs::path gb = kCorpus / "genbank" / "cor6_6.gb";
    if (!fs::exists(gb))
        GTEST_SKIP() << "corpus absent: " << gb;
    TempDir dir;
    const std::string gz = dir.Write("cor6_6.gb.gz", Bgzf(ReadFile(gb.string()), 4096));
    const CliRun plain = RunCli({"convert", gb.string(), "-", "--to", "fasta"});
    const CliRun packed = RunCli({"convert", gz, "-", "--to", "fasta"});
    ASSERT_EQ(plain.code, 0) << plain.err;
    EXPECT_EQ(packed.code, 0) << packed.err;
    EXPECT_EQ(packed.out, plain.out);
    EXPECT_NE(packed.err.find("read 6 records"), std::string::npos) << packed.err;
}

TEST(Inputs, FromReadsAPhylipFileRecognitionCallsDcse)
{
    // Four taxa of ten sites: the header and the fifth line fit the DCSE
    // rule, and the DCSE reader fails on it.
    TempDir dir;
    const std::string phy = dir.Write("four.phy", " 4 10\nalpha     ACGTACGTAC\nbeta      ACGTTCGTAC\n"
                                                  "gamma     ACGAACGTAC\ndelta     ACGTACGTAA\n");
    EXPECT_EQ(RunCli({"detect", phy}).out, phy + "\t5\tDCSE\n");
    // --from overrides recognition: detect still names DCSE, but read as phylip the file yields
    // four records of ten sites.
    const CliRun read = RunCli({"read", phy, "--from", "phylip"});
    EXPECT_EQ(read.code, 0) << read.err;
    // The fourth record, numbered from 0, is delta, with 10 sites, typed as DNA.
    EXPECT_NE(read.out.find("\n3\tdelta\t10\t1\tDNA\t"), std::string::npos) << read.out;
    // phy is accepted as a name for the same format as phylip.
    const CliRun convert = RunCli({"convert", phy, "-", "--from", "phy", "--to", "fasta", "-q"});
    EXPECT_EQ(convert.code, 0) << convert.err;
    EXPECT_EQ(convert.out, ">alpha\nACGTACGTAC\n>beta\nACGTTCGTAC\n>gamma\nACGAACGTAC\n>delta\nACGTACGTAA\n");
}

TEST(Inputs, FromReadsAFileRecognitionMisses)
{
    const fs::path kalign = kCorpus / "clustal" / "kalign.aln";
    if (!fs::exists(kalign))
        GTEST_SKIP() << "corpus absent: " << kalign;
    // A file that recognition does not place fails with exit 3 and a hint to use --from. With
    // --from, the file is read and converted, and the note names the format given.
    CliRun run = RunCli({"read", kalign.string()});
    EXPECT_EQ(run.code, 3);
    EXPECT_NE(run.err.find("--from FORMAT"), std::string::npos) << run.err;

    run = RunCli({"read", kalign.string(), "--from", "clustal", "--json"});
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out.rfind("[{\"name\":\"Test1seq", 0), 0u) << run.out;

    TempDir dir;
    const std::string out = dir.Path() + "/kalign.msf";
    run = RunCli({"convert", kalign.string(), out, "--from", "aln", "--to", "msf"});
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_NE(run.err.find("read 2 records from " + kalign.string() + " (Clustal)"), std::string::npos) << run.err;

    struct Case
    {
        std::vector<std::string> args;
        int code;
        std::string message;
    };
    // An unknown --from name is a usage error with exit 2. A known format without a reader gives
    // 4, for read and convert alike. args[3] is the --from value, used as a label.
    const Case cases[] = {
        {{"read", kalign.string(), "--from", "bogus"}, 2, "bogus: unknown format for --from (tesselon formats lists them)"},
        {{"read", kalign.string(), "--from", "gcg"}, 4, "GCG files cannot be read"},
        {{"convert", kalign.string(), out, "--from", "gcg", "--to", "fasta"}, 4, "GCG files cannot be read"},
    };
    for (const Case& c : cases)
    {
        run = RunCli(c.args);
        EXPECT_EQ(run.code, c.code) << c.args[3];
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
}

}  // namespace
