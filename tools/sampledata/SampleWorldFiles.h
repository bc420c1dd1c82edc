// The world list and the files a world is read from: world 0's object file, its two
// scenery files and its lighting keys, and room 10001's object file. The entries name
// templates of the sample item files.
#pragma once

#include <filesystem>
#include <string>

namespace sampledata {

bool WriteWorldFilesSample(const std::filesystem::path& folder, std::string* error);

// What the sample files hold, for tests.
struct SampleWorldListEntry {
    const char* name;
    int id, width, height;
};
inline constexpr SampleWorldListEntry kSampleWorldList[] = {
    {"Riverside", 0, 256, 256}, {"Hillside", 1, 256, 256}, {"Cottage", 10001, 16, 16}, {"Studio", 10002, 16, 16}};
// World 0's lighting key k, word w (0..11); the spare float is k / 12.
int SampleLightWord(int k, int w);

} // namespace sampledata
