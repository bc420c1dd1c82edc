// Each test starts from fresh recording fakes of the process-wide seams that its
// libraries ask for, and nothing of them outlives it: the shared test main's listener
// installs every registered seam before a test (before its fixture is built) and
// removes them after it, in the reverse order. A test that installs a seam of its own
// replaces the fresh one for its duration.
//
// A library's seams are registered by a small object library of tests/support
// (FreshSeams<Library>.cpp) that every test linking that library links too
// (rhm_add_test sees to it), so a test that reaches none of them installs none.
#pragma once

namespace rhmtest {

using SeamStep = void (*)();

// For a static initialiser: returns true so that it can initialise a constant.
bool AddFreshSeam(SeamStep install, SeamStep remove);

} // namespace rhmtest
