// Many files replaced at the price of two syncs: every new file on disk before any
// name points at it, the renames in the order the files were added, a failing one
// leaving its old file, and new files never committed removed.
#include "platform/ReplaceBatch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TempInstall.h"

namespace {

using platform::ReplaceBatch;
using Step = ReplaceBatch::Step;

class ReplaceBatchTest : public ::testing::Test {
protected:
    // n files under two folders, each old, with a new copy written beside it.
    std::vector<std::string> Prepare(ReplaceBatch& batch, int n)
    {
        std::vector<std::string> names;
        for (int i = 0; i < n; ++i) {
            const std::string name = (i % 2 ? "A/" : "B/") + std::to_string(i) + ".txt";
            install.Write(name, "old " + std::to_string(i));
            install.Write(name + ".new", "new " + std::to_string(i));
            batch.Add(install.Root() / (name + ".new"), install.Root() / name, 5);
            names.push_back(name);
        }
        return names;
    }
    int NewOnes(const std::vector<std::string>& names) const
    {
        int n = 0;
        for (std::size_t i = 0; i < names.size(); ++i) n += install.Read(names[i]) == "new " + std::to_string(i);
        return n;
    }

    TempInstall install;
};

TEST_F(ReplaceBatchTest, EveryFileIsSyncedBeforeAnyRenameAndRenamedInTurn)
{
    for (const int files : {1, 6}) {
        SCOPED_TRACE(files);
        ReplaceBatch batch;
        const auto names = Prepare(batch, files);
        EXPECT_EQ(batch.Pending(), static_cast<std::size_t>(files));
        EXPECT_EQ(batch.PendingBytes(), 5u * files);
        std::vector<std::pair<Step, std::size_t>> steps;
        batch.SetStepObserver([&](Step step, std::size_t renamed) {
            steps.emplace_back(step, renamed);
            // Where the commit stands is what the names show.
            EXPECT_EQ(NewOnes(names), static_cast<int>(renamed));
            if (step == Step::renamed) {
                EXPECT_EQ(install.Read(names[renamed - 1]), "new " + std::to_string(renamed - 1));
            }
        });
        EXPECT_TRUE(batch.Commit().empty());
        ASSERT_EQ(steps.size(), static_cast<std::size_t>(files) + 2);
        EXPECT_EQ(steps.front(), std::make_pair(Step::synced, std::size_t{0}));
        EXPECT_EQ(steps.back(), std::make_pair(Step::done, static_cast<std::size_t>(files)));
        EXPECT_EQ(NewOnes(names), files);
        for (const auto& name : names) EXPECT_FALSE(std::filesystem::exists(install.Root() / (name + ".new")));
        EXPECT_EQ(batch.Pending(), 0u);
        EXPECT_EQ(batch.PendingBytes(), 0u);
        EXPECT_TRUE(batch.Commit().empty()); // nothing left: nothing happens
    }
}

TEST_F(ReplaceBatchTest, AFileThatCannotBePlacedKeepsItsOldOneAndTheOthersGoIn)
{
    ReplaceBatch batch;
    const auto names = Prepare(batch, 3);
    // A folder full of files where one more new file should go.
    install.Write("B/blocked/inside.txt", "x");
    install.Write("B/extra.new", "new extra");
    batch.Add(install.Root() / "B/extra.new", install.Root() / "B/blocked", 9);
    const auto failures = batch.Commit();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].target, install.Root() / "B/blocked");
    EXPECT_NE(failures[0].error, 0);
    EXPECT_FALSE(std::filesystem::exists(install.Root() / "B/extra.new"));
    EXPECT_EQ(install.Read("B/blocked/inside.txt"), "x");
    EXPECT_EQ(NewOnes(names), 3);

    // The one-file form reports its errno the same way.
    install.Write("C.new", "new C");
    EXPECT_NE(ReplaceBatch::ReplaceNow(install.Root() / "C.new", install.Root() / "B/blocked"), 0);
    EXPECT_FALSE(std::filesystem::exists(install.Root() / "C.new"));
    install.Write("C.new", "new C");
    EXPECT_EQ(ReplaceBatch::ReplaceNow(install.Root() / "C.new", install.Root() / "C"), 0);
    EXPECT_EQ(install.Read("C"), "new C");
}

TEST_F(ReplaceBatchTest, NewFilesNeverCommittedAreRemoved)
{
    std::vector<std::string> names;
    {
        ReplaceBatch batch;
        names = Prepare(batch, 4);
    }
    EXPECT_EQ(NewOnes(names), 0);
    for (const auto& name : names) EXPECT_FALSE(std::filesystem::exists(install.Root() / (name + ".new")));
}

} // namespace
