// The main of every test executable: GoogleTest's, with the listener that gives each
// test fresh recording seams (FreshSeams.h).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "FreshSeams.h"

namespace {

class FreshSeamsListener final : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override { rhmtest::InstallFreshSeams(); }
    void OnTestEnd(const ::testing::TestInfo&) override { rhmtest::RemoveFreshSeams(); }
};

} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleMock(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshSeamsListener);
    return RUN_ALL_TESTS();
}
