// Accounts, items and money in the game state: filled from the configuration once,
// moved only whole, kept whole through a killed process and shared by two servers.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <ostream>
#include <random>

#include "CoreState.h"
#include "InventoryState.h"
#include "StateTestSupport.h"

namespace {

using gameserver::GameState;
using gameserver::ItemRow;
using gameserver::StateError;
using gameserver::Statement;
using statetest::TempFolder;
using statetest::ThreeAccounts;

// Fills a state file with three accounts, moves money and items between them, and checks that
// balances and item counts still come out right. TotalsOf sums a state into a Totals, and
// kStartTotals is what a freshly filled file must give; a move among a, b and c shifts holdings
// but must not change those sums. That is tried across reopened files, refused moves, child
// processes ended by SIGKILL and two writers at once. StartChild gives a child its own GameState
// on the file, so the state that filled the file is closed before the fork.
struct Totals {
    std::int64_t money = 0;
    std::map<std::int64_t, std::int64_t> countByTemplate;
    bool operator==(const Totals&) const = default;
    // GoogleTest finds this through the argument's type and prints a failed comparison with it;
    // otherwise the message would show raw bytes.
    friend void PrintTo(const Totals& t, std::ostream* out)
    {
        *out << "money " << t.money;
        for (const auto& [templateId, count] : t.countByTemplate) *out << ", template " << templateId << ": " << count;
    }
};

Totals TotalsOf(GameState& state)
{
    // Money is summed over a, b and c alone, items over the whole state, so money that landed in
    // another account would show as a loss. Stacks of one template are added up: a stack of 10
    // split into 6 and 4 still counts as 10.
    Totals t;
    for (const char* who : {"a", "b", "c"}) t.money += gameserver::MoneyOf(state, who);
    for (const ItemRow& item : gameserver::AllItems(state)) t.countByTemplate[item.templateId] += item.count;
    return t;
}

// Three accounts with 1000 each make 3000, and a stack of 10 per account makes 30 of each
// template.
const Totals kStartTotals{3000, {{1, 30}, {2, 30}, {3, 30}}};

// Gives the first match in the order of ItemsOf, or 0 when the account holds none of that
// template; the tests use 0 as the sign of absence.
std::int64_t FirstItemOf(GameState& state, const std::string& who, std::int64_t templateId)
{
    for (const ItemRow& item : gameserver::ItemsOf(state, who))
        if (item.templateId == templateId) return item.id;
    return 0;
}

// A seeded item that play took out of the game (sold here) stays out after a restart
// with the same configuration; the money from the sale stays too.
TEST(GameStateHoldings, ASoldSeededItemStaysSoldAfterARestart)
{
    TempFolder folder;
    const auto file = folder / "state.db";
    gameserver::Options config = ThreeAccounts();
    std::string error;
    ASSERT_TRUE(gameserver::ReadConfigLine("price 2 50 30", config, error)) << error;
    {
        // The inner scope closes this state before the file is opened again, so the checks below
        // read what reached the file.
        GameState state(file, config);
        const std::int64_t sold = FirstItemOf(state, "a", 2);
        ASSERT_NE(sold, 0);
        ASSERT_EQ(gameserver::SellItem(state, "a", sold), gameserver::kSold);
    }
    GameState state(file, config);
    EXPECT_EQ(FirstItemOf(state, "a", 2), 0);
    EXPECT_EQ(gameserver::ItemsOf(state, "a").size(), 2u);
    // The start balance of 1000 plus 17: a third of the 50 in the price line is 16.67, which comes
    // out as 17.
    EXPECT_EQ(gameserver::MoneyOf(state, "a"), 1017) << "a third of the whole-life price";
}

TEST(GameStateHoldings, TheConfigurationFillsAFreshStateOnce)
{
    TempFolder folder;
    const auto file = folder / "state.db";
    {
        GameState state(file, ThreeAccounts());
        EXPECT_EQ(TotalsOf(state), kStartTotals);
        ASSERT_EQ(gameserver::ItemsOf(state, "a").size(), 3u);
        const ItemRow first = gameserver::ItemsOf(state, "a")[0];
        EXPECT_EQ(first.kind, "Furniture");
        EXPECT_EQ(first.count, 10);
        // Play moves a whole stack away and spends money ...
        gameserver::MoveItem(state, first.id, "b", 10);
        gameserver::MoveMoney(state, "a", "c", 300);
    }
    // ... and a restart with the same configuration gives neither back.
    gameserver::Options config = ThreeAccounts();
    std::string error;
    // The account d was not in the options that first filled the file, so this shows that new
    // entries are added while known ones are left as play made them.
    ASSERT_TRUE(gameserver::ReadConfigLine("account d pw money=5", config, error));
    ASSERT_TRUE(gameserver::ReadConfigLine("item d SkinCream 40 slot=3", config, error));
    GameState state(file, config);
    // One of a's three stacks went to b whole. Seeding a second time would make this 3 again and
    // put the balance below back to 1000.
    EXPECT_EQ(gameserver::ItemsOf(state, "a").size(), 2u);
    EXPECT_EQ(gameserver::MoneyOf(state, "a"), 700);
    EXPECT_EQ(gameserver::MoneyOf(state, "c"), 1300);
    // What the configuration adds later joins.
    EXPECT_EQ(gameserver::MoneyOf(state, "d"), 5);
    ASSERT_EQ(gameserver::ItemsOf(state, "d").size(), 1u);
    EXPECT_TRUE(gameserver::ItemsOf(state, "d")[0].worn);

    // An item for an account nobody configured is refused with its name.
    gameserver::Options stray;
    // The line itself is accepted, because the reader does not look for the account; the refusal
    // comes when the GameState is built from these options.
    ASSERT_TRUE(gameserver::ReadConfigLine("item nobody Clothing 1", stray, error));
    try {
        GameState refused(folder / "other.db", stray);
        FAIL() << "an item without an account was seeded";
    } catch (const StateError& e) {
        EXPECT_NE(std::string(e.what()).find("nobody"), std::string::npos) << e.what();
    }
}

TEST(GameStateHoldings, AMoveHappensWholeOrNotAtAll)
{
    enum class Kind { Money, Item };
    struct Case {
        const char* what;
        Kind kind;
        const char* from;
        const char* to;
        std::int64_t amount; // money, or how many of a's first stack of template 1
        bool moves;
    };
    // The amounts sit on both sides of each limit: 1000 of 1000 passes and 1001 fails, 10 of a
    // stack of 10 passes and 11 fails.
    const Case cases[] = {
        {"money", Kind::Money, "a", "b", 250, true},
        {"all of the payer's money", Kind::Money, "a", "b", 1000, true},
        {"more money than the payer has", Kind::Money, "a", "b", 1001, false},
        {"money to nobody", Kind::Money, "a", "nobody", 10, false},
        {"money from nobody", Kind::Money, "nobody", "a", 10, false},
        {"no money", Kind::Money, "a", "b", 0, false},
        {"negative money", Kind::Money, "a", "b", -5, false},
        {"a whole stack", Kind::Item, "a", "b", 10, true},
        {"part of a stack", Kind::Item, "a", "b", 4, true},
        {"more than the stack", Kind::Item, "a", "b", 11, false},
        {"none of a stack", Kind::Item, "a", "b", 0, false},
        {"a stack to nobody", Kind::Item, "a", "nobody", 1, false},
    };
    for (const Case& c : cases) {
        // A new file per case, so an earlier case cannot change the 1000 or the stacks of 10 that
        // the checks count from.
        TempFolder folder;
        GameState state(folder / "state.db", ThreeAccounts());
        const std::int64_t item = FirstItemOf(state, "a", 1);
        const auto itemsOfB = gameserver::ItemsOf(state, "b").size();
        bool moved = true;
        try {
            if (c.kind == Kind::Money) gameserver::MoveMoney(state, c.from, c.to, c.amount);
            else gameserver::MoveItem(state, item, c.to, c.amount);
        } catch (const StateError&) {
            moved = false;
        }
        EXPECT_EQ(moved, c.moves) << c.what;
        // Checked for refused moves too: a payer debited before the payee was found missing would
        // show here.
        EXPECT_EQ(TotalsOf(state), kStartTotals) << c.what;
        if (c.kind == Kind::Money) {
            EXPECT_EQ(gameserver::MoneyOf(state, "a"), c.moves ? 1000 - c.amount : 1000) << c.what;
        } else {
            // A whole stack and a part of one both add exactly one row to b, from 3 to 4. What
            // arrives is not merged into the stack of the same template that b already has.
            EXPECT_EQ(gameserver::ItemsOf(state, "b").size(), itemsOfB + (c.moves ? 1 : 0)) << c.what;
        }
    }
    // A worn item stays with its wearer.
    TempFolder folder;
    gameserver::Options config = ThreeAccounts();
    std::string error;
    ASSERT_TRUE(gameserver::ReadConfigLine("item a Clothing 77 slot=2", config, error));
    GameState state(folder / "state.db", config);
    EXPECT_THROW(gameserver::MoveItem(state, FirstItemOf(state, "a", 77), "b", 1), StateError);
    EXPECT_EQ(FirstItemOf(state, "b", 77), 0);
}

// ---- a process killed while it moves things -------------------------------------------

// Runs `body` in a child process on its own connection to the file; the child tells the
// parent through `signal` how far it got. The parent holds no connection meanwhile.
pid_t StartChild(const std::filesystem::path& file, int signal, void (*body)(GameState&, int))
{
    const pid_t pid = ::fork();
    // The parent leaves here. What follows runs in the child and ends in _exit, so the child never
    // returns into the test runner to carry on with the tests.
    if (pid != 0) return pid;
    int code = 0;
    try {
        GameState state(file, {});
        body(state, signal);
    } catch (...) {
        // Exit code 3 means an exception from opening the state or from the body, 4 a failed write
        // in Tell, and 0 a body that ran to its end.
        code = 3;
    }
    ::_exit(code);
}

// False at the end of the pipe as well as on an error. The end is seen only once every write end
// is closed, so the parent must close its own copy first or it would wait for ever on a child that
// died early.
bool ReadSignal(int fd, char& c) { return ::read(fd, &c, 1) == 1; }

void Tell(int fd, char c)
{
    if (::write(fd, &c, 1) != 1) ::_exit(4);
}

// Four whole moves, then the fifth stops between its halves and waits to be killed.
void StopInTheFifthMove(GameState& state, int fd, bool money)
{
    int calls = 0;
    state.SetMidwayHook([&] {
        // The hook runs between the halves of a move, so calls 1 to 4 return and let their moves
        // finish, and call 5 reports and stays.
        if (++calls < 5) return;
        Tell(fd, 'm');
        // The loop is needed because pause returns after a handled signal. SIGKILL cannot be
        // handled, so the child gets no chance to undo the move or close the file.
        for (;;) ::pause();
    });
    // Looked up once: taking part of a stack leaves the rest under the same id, so all five moves
    // can use it.
    const std::int64_t item = FirstItemOf(state, "a", 1);
    // One at a time: moving part of a stack has two halves, moving all of it has one.
    for (int i = 0; i < 5; ++i) {
        if (money) gameserver::MoveMoney(state, "a", "b", 10);
        else gameserver::MoveItem(state, item, "b", 1);
    }
}

TEST(GameStateKilled, AProcessKilledInTheMiddleOfAMoveLeavesTheMovesBeforeIt)
{
    struct Case {
        const char* what;
        void (*body)(GameState&, int);
    };
    const Case cases[] = {
        {"money", [](GameState& s, int fd) { StopInTheFifthMove(s, fd, true); }},
        {"items", [](GameState& s, int fd) { StopInTheFifthMove(s, fd, false); }},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        const auto file = folder / "state.db";
        {
            GameState fill(file, ThreeAccounts());
        }
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        const pid_t child = StartChild(file, pipeFds[1], c.body);
        ::close(pipeFds[1]);
        char got = 0;
        const bool reached = ReadSignal(pipeFds[0], got);
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        ::close(pipeFds[0]);
        // Checked only after the child is killed and reaped, since a failed ASSERT returns at once
        // and would leave the child waiting.
        ASSERT_TRUE(reached && got == 'm') << c.what << ": the child never reached the middle of a move";

        GameState state(file, {});
        EXPECT_EQ(TotalsOf(state), kStartTotals) << c.what;
        if (c.body == cases[0].body) {
            // Four moves of 10 leave 960. A kept debit from the fifth would give 950, and a lost
            // whole move 970.
            EXPECT_EQ(gameserver::MoneyOf(state, "a"), 960) << "the half-done move was kept or a whole one lost";
            EXPECT_EQ(gameserver::MoneyOf(state, "b"), 1040);
        } else {
            EXPECT_EQ(gameserver::ItemsOf(state, "a")[0].count, 6) << "the half-done move was kept or a whole one lost";
            // Each moved piece arrives as a row of its own, so four whole moves add four rows to
            // b's three.
            EXPECT_EQ(gameserver::ItemsOf(state, "b").size(), 3u + 4u);
        }
    }
}

// Moves at random for ever, telling the parent after each one.
void MoveAtRandom(GameState& state, int fd)
{
    // Seeded by process id, so the rounds normally follow different sequences of moves.
    std::mt19937 random(static_cast<unsigned>(::getpid()));
    const char* who[] = {"a", "b", "c"};
    for (;;) {
        const char* from = who[random() % 3];
        const char* to = who[random() % 3];
        try {
            if (random() % 2) {
                gameserver::MoveMoney(state, from, to, 1 + random() % 50);
            } else {
                const auto items = gameserver::ItemsOf(state, from);
                // Goes round again without telling the parent, so an account with no items does
                // not count as a move.
                if (items.empty()) continue;
                const ItemRow& item = items[random() % items.size()];
                // With a stack of 10 the remainder is 0 to 9 and the amount 1 to 10, so a draw
                // never exceeds the stack and can take all of it.
                gameserver::MoveItem(state, item.id, to, 1 + static_cast<std::int64_t>(random() % item.count));
            }
        } catch (const StateError&) {
            // Too little money: a refused move is still a move that kept the totals.
        }
        Tell(fd, '.');
    }
}

TEST(GameStateKilled, TotalsHoldWhereverAMovingProcessIsKilled)
{
    TempFolder folder;
    const auto file = folder / "state.db";
    {
        GameState fill(file, ThreeAccounts());
    }
    // The rounds share one file, so each child starts from what the last one left. The parent
    // waits for 3 moves in round 0 and 80 in round 11 before it kills.
    for (int round = 0; round < 12; ++round) {
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        const pid_t child = StartChild(file, pipeFds[1], MoveAtRandom);
        ::close(pipeFds[1]);
        // Killed after a different number of moves each round, wherever it then is.
        char got = 0;
        int moves = 0;
        while (moves < 3 + round * 7 && ReadSignal(pipeFds[0], got)) ++moves;
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ::close(pipeFds[0]);
        // A child that left through _exit with 3 or 4 was not killed by a signal and fails here,
        // so a broken mover cannot pass as a survived kill.
        ASSERT_TRUE(WIFSIGNALED(status)) << "the mover ended by itself in round " << round;
        GameState state(file, {});
        ASSERT_EQ(TotalsOf(state), kStartTotals) << "round " << round << " after " << moves << " moves";
    }
}

// ---- two servers on one file ----------------------------------------------------------

void PayBTwoHundredTimes(GameState& state, int)
{
    for (int i = 0; i < 200; ++i) gameserver::MoveMoney(state, "a", "b", 1);
}
void PayCTwoHundredTimes(GameState& state, int)
{
    for (int i = 0; i < 200; ++i) gameserver::MoveMoney(state, "b", "c", 1);
}

TEST(GameStateShared, TwoProcessesMovingAtOnceLoseNothing)
{
    TempFolder folder;
    const auto file = folder / "state.db";
    {
        GameState fill(file, ThreeAccounts());
    }
    // These bodies ignore the signal argument, so no pipe is made and -1 fills its place.
    const pid_t first = StartChild(file, -1, PayBTwoHundredTimes);
    const pid_t second = StartChild(file, -1, PayCTwoHundredTimes);
    for (pid_t child : {first, second}) {
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a mover gave up waiting for the other";
    }
    GameState state(file, {});
    // 200 payments of 1 take a from 1000 to 800 and c to 1200. Both children write b's balance,
    // which gains 200 and loses 200; an overwritten update would show there.
    EXPECT_EQ(gameserver::MoneyOf(state, "a"), 800);
    EXPECT_EQ(gameserver::MoneyOf(state, "b"), 1000);
    EXPECT_EQ(gameserver::MoneyOf(state, "c"), 1200);
}

TEST(GameStateShared, TwoServersShareOneStateFile)
{
    TempFolder folder;
    gameserver::Options one = ThreeAccounts();
    std::string error;
    ASSERT_TRUE(gameserver::ReadConfigLine("place 0000000001", one, error));
    one.port = 0;
    one.state = folder / "state.db";
    gameserver::Options two = one;
    two.listenAddress = "127.0.0.2";
    // The copy keeps the accounts and the state path but drops the first server's place, so each
    // server brings one place of its own.
    two.places.clear();
    ASSERT_TRUE(gameserver::ReadConfigLine("place 0000000002", two, error));

    gameserver::GameServer first(one), second(two);
    ASSERT_TRUE(first.Start()) << first.StartError();
    ASSERT_TRUE(second.Start()) << second.StartError();
    // Each brought its own places; the accounts and their holdings are there once.
    const auto places = second.State().Read([&] {
        std::vector<std::string> codes;
        Statement s = second.State().Prepare("SELECT code FROM places ORDER BY code");
        while (s.Step()) codes.push_back(s.Text(0));
        return codes;
    });
    EXPECT_EQ(places, (std::vector<std::string>{"0000000001", "0000000002"}));
    EXPECT_EQ(TotalsOf(second.State()), kStartTotals);
    // What one moves the other sees.
    gameserver::MoveMoney(first.State(), "a", "b", 100);
    // Takes c's whole stack of 10 through the second server; the first must then see a with four
    // rows instead of three.
    gameserver::MoveItem(second.State(), FirstItemOf(second.State(), "c", 2), "a", 10);
    EXPECT_EQ(gameserver::MoneyOf(second.State(), "b"), 1100);
    EXPECT_EQ(gameserver::ItemsOf(first.State(), "a").size(), 4u);
}

TEST(GameStateShared, AServerThatCannotOpenItsStateDoesNotStart)
{
    TempFolder folder;
    gameserver::Options o;
    o.port = 0;
    // The parent folder does not exist, so the file cannot be created. Start has to report this by
    // returning false, with the file named in its error.
    o.state = folder / "missing-folder" / "state.db";
    gameserver::GameServer server(o);
    EXPECT_FALSE(server.Start());
    EXPECT_NE(server.StartError().find("state.db"), std::string::npos) << server.StartError();
}

} // namespace
