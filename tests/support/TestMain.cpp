// The main of every test executable: GoogleTest's, with the listener that gives each
// test fresh recording seams (FreshSeams.h).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "FreshSeams.h"

namespace {

struct Seam {
    rhmtest::SeamStep install;
    rhmtest::SeamStep remove;
};

std::vector<Seam>& Seams()
{
    static std::vector<Seam> seams;
    return seams;
}

class FreshSeamsListener final : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override
    {
        for (const Seam& s : Seams()) s.install();
    }
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        for (auto it = Seams().rbegin(); it != Seams().rend(); ++it) it->remove();
    }
};

} // namespace

bool rhmtest::AddFreshSeam(SeamStep install, SeamStep remove)
{
    Seams().push_back({install, remove});
    return true;
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleMock(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshSeamsListener);
    return RUN_ALL_TESTS();
}
