// The ADPCM decoders: a few samples worked out by hand, and whole files decoded
// exactly as the reference library decodes them.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <random>

#include "SoundBytes.h"
#include "sound/Adpcm.h"
#include "sound/WaveFile.h"

using namespace soundtest;

namespace {

// Describes IMA ADPCM blocks. Each channel has a 4-byte header that already carries one sample,
// and each further byte holds two 4-bit codes, so 256 bytes of mono give (256 - 4) * 2 + 1 = 505
// samples. That count is the format's extra data, low byte first.
ysnd::YWaveFormat ImaFormat(uint16_t channels, uint32_t rate, uint16_t blockAlign)
{
    ysnd::YWaveFormat f;
    f.formatTag = 0x11;
    f.channels = channels;
    f.samplesPerSec = rate;
    f.blockAlign = blockAlign;
    f.bitsPerSample = 4;
    const uint16_t perBlock = static_cast<uint16_t>((blockAlign - 4 * channels) * 2 / channels + 1);
    f.extra = {static_cast<BYTE>(perBlock & 0xFF), static_cast<BYTE>(perBlock >> 8)};
    f.avgBytesPerSec = rate * blockAlign / perBlock;
    return f;
}

// The seven standard coefficient pairs, in units of 1/256. They weigh the last sample and the one
// before it to predict the next: pair 0 repeats the last sample, pair 1 continues the line through
// both.
const int16_t kMsCoef[7][2] = {{256, 0}, {512, -256}, {0, 0}, {192, 64}, {240, 0}, {460, -208}, {392, -232}};

// A Microsoft ADPCM header takes 7 bytes per channel (predictor index, 16-bit delta, two samples),
// so a block gives two samples besides its codes: 256 bytes of mono hold (256 - 7) * 2 + 2 = 500.
// The extra data is that count, the number of pairs and the pairs themselves, 32 bytes in all.
ysnd::YWaveFormat MsFormat(uint16_t channels, uint32_t rate, uint16_t blockAlign)
{
    ysnd::YWaveFormat f;
    f.formatTag = 2;
    f.channels = channels;
    f.samplesPerSec = rate;
    f.blockAlign = blockAlign;
    f.bitsPerSample = 4;
    const uint16_t perBlock = static_cast<uint16_t>((blockAlign - 7 * channels) * 2 / channels + 2);
    Bytes e;
    Put16(e, perBlock);
    Put16(e, 7);
    for (const auto& c : kMsCoef) {
        Put16(e, static_cast<uint16_t>(c[0]));
        Put16(e, static_cast<uint16_t>(c[1]));
    }
    f.extra = e;
    f.avgBytesPerSec = rate * blockAlign / perBlock;
    return f;
}

Bytes WaveOf(const ysnd::YWaveFormat& f, const Bytes& data)
{
    Bytes fmt = FmtBody(f.formatTag, f.channels, f.samplesPerSec, f.blockAlign, f.bitsPerSample);
    // FmtBody derives the byte rate for PCM; put the format's own.
    fmt[8] = static_cast<uint8_t>(f.avgBytesPerSec);
    fmt[9] = static_cast<uint8_t>(f.avgBytesPerSec >> 8);
    fmt[10] = static_cast<uint8_t>(f.avgBytesPerSec >> 16);
    fmt[11] = static_cast<uint8_t>(f.avgBytesPerSec >> 24);
    // A compressed format's chunk goes on with the length of its extra data and then the data
    // itself; a reader needs both to know the samples per block.
    Put16(fmt, static_cast<uint32_t>(f.extra.size()));
    Append(fmt, Bytes(f.extra.begin(), f.extra.end()));
    return RiffWave({Chunk("fmt ", fmt), Chunk("data", data)});
}

// ADPCM blocks with valid headers and random codes.
Bytes ImaBlocks(uint16_t channels, uint16_t blockAlign, size_t blocks, size_t tail, unsigned seed)
{
    // A fixed seed gives the same blocks in every run, so a mismatch can be reproduced.
    std::mt19937 rng(seed);
    Bytes b;
    for (size_t i = 0; i < blocks; ++i) {
        for (uint16_t c = 0; c < channels; ++c) {
            Put16(b, static_cast<uint16_t>(static_cast<int16_t>(rng() % 60000 - 30000)));
            // The step table has 89 entries, so only indexes 0 to 88 are valid in a header.
            b.push_back(static_cast<uint8_t>(rng() % 89));
            b.push_back(0);
        }
        for (size_t k = 4u * channels; k < blockAlign; ++k) b.push_back(static_cast<uint8_t>(rng()));
    }
    Bytes last;
    for (size_t k = 0; k < tail; ++k) last.push_back(static_cast<uint8_t>(rng()));
    // The tail is random throughout, so its step indexes are brought back into range, at bytes 2
    // and 6 for stereo. A tail too short for the headers, or empty, is left alone; otherwise the
    // write would run past its end.
    for (uint16_t c = 0; c < channels && tail >= 4u * channels; ++c) last[4 * c + 2] = static_cast<uint8_t>(rng() % 89);
    Append(b, last);
    return b;
}

// Header fields are grouped by kind, not by channel: all predictor indexes, all deltas, then the
// newer samples and the older ones. Indexes stay within the seven pairs and deltas start at 16,
// the smallest the format uses. Whole blocks and the tail come from the same lambda and generator,
// so their contents differ.
Bytes MsBlocks(uint16_t channels, uint16_t blockAlign, size_t blocks, size_t tail, unsigned seed)
{
    std::mt19937 rng(seed);
    auto block = [&](size_t len) {
        Bytes h;
        for (uint16_t c = 0; c < channels; ++c) h.push_back(static_cast<uint8_t>(rng() % 7));
        for (uint16_t c = 0; c < channels; ++c) Put16(h, 16 + rng() % 1500);
        for (int s = 0; s < 2; ++s)
            for (uint16_t c = 0; c < channels; ++c)
                Put16(h, static_cast<uint16_t>(static_cast<int16_t>(rng() % 20000 - 10000)));
        while (h.size() < len) h.push_back(static_cast<uint8_t>(rng()));
        h.resize(len);
        return h;
    };
    Bytes b;
    for (size_t i = 0; i < blocks; ++i) Append(b, block(blockAlign));
    if (tail) Append(b, block(tail));
    return b;
}

// What the reference library decodes from the same file.
std::vector<SHORT> Reference(const std::filesystem::path& path)
{
    SF_INFO info{};
    SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
    if (!f) {
        ADD_FAILURE() << "reference cannot open: " << sf_strerror(nullptr);
        return {};
    }
    // The library counts frames, one sample for each channel, while sf_read_short counts single
    // samples, hence the product. The vector is then cut to what was really read.
    std::vector<SHORT> out(static_cast<size_t>(info.frames) * static_cast<size_t>(info.channels));
    const sf_count_t got = sf_read_short(f, out.data(), info.frames * info.channels);
    out.resize(static_cast<size_t>(got));
    sf_close(f);
    return out;
}

TEST(Adpcm, ImaMonoSamplesWorkedOutByHand)
{
    // Header: predictor 0, step index 0. Codes 7, then zeros.
    const Bytes block = {0x00, 0x00, 0x00, 0x00, 0x07, 0x00, 0x00, 0x00};
    std::vector<SHORT> out;
    ASSERT_TRUE(ysnd::DecodeImaAdpcm(ImaFormat(1, 8000, 8), block, out));
    // Step index 0 means step 7, and code 7 adds 7 + 3 + 1 = 11. The index rises by 8 to step 16,
    // where code 0 still adds 16 / 8 = 2, giving 13. Every further zero lowers the index by one
    // and adds 1. The low half of a byte is decoded first, or the 7 would come second.
    EXPECT_EQ(out, (std::vector<SHORT>{0, 11, 13, 14, 15, 16, 17, 18, 19}));
}

TEST(Adpcm, MsMonoSamplesWorkedOutByHand)
{
    // Predictor 0 (256, 0), delta 16, sample1 100, sample2 50; codes 1 then 0.
    const Bytes block = {0x00, 0x10, 0x00, 0x64, 0x00, 0x32, 0x00, 0x10};
    std::vector<SHORT> out;
    ASSERT_TRUE(ysnd::DecodeMsAdpcm(MsFormat(1, 8000, 8), block, out));
    // The older header sample comes out first, so 50 precedes 100. Pair 0 predicts 100 and code 1
    // adds one delta of 16, giving 116. The delta would then shrink to 14 but is held at 16, and
    // code 0 repeats 116. Here the high half of the byte goes first.
    EXPECT_EQ(out, (std::vector<SHORT>{50, 100, 116, 116}));
}

struct RefCase {
    const char* name;
    bool ms;
    uint16_t channels;
    uint32_t rate;
    uint16_t blockAlign;
    size_t blocks;
    size_t tail;
    // A short last block is left out. The reference leaves it out of MS files but
    // fills it up to a whole block in IMA files, from bytes the file does not hold:
    // there only the whole blocks are compared.
    bool refPadsLastBlock = false;
};

TEST(Adpcm, DecodesLikeTheReferenceLibrary)
{
    const RefCase cases[] = {
        {"IMA mono 256", false, 1, 22050, 256, 20, 0},
        {"IMA stereo 512", false, 2, 44100, 512, 12, 0},
        {"IMA mono 1024", false, 1, 8000, 1024, 3, 0},
        {"MS mono 256", true, 1, 22050, 256, 20, 0},
        {"MS stereo 512", true, 2, 44100, 512, 12, 0},
        {"MS mono 1024", true, 1, 11025, 1024, 3, 0},
        {"IMA mono, last block cut short", false, 1, 22050, 256, 4, 100, true},
        {"IMA stereo, last block cut short", false, 2, 22050, 512, 4, 100, true},
        {"MS mono, last block cut short", true, 1, 22050, 256, 4, 100},
        {"MS stereo, last block cut short", true, 2, 22050, 512, 4, 101},
    };
    TempDir dir;
    unsigned seed = 1;
    for (const RefCase& c : cases) {
        SCOPED_TRACE(c.name);
        const ysnd::YWaveFormat f =
            c.ms ? MsFormat(c.channels, c.rate, c.blockAlign) : ImaFormat(c.channels, c.rate, c.blockAlign);
        // Just one branch runs, so the seed moves on once per case. The file name below uses the
        // new value, which keeps the names apart.
        const Bytes data = c.ms ? MsBlocks(c.channels, c.blockAlign, c.blocks, c.tail, seed++)
                                : ImaBlocks(c.channels, c.blockAlign, c.blocks, c.tail, seed++);
        const auto path = dir.path() / (std::to_string(seed) + ".wav");
        WriteFile(path, WaveOf(f, data));

        ysnd::YWaveFormat read;
        std::vector<BYTE> stored;
        ASSERT_EQ(ysnd::ReadWaveFile(path, read, stored), ysnd::WaveError::None);
        ysnd::YWaveFormat target;
        std::vector<BYTE> pcm;
        ASSERT_TRUE(ysnd::ConvertToPcm(read, stored, target, pcm));
        EXPECT_EQ(target.bitsPerSample, 16);
        std::vector<SHORT> ours(pcm.size() / 2);
        for (size_t i = 0; i < ours.size(); ++i)
            ours[i] = static_cast<SHORT>(static_cast<uint16_t>(pcm[2 * i] | (pcm[2 * i + 1] << 8)));
        std::vector<SHORT> ref = Reference(path);
        // Counts samples of all channels together, as the decoded vectors do: a stereo block of
        // 512 bytes gives 1000 for MS and 1010 for IMA.
        const size_t perBlock = c.ms ? (c.blockAlign - 7u * c.channels) * 2 + 2 * c.channels
                                     : (c.blockAlign - 4u * c.channels) * 2 + c.channels;
        EXPECT_EQ(ours.size(), c.blocks * perBlock);
        if (c.refPadsLastBlock) {
            // The size is checked before cutting, so that the resize can drop only the one
            // filled-up block and not hide some other difference in length.
            ASSERT_EQ(ref.size(), (c.blocks + 1) * perBlock);
            ref.resize(ours.size());
        }
        ASSERT_EQ(ours.size(), ref.size());
        EXPECT_EQ(ours, ref);
    }
}

TEST(Adpcm, RefusesFormatsTheBlocksCannotHave)
{
    std::vector<SHORT> out;
    const Bytes data = Ramp(64);
    EXPECT_FALSE(ysnd::DecodeImaAdpcm(ImaFormat(3, 8000, 64), data, out)) << "three channels";
    EXPECT_FALSE(ysnd::DecodeImaAdpcm(ImaFormat(1, 8000, 4), data, out)) << "block holds only the header";
    EXPECT_FALSE(ysnd::DecodeImaAdpcm(ImaFormat(2, 8000, 60), data, out)) << "stereo block not in 8-byte groups";
    ysnd::YWaveFormat noCoef = MsFormat(1, 8000, 64);
    // Keeps the sample count and the pair count of 7, but only 24 of the 28 coefficient bytes.
    noCoef.extra.resize(4 + 4 * 6); // says 7 pairs, holds 6
    EXPECT_FALSE(ysnd::DecodeMsAdpcm(noCoef, data, out));
    Bytes badPredictor = MsBlocks(1, 64, 1, 0, 3);
    badPredictor[0] = 7; // only 7 coefficient pairs
    EXPECT_FALSE(ysnd::DecodeMsAdpcm(MsFormat(1, 8000, 64), badPredictor, out));
}

TEST(Adpcm, HostileStepSizesDecodeLikeTheReference)
{
    // A delta of 32767 and codes that only grow it: the step wraps as a 16-bit
    // value, samples clamp, and nothing overflows.
    Bytes block = {0x00, 0xFF, 0x7F, 0xFF, 0x7F, 0x00, 0x80};
    // Both halves of 0x88 are code 8, which means -8 and triples the delta: 3 * 32767 = 98301 no
    // longer fits 16 bits.
    block.resize(512, 0x88);
    TempDir dir;
    WriteFile(dir.path() / "h.wav", WaveOf(MsFormat(1, 8000, 512), block));
    std::vector<SHORT> out;
    ASSERT_TRUE(ysnd::DecodeMsAdpcm(MsFormat(1, 8000, 512), block, out));
    // Two samples from the header and two from each of the 505 code bytes: 1012.
    EXPECT_EQ(out.size(), 2 + 2 * (512 - 7));
    EXPECT_EQ(out, Reference(dir.path() / "h.wav"));
}

} // namespace
