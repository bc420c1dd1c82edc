/*
 * Gathers the sample's numbered texts from one table per area and packs them into a single string
 * file. A lookup scans the tables in list order, the count follows from the highest number in
 * them, and the file is built by looking up each number below that count. Numbers that no table
 * holds get a placeholder text.
 */
#include "SampleStrings.h"

#include "SampleLoadingPictures.h"
#include "SampleMainWindow.h"

#include <algorithm>

#include "AvatarSample.h"
#include "ChatSample.h"
#include "EstateSample.h"
#include "FurnitureSampleStrings.h"
#include "HandPhoneSample.h"
#include "HobbySample.h"
#include "InventorySample.h"
#include "SampleGameTexts.h"
#include "SampleWorldStrings.h"
#include "ShopSample.h"
#include "SocialSample.h"
#include "TradeSample.h"
#include "TravelSampleStrings.h"

namespace sampledata {

std::span<const SampleString> ShellSampleStrings()
{
    // Static, because the returned span only points at the array.
    static const SampleString kStrings[] = {
        {1, "Register a new account"},
        {2, "Log on"},
        {3, "More options"},
        {4, "Close"},
        {11, "The first move into the world failed."},
        {452, "The move failed."},
        {739, "Your password is incorrect."},
        {949, "This account is blocked."},
    };
    return kStrings;
}

std::span<std::span<const SampleString> (*const)()> SampleStringTables()
{
    // One line per table; add yours at the end.
    static std::span<const SampleString> (*const kTables[])() = {
        ShellSampleStrings,     LoadingSampleStrings,    ChatSampleStrings,   TravelSampleStrings,
        WorldSampleStrings,     MainWindowSampleStrings, AvatarSampleStrings, HandPhoneSampleStrings,
        FurnitureSampleStrings, InventorySampleStrings,  TradeSampleStrings,  HobbySampleStrings,
        EstateSampleStrings,    ShopSampleStrings,       SocialSampleStrings, GameTextSampleStrings,
    };
    return kTables;
}

std::string SampleUiString(int number)
{
    // The first match wins, so a number found in two tables takes the earlier table's text.
    for (auto table : SampleStringTables())
        for (const SampleString& s : table())
            if (s.number == number) return s.text;
    return "Text " + std::to_string(number);
}

int SampleStringCount()
{
    // The file has at least 1000 entries; a highest number of 1200 would make it 1201.
    int count = 1000;
    for (auto table : SampleStringTables())
        for (const SampleString& s : table()) count = std::max(count, s.number + 1);
    return count;
}

std::string SampleStringsFile()
{
    const int count = SampleStringCount();
    // Low byte first: 1000 becomes E8 03. Two bytes limit the count to 65535.
    std::string out = {static_cast<char>(count & 0xFF), static_cast<char>((count >> 8) & 0xFF)};
    for (int i = 0; i < count; ++i) {
        out += SampleUiString(i);
        // A text is found by its position, so even placeholders must be written.
        out += '\0';
    }
    return out;
}

} // namespace sampledata
