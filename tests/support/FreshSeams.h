// Each test starts from fresh recording fakes of the process-wide seams that its
// libraries ask for, and nothing of them outlives it: the shared test main's listener
// installs every registered seam before a test (before its fixture is built) and
// removes them after it, in the reverse order. A test that installs a seam of its own
// replaces the fresh one for its duration. The fuzz targets' shared start does the same
// for each input, the benchmarks' for the whole run: every executable that links the
// client's libraries starts with what they use installed.
//
// A library's seams are registered by a small object library of tests/support
// (FreshSeams<Library>.cpp) that every test, fuzz target and benchmark linking that
// library links too (rhm_add_test, rhm_add_fuzzer and rhm_add_bench see to it), so an
// executable that reaches none of them installs none.
#pragma once

namespace rhmtest {

using SeamStep = void (*)();

// For a static initialiser: returns true so that it can initialise a constant.
bool AddFreshSeam(SeamStep install, SeamStep remove);

// Every registered seam, in the order of registration; removed in the reverse order.
void InstallFreshSeams();
void RemoveFreshSeams();

} // namespace rhmtest
