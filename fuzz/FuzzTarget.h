// What a fuzz target defines: FuzzOneInput, called for every input by the one start
// that every fuzz target shares (FuzzStart.cpp, linked by rhm_add_fuzzer). The start
// owns libFuzzer's entry: before each input it installs fresh recording fakes of the
// process-wide seams the target's libraries ask for, as the tests' main does before
// each test (tests/support/FreshSeams.h), so no path the fuzzer finds reaches a seam
// that nothing installed. A target that defines libFuzzer's entry itself does not link.
#pragma once

#include <cstddef>
#include <cstdint>

int FuzzOneInput(const uint8_t* data, size_t size);
