// The stand-in server's configuration lines: what each of its own verbs sets, and the
// error a bad line gives for each kind of argument.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "gameserver/GameServer.h"

namespace {

using gameserver::Options;

// Each line is read into fresh Options, so its check sees the defaults plus what that one line
// set. Much of the table also fixes the syntax of the lines: positional words first, then
// name=value options, with commas inside a value that holds several numbers.
TEST(ConfigLine, EachVerbSetsItsOptions)
{
    struct Case {
        const char* line;
        // A std::function, so that lambdas with different bodies fit in one array.
        std::function<void(const Options&)> check;
    };
    // The first two cases show that an empty line and a line holding just a remark are read with
    // success and add no item. Numbers may be written in hex: 0x1F90 is 4096 + 3840 + 144 = 8080,
    // and the remark after it is cut off before the port is read.
    const Case cases[] = {
        {"", [](const Options& o) { EXPECT_TRUE(o.items.empty()); }},
        {"   # only a remark", [](const Options& o) { EXPECT_TRUE(o.items.empty()); }},
        {"listen 0.0.0.0", [](const Options& o) { EXPECT_EQ(o.listenAddress, "0.0.0.0"); }},
        {"port 0x1F90 # hex", [](const Options& o) { EXPECT_EQ(o.port, 8080u); }},
        {"registry /r", [](const Options& o) { EXPECT_EQ(o.registry, "/r"); }},
        {"state /s.db", [](const Options& o) { EXPECT_EQ(o.state, "/s.db"); }},
        {"item ann dress 7 count=2 exist=3 slot=11",
         [](const Options& o) {
             // ASSERT rather than EXPECT, because the next lines index items[0]. A failed ASSERT
             // returns from this lambda alone, so the loop still goes on to the next case.
             ASSERT_EQ(o.items.size(), 1u);
             EXPECT_EQ(o.items[0].account, "ann");
             EXPECT_EQ(o.items[0].kind, "dress");
             EXPECT_EQ(o.items[0].templateId, 7u);
             EXPECT_EQ(o.items[0].count, 2);
             EXPECT_EQ(o.items[0].existIn, 3u);
             // 11 is accepted and 12 is refused in BadLinesNameWhatIsWrong, so the two tests
             // together hold the upper limit of the slot.
             EXPECT_EQ(o.items[0].slot, 11);
         }},
        {"appearance ann name=Ann nick=A sex=1 skin=2 status=3 at=1,2,3 az=90 flowers=1,2 skills=4",
         [](const Options& o) {
             ASSERT_EQ(o.appearances.size(), 1u);
             const auto& a = o.appearances[0];
             EXPECT_EQ(a.name, "Ann");
             EXPECT_EQ(a.nickName, "A");
             EXPECT_EQ(a.sex, 1);
             EXPECT_EQ(a.skin, 2);
             EXPECT_EQ(a.status, 3u);
             // at= takes three numbers in the order x, y, z, so z is the third of 1,2,3. Two
             // numbers are refused below.
             EXPECT_FLOAT_EQ(a.z, 3.0f);
             EXPECT_FLOAT_EQ(a.az, 90.0f);
             EXPECT_EQ(a.flowers.size(), 2u);
             // A single number without a comma is a list of one.
             EXPECT_EQ(a.skills.size(), 1u);
         }},
        {"environment room1 world=4 kind=5 value=6 colour=7 switch=8 music=9 weather=1 floor=0,0,2,2 owner=ann "
         "title=Home",
         [](const Options& o) {
             // The environment verb fills placeSettings, one record for the place it names.
             ASSERT_EQ(o.placeSettings.size(), 1u);
             const auto& e = o.placeSettings[0];
             EXPECT_EQ(e.place, "room1");
             EXPECT_EQ(e.world, 4u);
             EXPECT_EQ(e.music, 9u);
             // The four numbers are kept as one list. The other test refuses 2,0,1,2, where the
             // first number is greater than the third.
             EXPECT_EQ(e.floor.size(), 4u);
             EXPECT_EQ(e.owner, "ann");
             EXPECT_EQ(e.title, "Home");
         }},
        {"staff room1 bob grade=3",
         [](const Options& o) {
             ASSERT_EQ(o.staff.size(), 1u);
             EXPECT_EQ(o.staff[0].name, "bob");
             EXPECT_EQ(o.staff[0].grade, 3);
         }},
        {"merchant room1 5 at=1,2,3 az=4 text=hi",
         [](const Options& o) {
             ASSERT_EQ(o.merchants.size(), 1u);
             EXPECT_EQ(o.merchants[0].type, 5u);
             EXPECT_EQ(o.merchants[0].text, "hi");
         }},
        {"furniture room1 12 at=1,2,3 az=4 durability=5 type2=6 exist=7 flowers=6,99 appearance=1,65535 owner=ann "
         "link=room2",
         [](const Options& o) {
             ASSERT_EQ(o.furniture.size(), 1u);
             const auto& f = o.furniture[0];
             EXPECT_EQ(f.type, 12u);
             // On a furniture line flowers= is a pair, type then count, unlike the list that an
             // appearance line takes under the same name.
             EXPECT_EQ(f.flowerType, 6);
             EXPECT_EQ(f.flowerCount, 99);
             // 65535 is the largest value 16 bits hold; 65536 is refused below.
             EXPECT_EQ(f.appearance.size(), 2u);
             EXPECT_EQ(f.owner, "ann");
             EXPECT_EQ(f.link, "room2");
         }},
        {"resident ann room1",
         [](const Options& o) {
             ASSERT_EQ(o.residents.size(), 1u);
             EXPECT_EQ(o.residents[0].place, "room1");
         }},
        {"fishing pond size=1 result=2 length=3.5", [](const Options& o) { EXPECT_EQ(o.fishing.size(), 1u); }},
        {"max-connections 10 per-address=2",
         [](const Options& o) {
             // The total is a positional word and the limit for one address is a named option, yet
             // both come from the one line.
             EXPECT_EQ(o.maxConnections, 10u);
             EXPECT_EQ(o.maxConnectionsPerAddress, 2u);
         }},
        {"logon-timeout 1000", [](const Options& o) { EXPECT_EQ(o.logonTimeoutMs, 1000u); }},
        // The longest delay never falls below the first.
        {"wrong-password-delay 900 max=100",
         [](const Options& o) {
             // max=100 is no error here: it lies below the first delay of 900, so both fields end
             // up at 900.
             EXPECT_EQ(o.wrongPasswordDelayMs, 900u);
             EXPECT_EQ(o.wrongPasswordMaxDelayMs, 900u);
         }},
        {"server-id 0x88", [](const Options& o) { EXPECT_EQ(o.serverId, 0x88u); }},
        {"account ann pw level=2 mode=1 result=3 busy=1 expelled=1 money=50 outdoors=1",
         [](const Options& o) {
             ASSERT_EQ(o.accounts.size(), 1u);
             const auto& a = o.accounts[0];
             EXPECT_EQ(a.level, 2);
             EXPECT_EQ(a.money, 50u);
             EXPECT_TRUE(a.placeOutdoors);
         }},
        {"party crew ann bob",
         [](const Options& o) {
             ASSERT_EQ(o.parties.size(), 1u);
             // The first word after the verb names the party and does not count as a member, which
             // leaves ann and bob.
             EXPECT_EQ(o.parties[0].members.size(), 2u);
         }},
        {"place room1 state=2 warp=255",
         [](const Options& o) {
             ASSERT_EQ(o.places.size(), 1u);
             // 255 is the highest warp value accepted; 256 is refused below.
             EXPECT_EQ(o.places[0].warpResult, 255u);
         }},
        {"on 9 times=2 delay=10 reply=0a0b nested=3:01 after=4:- relay=whisper:hi_there",
         [](const Options& o) {
             ASSERT_EQ(o.rules.size(), 1u);
             const auto& r = o.rules[0];
             EXPECT_EQ(r.id, 9u);
             EXPECT_EQ(r.times, 2);
             // The reply is written as two hex digits to a byte, so 0a0b gives two. An odd number
             // of digits, such as 0a0, is refused below.
             EXPECT_EQ(r.results.size(), 2u);
             EXPECT_EQ(r.nested.size(), 1u);
             EXPECT_EQ(r.after.size(), 1u);
             ASSERT_EQ(r.relays.size(), 1u);
             // An underscore in the text becomes a space. Spaces separate the words of a line, so
             // a text with a bare space would fall apart into two words.
             EXPECT_EQ(r.relays[0].text, "hi there");
         }},
        {"on 9 close", [](const Options& o) { EXPECT_EQ(o.rules[0].answer, gameserver::Answer::Close); }},
    };
    for (const Case& c : cases) {
        Options o;
        std::string error;
        // EXPECT lets the check run even when the line was refused, and the message shows the line
        // with the reader's own reason.
        EXPECT_TRUE(gameserver::ReadConfigLine(c.line, o, error)) << c.line << ": " << error;
        c.check(o);
    }
}

// A refused line must return false and also leave an error made of the reason, a colon and the
// whole line, so that whoever wrote the configuration can find it.
TEST(ConfigLine, BadLinesNameWhatIsWrong)
{
    struct Case {
        const char* line;
        const char* error; // the reason before ": <line>"
    };
    // Several cases stand one step past a limit: slot 12, appearance 65536, warp 256, a colour one
    // above what 32 bits hold, and a log-on time-out one millisecond longer than a day. Others fix
    // which reason is given: a wrong number of words counts as an unknown statement, just like an
    // unknown verb. An account line tells a bad value (level=x) from an unknown name (colour=1),
    // while a staff line calls an unknown name a bad option.
    const Case cases[] = {
        {"nonsense 1", "unknown statement"},
        {"listen", "unknown statement"}, // too few words
        {"port 1 2", "unknown statement"},
        {"port 65536", "bad port"}, // a number past its limit
        {"port x", "bad port"},     // no number
        {"item ann dress x", "bad item template"},
        {"item ann dress 7 count=0", "bad item option"},
        {"item ann dress 7 count", "bad item option"}, // an option without '='
        {"item ann dress 7 slot=12", "bad item option"},
        {"appearance ann at=1,2", "bad appearance option"},            // a point of two numbers
        {"appearance ann az=inf", "bad appearance option"},            // a number that is no finite float
        {"appearance ann flowers=1,2,3,4,5", "bad appearance option"}, // a list too long
        {"appearance ann name=", "bad appearance option"},
        {"environment room1 floor=2,0,1,2", "bad environment option"},
        {"environment room1 colour=0x100000000", "bad environment option"},
        {"staff room1 bob rank=3", "bad staff option"},
        {"merchant room1 x", "bad merchant type"},
        {"merchant room1 5 shelf=1", "bad merchant option"},
        {"furniture room1 x", "bad furniture type"},
        {"furniture room1 1 flowers=7,1", "bad furniture option"},
        {"furniture room1 1 appearance=65536", "bad furniture option"},
        {"fishing pond size=32768", "bad fishing option"},
        {"max-connections 0", "bad connection count"},
        {"max-connections 10 per-address=0", "bad per-address count"},
        {"max-connections 10 each=2", "bad per-address count"},
        {"logon-timeout 86400001", "bad time-out"},
        {"wrong-password-delay x", "bad delay"},
        {"wrong-password-delay 1 most=2", "bad longest delay"},
        {"server-id -1", "bad server id"},
        {"account ann 0123456789012345678901234567890123", "id or password longer than 31 bytes"},
        {"account ann pw level=x", "bad account option"},
        {"account ann pw colour=1", "unknown account option"},
        {"place room1 warp=256", "bad place option"},
        {"on x", "bad call id"},
        {"on 9 reply", "bad rule word"},
        {"on 9 times=x", "bad times"},
        {"on 9 delay=60001", "bad delay"},
        {"on 9 reply=0a0", "bad reply bytes"},
        {"on 9 nested=3", "bad server call"},
        {"on 9 relay=shout:hi", "bad relay"},
        {"on 9 colour=1", "unknown rule word"},
    };
    for (const Case& c : cases) {
        Options o;
        std::string error;
        EXPECT_FALSE(gameserver::ReadConfigLine(c.line, o, error)) << c.line;
        // The text is compared in full, so changing the wording of a reason in the reader means
        // changing it here too.
        EXPECT_EQ(error, std::string(c.error) + ": " + c.line);
    }
}

} // namespace
