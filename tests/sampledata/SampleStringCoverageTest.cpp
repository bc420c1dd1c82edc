// Every language string the client's code asks for is in the sample's tables, so no
// "Text <number>" stand-in reaches the screen. The numbers are collected from the code
// itself: the arguments of its string calls, as numbers or as named constants (and the
// constant arrays they index).
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "ClientStringScan.h"
#include "SampleStrings.h"

namespace {

using clientscan::AskedNumbers;

bool Given(int number)
{
    for (auto table : sampledata::SampleStringTables())
        for (const sampledata::SampleString& s : table())
            if (s.number == number) return true;
    return false;
}

TEST(SampleStringCoverage, EveryNumberTheCodeAsksForIsGiven)
{
    const std::map<int, std::string> asked = AskedNumbers();
    // The collector itself works: a few numbers known to be asked by their callers.
    for (int known : {35, 87, 669, 675, 1069, 1071})
        EXPECT_TRUE(asked.count(known)) << "the collector missed string " << known;
    for (const auto& [number, path] : asked)
        EXPECT_TRUE(Given(number)) << "string " << number << " asked in " << path << " is missing";
}

// Runs the code indexes by arithmetic: every member of each run is given.
TEST(SampleStringCoverage, IndexedRunsAreGiven)
{
    struct Run {
        const char* what;
        int first, count, stride;
    };
    const Run runs[] = {
        {"level-up tip text per level 1..98", 1072, 98, 1}, {"level-up tip detail, first body", 1171, 98, 1},
        {"level-up tip detail, second body", 1270, 98, 1},  {"card headings and readings, three per card", 808, 66, 1},
        {"card readings, two per card", 764, 44, 1},        {"card readings, one per card", 874, 22, 1},
        {"card table captions and positions", 920, 16, 1},  {"fishing results by their bit", 1397, 14, 1},
    };
    for (const Run& r : runs)
        for (int i = 0; i < r.count; ++i) {
            const int n = r.first + i * r.stride;
            EXPECT_TRUE(Given(n)) << r.what << ": string " << n;
            EXPECT_NE(sampledata::SampleUiString(n).rfind("Text ", 0), 0u) << n;
        }
}

} // namespace
