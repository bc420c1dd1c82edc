// The main window's share of the sample installation: its skin pictures (bar, message
// box, options and camera box, notices, chat and status icons), the animated cursors,
// the swear-word list and its language strings.
#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "SampleFiles.h"
#include "SampleStrings.h"
#include "SampleTextures.h"

namespace sampledata {

struct MainWindowPicture {
    std::string name; // under "Interface\", without ".gif"
    int width;
    int height;
};
// Every picture the main window and its dialogs load, at the size they are laid out at.
std::vector<MainWindowPicture> MainWindowPictures();
// The picture's pixels: a colour of its name inside a darker outline; pressed faces
// ("_on", "_pr", a trailing "_") darker, disabled ones ("_d", "_off", "_dis") grey.
RgbImage MainWindowPictureImage(const MainWindowPicture& picture);

// "Interface\swear.lst": a 16-bit count and NUL-ended words (an ASCII and a CP949 one).
Bytes SwearListBytes();
// An animated cursor file of one 32 x 32 frame (RIFF "ACON").
Bytes AnimatedCursorBytes(std::uint32_t colour);

std::span<const SampleString> MainWindowSampleStrings();

bool WriteMainWindowSample(const std::filesystem::path& folder, std::string* error);

} // namespace sampledata
