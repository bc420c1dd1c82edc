// The RIFF/WAVE walk: which files load, with what format and data, and which are
// refused and why.
#include <gtest/gtest.h>

#include "SoundBytes.h"
#include "sound/WaveFile.h"

using namespace soundtest;
using ysnd::WaveError;

namespace {

// Runs the reader over bytes in memory. A caller may pass a temporary file, since it lives until
// the whole call is done.
WaveError Read(const Bytes& file, ysnd::YWaveFormat& format, std::vector<BYTE>& data)
{
    ysnd::MemorySource src(file);
    return ysnd::ReadWave(src, format, data);
}

TEST(WaveReader, ReadsAMinimalPcmFileWrittenByHand)
{
    // Written out byte by byte so that the check doesn't lean on the builders the other tests use.
    // The RIFF size 0x2A is 42: 4 for "WAVE", 8 + 16 for the format chunk and 8 + 6 for the data
    // chunk.
    const Bytes file = {
        'R',  'I',  'F',  'F',  0x2A, 0x00, 0x00, 0x00, 'W',  'A',  'V',  'E',  'f',  'm',
        't',  ' ',  0x10, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, // PCM, mono
        0x40, 0x1F, 0x00, 0x00,                                     // 8000 samples a second
        0x80, 0x3E, 0x00, 0x00,                                     // 16000 bytes a second
        0x02, 0x00, 0x10, 0x00,                                     // block align 2, 16 bits
        'd',  'a',  't',  'a',  0x06, 0x00, 0x00, 0x00, 0x01, 0x00, 0xFF, 0x7F, 0x00, 0x80,
    };
    ysnd::YWaveFormat f;
    std::vector<BYTE> data;
    ASSERT_EQ(Read(file, f, data), WaveError::None);
    EXPECT_EQ(f.formatTag, 1);
    EXPECT_EQ(f.channels, 1);
    EXPECT_EQ(f.samplesPerSec, 8000u);
    EXPECT_EQ(f.avgBytesPerSec, 16000u);
    EXPECT_EQ(f.blockAlign, 2);
    EXPECT_EQ(f.bitsPerSample, 16);
    EXPECT_TRUE(f.extra.empty());
    // The three samples 1, 32767 and -32768, low byte first, returned as they stand in the file.
    EXPECT_EQ(data, (std::vector<BYTE>{0x01, 0x00, 0xFF, 0x7F, 0x00, 0x80}));
}

// A file that must load, with the format fields and data bytes expected from it.
struct GoodCase {
    const char* name;
    Bytes file;
    uint16_t channels;
    uint32_t rate;
    uint16_t bits;
    Bytes data;
};

TEST(WaveReader, FindsFormatAndDataWhereverTheyLie)
{
    // Five bytes need a pad byte in the file, which must not show up in the data returned.
    const Bytes odd = Ramp(5, 1);
    const Bytes even = Ramp(12, 3);
    const Bytes fmt8m = FmtBody(1, 1, 11025, 1, 8);
    const Bytes fmt16s = FmtBody(1, 2, 44100, 4, 16);
    const Bytes fmt8s = FmtBody(1, 2, 22050, 2, 8);
    Bytes fmtPcm18 = FmtBody(1, 1, 48000, 2, 16);
    // An extra size of zero, which makes the format chunk 18 bytes long. It must load like the
    // 16-byte form and leave extra empty.
    Put16(fmtPcm18, 0);
    // A walk that forgot the pad byte would look for the next chunk one byte too early and miss
    // the format.
    const Bytes list = Chunk("LIST", Bytes{'I', 'N', 'F'}); // odd size, padded
    const GoodCase cases[] = {
        {"8-bit mono, odd data size", RiffWave({Chunk("fmt ", fmt8m), Chunk("data", odd)}), 1, 11025, 8, odd},
        {"16-bit stereo", RiffWave({Chunk("fmt ", fmt16s), Chunk("data", even)}), 2, 44100, 16, even},
        {"8-bit stereo", RiffWave({Chunk("fmt ", fmt8s), Chunk("data", even)}), 2, 22050, 8, even},
        {"LIST before fmt", RiffWave({list, Chunk("fmt ", fmt8m), Chunk("data", odd)}), 1, 11025, 8, odd},
        {"fmt after data", RiffWave({Chunk("data", odd), Chunk("fmt ", fmt16s)}), 2, 44100, 16, odd},
        {"odd chunk between", RiffWave({Chunk("fmt ", fmt8m), Chunk("junk", Ramp(7)), Chunk("data", even)}), 1, 11025,
         8, even},
        {"PCM fmt of 18 bytes", RiffWave({Chunk("fmt ", fmtPcm18), Chunk("data", even)}), 1, 48000, 16, even},
        {"bytes after the RIFF chunk",
         [&] {
             Bytes b = RiffWave({Chunk("fmt ", fmt8m), Chunk("data", odd)});
             // Nine bytes are enough to look like another chunk header, yet they lie past the end
             // the RIFF size gives and must not disturb the result.
             Append(b, Ramp(9));
             return b;
         }(),
         1, 11025, 8, odd},
    };
    for (const GoodCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh for each case, so that a field the reader failed to set can't pass on the value of
        // the case before.
        ysnd::YWaveFormat f;
        std::vector<BYTE> data;
        ASSERT_EQ(Read(c.file, f, data), WaveError::None);
        EXPECT_EQ(f.formatTag, 1);
        EXPECT_EQ(f.channels, c.channels);
        EXPECT_EQ(f.samplesPerSec, c.rate);
        EXPECT_EQ(f.bitsPerSample, c.bits);
        EXPECT_TRUE(f.extra.empty());
        // The whole data chunk is expected, not a whole number of frames: "fmt after data" has
        // 4-byte frames and still returns all 5 bytes.
        EXPECT_EQ(data, c.data);
    }
}

// A file that must be refused, with the exact reason expected.
struct BadCase {
    const char* name;
    Bytes file;
    WaveError error;
};

TEST(WaveReader, RefusesBrokenAndForeignFiles)
{
    // A sound format and data chunk shared by the cases, so that a refusal can be traced to the
    // one thing a case breaks.
    const Bytes fmt = FmtBody(1, 1, 8000, 2, 16);
    const Bytes data = Ramp(8);
    // Sixteen bytes with no extra size field: enough for PCM, as the good cases show, but too
    // short for a compressed format.
    Bytes imaNoExtra = FmtBody(0x11, 1, 8000, 256, 4);
    Bytes imaLongExtra = FmtBody(0x11, 1, 8000, 256, 4);
    Put16(imaLongExtra, 4); // says 4 extra bytes, holds 2
    Put16(imaLongExtra, 505);
    Bytes riffTooShort = RiffWave({Chunk("fmt ", fmt), Chunk("data", data)});
    // 28 bytes: "WAVE" and the format chunk of 8 + 16. The data chunk is still in the file but
    // beyond this end, so it must count as absent.
    riffTooShort[4] = 4 + 24; // the RIFF chunk ends after "fmt "
    riffTooShort[5] = riffTooShort[6] = riffTooShort[7] = 0;
    Bytes truncated = RiffWave({Chunk("fmt ", fmt), Chunk("data", data)});
    // Leaves 5 of the 8 data bytes while the chunk still announces 8.
    truncated.resize(truncated.size() - 3);
    // The huge data sizes guard the bounds arithmetic: in 32 bits, rounding 0xFFFFFFFF up to an
    // even size or adding it to an offset would wrap to a small number and could pass for a size
    // that fits.
    const BadCase cases[] = {
        {"empty file", Bytes{}, WaveError::NotRiff},
        {"shorter than a RIFF header", Bytes{'R', 'I', 'F', 'F', 4, 0}, WaveError::NotRiff},
        {"RIFX",
         [&] {
             Bytes b = RiffWave({Chunk("fmt ", fmt), Chunk("data", data)});
             b[3] = 'X';
             return b;
         }(),
         WaveError::NotRiff},
        {"AVI form", RiffWave({Chunk("fmt ", fmt), Chunk("data", data)}, "AVI "), WaveError::NotWave},
        {"no fmt", RiffWave({Chunk("data", data)}), WaveError::NoFormat},
        {"fmt of 14 bytes", RiffWave({Chunk("fmt ", Bytes(fmt.begin(), fmt.begin() + 14)), Chunk("data", data)}),
         WaveError::ShortFormat},
        {"compressed fmt without extra size", RiffWave({Chunk("fmt ", imaNoExtra), Chunk("data", data)}),
         WaveError::ShortFormat},
        {"extra size past the fmt chunk", RiffWave({Chunk("fmt ", imaLongExtra), Chunk("data", data)}),
         WaveError::ShortFormat},
        {"no data", RiffWave({Chunk("fmt ", fmt)}), WaveError::NoData},
        {"data outside the RIFF chunk", riffTooShort, WaveError::NoData},
        {"data cut short", truncated, WaveError::ShortData},
        {"data size far beyond the file", RiffWave({Chunk("fmt ", fmt), Chunk("data", data, 0x7FFFFFF0)}),
         WaveError::ShortData},
        {"data size 0xFFFFFFFF", RiffWave({Chunk("fmt ", fmt), Chunk("data", data, 0xFFFFFFFF)}), WaveError::ShortData},
        {"empty data", RiffWave({Chunk("fmt ", fmt), Chunk("data", Bytes{})}), WaveError::EmptyData},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.name);
        ysnd::YWaveFormat f;
        std::vector<BYTE> out;
        EXPECT_EQ(Read(c.file, f, out), c.error);
        // A refusal hands out no partial data, even where some of it was there, as in the file cut
        // short.
        EXPECT_TRUE(out.empty());
    }
}

TEST(WaveReader, KeepsTheExtraBytesOfCompressedFormats)
{
    Bytes fmt = FmtBody(0x11, 2, 22050, 512, 4);
    // The size of the extra part, then the part itself: 505 is 0x01F9, stored as F9 01. The extra
    // field must hold those two bytes without the size in front.
    Put16(fmt, 2);
    Put16(fmt, 505);
    ysnd::YWaveFormat f;
    std::vector<BYTE> data;
    ASSERT_EQ(Read(RiffWave({Chunk("fmt ", fmt), Chunk("data", Ramp(512))}), f, data), WaveError::None);
    EXPECT_EQ(f.formatTag, 0x11);
    EXPECT_EQ(f.extra, (std::vector<BYTE>{0xF9, 0x01}));
    EXPECT_EQ(data.size(), 512u);
}

TEST(WaveReader, ReadsFromAFileAndReportsAMissingOne)
{
    TempDir dir;
    const Bytes file = Pcm16Wave(1, 8000, Ramp(40));
    WriteFile(dir.path() / "a.wav", file);
    ysnd::YWaveFormat f;
    std::vector<BYTE> data;
    EXPECT_EQ(ysnd::ReadWaveFile(dir.path() / "a.wav", f, data), WaveError::None);
    EXPECT_EQ(data, Ramp(40));
    EXPECT_EQ(ysnd::ReadWaveFile(dir.path() / "missing.wav", f, data), WaveError::Unreadable);
    // Which error a folder gives is left open; the test just demands that it doesn't load.
    EXPECT_NE(ysnd::ReadWaveFile(dir.path(), f, data), WaveError::None) << "a folder";
}

TEST(WaveConversion, TargetIsPcmWithFourTimesTheBits)
{
    // Block align and byte rate are left unset here, as the target's must follow from its own
    // fields: 4 * 4 = 16 bits, 2 * 16 / 8 = 4 bytes a frame, 22050 * 4 = 88200 bytes a second.
    ysnd::YWaveFormat ima;
    ima.formatTag = 0x11;
    ima.channels = 2;
    ima.samplesPerSec = 22050;
    ima.bitsPerSample = 4;
    const ysnd::YWaveFormat t = ysnd::ConversionTarget(ima);
    EXPECT_EQ(t.formatTag, 1);
    EXPECT_EQ(t.channels, 2);
    EXPECT_EQ(t.samplesPerSec, 22050u);
    EXPECT_EQ(t.bitsPerSample, 16);
    EXPECT_EQ(t.blockAlign, 4);
    EXPECT_EQ(t.avgBytesPerSec, 88200u);
}

TEST(WaveConversion, RefusesFormsWithoutADecoder)
{
    struct Case {
        const char* name;
        WORD tag;
        WORD bits;
    };
    // The last two cases pair the IMA and MS ADPCM tags with a wrong number of bits, so checking
    // the tag alone is not enough to refuse them.
    const Case cases[] = {
        {"IEEE float", 3, 32},          {"mu-law", 7, 8}, {"GSM", 0x31, 0}, {"IMA with 3 bits", 0x11, 3},
        {"MS ADPCM with 8 bits", 2, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ysnd::YWaveFormat f;
        f.formatTag = c.tag;
        f.channels = 1;
        f.samplesPerSec = 8000;
        f.blockAlign = 256;
        f.bitsPerSample = c.bits;
        ysnd::YWaveFormat target;
        std::vector<BYTE> pcm;
        // The 256 bytes are exactly one block, so the refusal can't be put down to an incomplete
        // one.
        EXPECT_FALSE(ysnd::ConvertToPcm(f, Ramp(256), target, pcm));
    }
}

} // namespace
