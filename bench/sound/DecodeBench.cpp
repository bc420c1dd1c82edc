// The first play of a one-second compressed sound: file read, ADPCM decode and
// buffer creation, all on the calling thread. Next to it, the reference library's
// decode of the same file, and the first play of the same second stored as PCM.
#include <benchmark/benchmark.h>
#include <sndfile.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "sound/FakeAudio.h"
#include "sound/YSoundDevice.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Writes the low byte first, as RIFF requires: 22050 (0x5622) becomes 0x22, 0x56. Bits above the
// lowest 16 are dropped.
void Put16(Bytes& b, unsigned v)
{
    b.push_back(static_cast<unsigned char>(v & 0xFF));
    b.push_back(static_cast<unsigned char>((v >> 8) & 0xFF));
}
void Put32(Bytes& b, unsigned v)
{
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}
// Takes exactly four characters and writes no terminator.
void PutId(Bytes& b, const char* id)
{
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<unsigned char>(id[i]));
}

constexpr unsigned kRate = 22050;

// One second of mono sound: tag 0x11 (IMA), 2 (MS) or 1 (PCM).
Bytes OneSecond(unsigned tag)
{
    // The fixed seed gives the same files in every run.
    std::mt19937 rng(7);
    Bytes fmt, data;
    const unsigned align = tag == 1 ? 2 : 512;
    // An IMA block has a 4-byte header holding one sample, then two samples per byte: 508 * 2 + 1
    // = 1017. An MS block has a 7-byte header holding two: 505 * 2 + 2 = 1012. A PCM block is one
    // 16-bit sample.
    const unsigned perBlock = tag == 0x11 ? (align - 4) * 2 + 1 : tag == 2 ? (align - 7) * 2 + 2 : 1;
    Put16(fmt, tag);
    Put16(fmt, 1);
    Put32(fmt, kRate);
    // Average bytes per second, multiplied before dividing to keep precision: 44100 for PCM, 11100
    // for IMA and 11155 for MS.
    Put32(fmt, kRate * align / perBlock);
    Put16(fmt, align);
    Put16(fmt, tag == 1 ? 16 : 4);
    if (tag == 0x11) {
        Put16(fmt, 2);
        Put16(fmt, perBlock);
    } else if (tag == 2) {
        static const int coef[7][2] = {{256, 0}, {512, -256}, {0, 0}, {192, 64}, {240, 0}, {460, -208}, {392, -232}};
        // Size of the extension that follows: 2 bytes for the samples per block, 2 for the number
        // of pairs and 7 * 4 for the pairs, 32 in all.
        Put16(fmt, 32);
        Put16(fmt, perBlock);
        Put16(fmt, 7);
        for (const auto& c : coef) {
            // The mask keeps the two's complement form of negative coefficients: -256 is stored as
            // 0xFF00.
            Put16(fmt, static_cast<unsigned>(c[0]) & 0xFFFF);
            Put16(fmt, static_cast<unsigned>(c[1]) & 0xFFFF);
        }
    }
    // Rounded up to whole blocks, so the compressed files run slightly over a second: 22 blocks
    // give 22374 samples for IMA and 22264 for MS.
    const unsigned blocks = (kRate + perBlock - 1) / perBlock;
    for (unsigned b = 0; b < blocks; ++b) {
        const size_t start = data.size();
        if (tag == 0x11) {
            Put16(data, 0);
            // The step index must stay within the 89 entries of the IMA step table; this gives 0
            // to 39.
            data.push_back(static_cast<unsigned char>(rng() % 40));
            data.push_back(0);
        } else if (tag == 2) {
            // Picks one of the seven coefficient pairs written to the format chunk, so it must
            // stay below 7. The step size and the two starting samples follow.
            data.push_back(static_cast<unsigned char>(rng() % 7));
            Put16(data, 64);
            Put16(data, 0);
            Put16(data, 0);
        }
        while (data.size() - start < align) data.push_back(static_cast<unsigned char>(rng()));
    }
    Bytes file;
    PutId(file, "RIFF");
    // Counts all that follows this field: "WAVE", two 8-byte chunk headers and both bodies. Both
    // bodies have even lengths for each tag, so no padding bytes are needed.
    Put32(file, static_cast<unsigned>(4 + 8 + fmt.size() + 8 + data.size()));
    PutId(file, "WAVE");
    PutId(file, "fmt ");
    Put32(file, static_cast<unsigned>(fmt.size()));
    file.insert(file.end(), fmt.begin(), fmt.end());
    PutId(file, "data");
    Put32(file, static_cast<unsigned>(data.size()));
    file.insert(file.end(), data.begin(), data.end());
    return file;
}

struct Files {
    Files()
    {
        std::string tmpl = (std::filesystem::temp_directory_path() / "ysndbench-XXXXXX").string();
        // mkdtemp writes the final name over the X characters, so it needs the string's own
        // writable buffer.
        dir = mkdtemp(tmpl.data());
        for (auto [tag, name] : {std::pair{0x11u, "ima.wav"}, std::pair{2u, "ms.wav"}, std::pair{1u, "pcm.wav"}}) {
            const Bytes b = OneSecond(tag);
            std::ofstream(dir / name, std::ios::binary)
                .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
        }
    }
    ~Files()
    {
        // With an error code, a failed removal is ignored instead of throwing out of the
        // destructor.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::string Path(const char* name) const { return (dir / name).string(); }
    std::filesystem::path dir;
};

// The folder is created on first use and removed when the program exits, so all benchmarks share
// one set of files.
const Files& TheFiles()
{
    static Files files;
    return files;
}

void FirstPlay(benchmark::State& state, const char* name)
{
    // Installed before the device is requested and cleared only after its release, so the fake
    // backend covers the device's whole use here.
    _YSOUNDDEVICE::SetBackendFactory([](ysnd::IMidiNoticeSink&) {
        YSoundBackends b;
        b.audio = std::make_unique<ysnd::FakeAudioBackend>();
        return b;
    });
    _YSOUNDDEVICE* device = _YSOUNDDEVICE::Instance(nullptr, nullptr);
    // The device takes sound names of up to 52 bytes relative to the installation, its
    // working folder: the benchmark's folder stands in for it, whatever the length of
    // the temporary folder's path.
    const std::filesystem::path before = std::filesystem::current_path();
    // The working folder belongs to the whole process, so it is put back after the loop.
    std::filesystem::current_path(TheFiles().dir);
    for (auto _ : state) {
        device->AssignSound(name, 0, 1.0f, 2); // forgets the loaded sound
        const DWORD id = device->PlaySoundA(0, 1.0f, false);
        if (id != 0) state.SkipWithError("the sound did not play");
        benchmark::DoNotOptimize(id);
    }
    std::filesystem::current_path(before);
    // Items are samples, counted as the nominal second for every format, so the rates of all the
    // benchmarks here compare directly.
    state.SetItemsProcessed(state.iterations() * kRate);
    _YSOUNDDEVICE::Release();
    _YSOUNDDEVICE::SetBackendFactory({});
}

void BM_FirstPlay_ImaAdpcm(benchmark::State& s) { FirstPlay(s, "ima.wav"); }
void BM_FirstPlay_MsAdpcm(benchmark::State& s) { FirstPlay(s, "ms.wav"); }
void BM_FirstPlay_Pcm(benchmark::State& s) { FirstPlay(s, "pcm.wav"); }

void ReferenceDecode(benchmark::State& state, const char* name)
{
    const std::string path = TheFiles().Path(name);
    // The extra 2048 leave room for the samples that rounding up to whole blocks adds, at most
    // 22374 in total.
    std::vector<short> out(kRate + 2048);
    for (auto _ : state) {
        // libsndfile expects a zeroed format field when it opens a file for reading.
        SF_INFO info{};
        // Opened anew in each iteration, so the file access is measured along with the decoding,
        // as in a first play.
        SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
        if (!f) {
            state.SkipWithError("reference cannot open the file");
            break;
        }
        benchmark::DoNotOptimize(sf_read_short(f, out.data(), static_cast<sf_count_t>(out.size())));
        sf_close(f);
    }
    state.SetItemsProcessed(state.iterations() * kRate);
}

void BM_Reference_ImaAdpcm(benchmark::State& s) { ReferenceDecode(s, "ima.wav"); }
void BM_Reference_MsAdpcm(benchmark::State& s) { ReferenceDecode(s, "ms.wav"); }

// Registered in pairs, so each first play is reported next to its reference.
BENCHMARK(BM_FirstPlay_ImaAdpcm)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Reference_ImaAdpcm)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FirstPlay_MsAdpcm)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Reference_MsAdpcm)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FirstPlay_Pcm)->Unit(benchmark::kMicrosecond);

} // namespace
