// Date routines of the launcher: SYSTEMTIME records in UTC, the update rule that
// compares an installed file's time with the listed one, and the periphery's
// calendar helpers.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "launcher/UpdateList.h"

// Seconds since 1970 (UTC) of a record; false for fields out of range.
bool SystemTimeToUnix(const SYSTEMTIME& t, int64_t* seconds);
SYSTEMTIME UnixToSystemTime(int64_t seconds, int milliseconds);
// A file time (100 ns units since 1601) as a SYSTEMTIME, with no time-zone change.
bool FileTimeToUtcSystemTime(uint64_t fileTime, SYSTEMTIME* out);
// The installed file's last-write time; nothing when it cannot be read.
std::optional<SYSTEMTIME> FileLastWriteTime(const std::filesystem::path& file);

// Installed minus listed in whole seconds (year to second), half a second added
// and the fraction dropped, as the update rule counts it.
int64_t RoundedSecondsBetween(const SYSTEMTIME& installed, const SYSTEMTIME& listed);
// Whether a listed file with that time needs fetching over one installed with
// the other: different bytes of the records and more than 5 rounded seconds apart.
bool TimesDiffer(const SYSTEMTIME& installed, const SYSTEMTIME& listed);

bool IsLeapYear(int year);
// A record of year, month, day of week, day and hour moved back by the bias (in
// minutes, cut to whole hours). 1 without a change when the result would fall
// before January of year 1, else 0.
int ShiftTimeByBias(int biasMinutes, SYSTEMTIME* t);
// The eight fields as one line on standard output.
void DumpSystemTime(const SYSTEMTIME& t);
// The file name with its extension, without drive and folders.
std::string GetFileNameOfPath(const std::string& path);
// The same path with the extension (given with or without its dot) in place of its own.
std::string ReplaceExtension(const std::string& path, const std::string& extension);
