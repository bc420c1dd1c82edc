// A seam asked for before anything was installed stops the process and names it.
#include <gtest/gtest.h>

#include "platform/Seam.h"

namespace {

struct Host {
    int calls = 0;
};

TEST(Seam, AnInstalledSeamIsHandedOutAndAMissingOneStopsTheProcessNamingIt)
{
    Host host;
    EXPECT_EQ(&platform::InstalledSeam(&host, "the host"), &host);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Host* none = nullptr;
    EXPECT_DEATH(platform::InstalledSeam(none, "the test's host (SetHost)").calls++,
                 ": the test's host \\(SetHost\\) was used before it was installed");
}

} // namespace
