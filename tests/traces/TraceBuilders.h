/*
 * Builds ABIF and SCF files as byte vectors in memory, with every multibyte field written
 * big-endian. AbiBuilder collects entries, and Build then lays down a 128-byte header, the data of
 * each entry longer than four bytes, and one 28-byte directory record per entry. It finally points
 * the header's tdir record at that directory. BuildScf writes the header, then the samples (per
 * channel in the version 3 layout, interleaved per point otherwise), then the peaks and bases, and
 * stores their offsets in the header. Tests may afterwards overwrite fields through PutBE32 at the
 * ScfField offsets or at EntryOffset.
 */
#pragma once
// Small in-memory ABI and SCF images for the reader tests: each test builds
// exactly the entries it needs, and may then corrupt fields by offset.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

// Grows the buffer when the field runs past its end, so passing b.size() appends. 128 is written
// as 00 00 00 80.
inline void PutBE32(Bytes& b, size_t at, uint32_t v)
{
    if (b.size() < at + 4)
        b.resize(at + 4);
    b[at] = uint8_t(v >> 24);
    b[at + 1] = uint8_t(v >> 16);
    b[at + 2] = uint8_t(v >> 8);
    b[at + 3] = uint8_t(v);
}

inline void PutBE16(Bytes& b, size_t at, uint16_t v)
{
    if (b.size() < at + 2)
        b.resize(at + 2);
    b[at] = uint8_t(v >> 8);
    b[at + 1] = uint8_t(v);
}

// Value i lands at byte 2*i, so {1, 258} gives 00 01 01 02.
inline Bytes BE16Values(const std::vector<uint16_t>& values)
{
    Bytes b;
    for (size_t i = 0; i < values.size(); ++i)
        PutBE16(b, 2 * i, values[i]);
    return b;
}

// ABIF image: a 128-byte header, the data blocks, then the directory.
class AbiBuilder
{
public:
    // One directory entry as it will be written: tag, number, type code, element size, element
    // count and raw data.
    struct Entry
    {
        std::string tag;
        int32_t number;
        int16_t type;
        int16_t elementSize;
        int32_t count;
        Bytes data;
    };

    Entry& Add(const std::string& tag, int32_t number, int16_t type, int16_t elementSize, int32_t count, Bytes data)
    {
        m_entries.push_back({tag, number, type, elementSize, count, std::move(data)});
        return m_entries.back();
    }
    Entry& Chars(const std::string& tag, int32_t number, const std::string& text)
    {
        return Add(tag, number, 2, 1, int32_t(text.size()), Bytes(text.begin(), text.end()));
    }
    // Length-prefixed string (element count = length byte + characters).
    Entry& PString(const std::string& tag, int32_t number, const std::string& text)
    {
        // The length byte is text.size() cut to 8 bits. "abc" gives 4 bytes and a count of 4.
        Bytes data{uint8_t(text.size())};
        data.insert(data.end(), text.begin(), text.end());
        return Add(tag, number, 18, 1, int32_t(data.size()), data);
    }
    Entry& Shorts(const std::string& tag, int32_t number, const std::vector<uint16_t>& values)
    {
        return Add(tag, number, 4, 2, int32_t(values.size()), BE16Values(values));
    }
    // Four bytes stored inside the offset field.
    Entry& Inline(const std::string& tag, int32_t number, int16_t type, int16_t elementSize, int32_t count, Bytes four)
    {
        // Pads with zeros or cuts to exactly four bytes, so that Build stores the data in the
        // offset field.
        four.resize(4);
        return Add(tag, number, type, elementSize, count, four);
    }

    // File offset of directory entry i in the last Build().
    size_t EntryOffset(size_t i) const { return m_directory + 28 * i; }

    Bytes Build()
    {
        Bytes out(128, 0);
        std::memcpy(out.data(), "ABIF", 4);
        PutBE16(out, 4, 101);
        std::vector<uint32_t> offsets;
        for (const Entry& e : m_entries) {
            offsets.push_back(uint32_t(out.size()));
            // Data of four bytes or less gets no block, and its recorded offset goes unused.
            if (e.data.size() > 4)
                out.insert(out.end(), e.data.begin(), e.data.end());
        }
        m_directory = out.size();
        for (size_t i = 0; i < m_entries.size(); ++i) {
            const Entry& e = m_entries[i];
            const size_t at = out.size();
            // Each record is 28 bytes: tag, number, type, element size, count, data size, offset
            // or inline data, then four zero bytes.
            out.resize(at + 28, 0);
            // A tag shorter than four characters leaves zero bytes.
            std::memcpy(out.data() + at, e.tag.data(), std::min<size_t>(4, e.tag.size()));
            PutBE32(out, at + 4, uint32_t(e.number));
            PutBE16(out, at + 8, uint16_t(e.type));
            PutBE16(out, at + 10, uint16_t(e.elementSize));
            PutBE32(out, at + 12, uint32_t(e.count));
            PutBE32(out, at + 16, uint32_t(e.data.size()));
            if (e.data.size() <= 4)
                std::memcpy(out.data() + at + 20, e.data.data(), e.data.size());
            else
                PutBE32(out, at + 20, offsets[i]);
        }
        // The header's own record at byte 6 points at the directory. With one five-letter Chars
        // entry, the data sit at 128, the directory at 133, and the file ends at 161.
        std::memcpy(out.data() + 6, "tdir", 4);
        PutBE32(out, 10, 1);
        PutBE16(out, 14, 1023);
        PutBE16(out, 16, 28);
        PutBE32(out, 18, uint32_t(m_entries.size()));
        PutBE32(out, 22, uint32_t(28 * m_entries.size()));
        PutBE32(out, 26, uint32_t(m_directory));
        return out;
    }

private:
    std::vector<Entry> m_entries;
    size_t m_directory = 0;
};

// SCF image: header, samples, then bases. `channels` holds the stored values
// of A, C, G and T (already as second differences for the version 3 layout).
struct ScfImage
{
    std::string version = "3.00";
    bool layout3 = true;
    // 1 writes one-byte samples. Any other value writes two bytes but is still stored in the
    // header as given.
    uint32_t sampleSize = 2;
    // Channel 0 sets the point count. The interleaved layout needs every channel to have at least
    // that many values.
    std::vector<std::vector<uint16_t>> channels{{}, {}, {}, {}};
    std::string bases;
    // Needs at least one entry per base.
    std::vector<uint32_t> peaks;
};

// Header field offsets, for tests that corrupt them.
enum ScfField : size_t
{
    SCF_SAMPLES = 4,
    SCF_SAMPLES_OFFSET = 8,
    SCF_BASES = 12,
    SCF_BASES_OFFSET = 24,
    SCF_SAMPLE_SIZE = 40,
};

inline Bytes BuildScf(const ScfImage& s)
{
    // Samples start right after the 128-byte header.
    Bytes out(128, 0);
    std::memcpy(out.data(), ".scf", 4);
    const size_t nPoints = s.channels[0].size();
    const size_t width = s.sampleSize == 1 ? 1 : 2;
    PutBE32(out, SCF_SAMPLES, uint32_t(nPoints));
    PutBE32(out, SCF_SAMPLES_OFFSET, 128);
    PutBE32(out, SCF_BASES, uint32_t(s.bases.size()));
    // The version text fills bytes 36 to 39; shorter text leaves zeros.
    std::memcpy(out.data() + 36, s.version.data(), std::min<size_t>(4, s.version.size()));
    PutBE32(out, SCF_SAMPLE_SIZE, s.sampleSize);

    auto put = [&](uint16_t v) {
        if (width == 1)
            out.push_back(uint8_t(v));
        else
            PutBE16(out, out.size(), v);
    };
    if (s.layout3) {
        for (int c = 0; c < 4; ++c)
            for (uint16_t v : s.channels[c])
                put(v);
    } else {
        for (size_t i = 0; i < nPoints; ++i)
            for (int c = 0; c < 4; ++c)
                put(s.channels[c][i]);
    }

    // The base offset is known only once the samples are written.
    PutBE32(out, SCF_BASES_OFFSET, uint32_t(out.size()));
    const size_t n = s.bases.size();
    // Both layouts take 12 bytes per base. Version 3 keeps peaks, probabilities, letters and spare
    // bytes in separate runs, while the earlier layout writes one record per base. SmallScf's
    // single base therefore starts at 136 and the file ends at 148.
    if (s.layout3) {
        for (size_t i = 0; i < n; ++i)
            PutBE32(out, out.size(), s.peaks[i]);
        out.insert(out.end(), 4 * n, 0);            // probabilities
        out.insert(out.end(), s.bases.begin(), s.bases.end());
        out.insert(out.end(), 3 * n, 0);            // spare
    } else {
        for (size_t i = 0; i < n; ++i) {
            PutBE32(out, out.size(), s.peaks[i]);
            out.insert(out.end(), 4, 0);
            out.push_back(uint8_t(s.bases[i]));
            out.insert(out.end(), 3, 0);
        }
    }
    return out;
}
