#pragma once
// The sample installation's language strings ("Interface\strings.lst"). Each part of the
// sample keeps the strings it needs in a table of its own file; SampleStrings.cpp lists
// the tables once. A number without a text reads "Text <number>".
#include <span>
#include <string>

namespace sampledata {

struct SampleString {
    int number;
    const char* text;
};

// The shell's own strings (log-on, first move).
std::span<const SampleString> ShellSampleStrings();

// Every table, in the order they are searched (a number given twice takes the first).
std::span<std::span<const SampleString> (*const)()> SampleStringTables();

// The text of string `number`, and how many strings the file holds (one past the highest
// number given, at least 1000).
std::string SampleUiString(int number);
int SampleStringCount();
// The bytes of "Interface\strings.lst": a signed 16-bit count, then NUL-terminated texts.
std::string SampleStringsFile();

} // namespace sampledata
