// Sound furniture near and far, its keys and copies; food and skin cream on avatars;
// the skin shown again with the dress.
#include <gtest/gtest.h>

#include <map>

#include "PlaceSceneFake.h"
#include "RecordingBalloonCanvas.h"
#include "RecordingObjectView.h"
#include "objects/FurnitureObject.h"
#include "objects/SmallItemKinds.h"

namespace {

// The sound "water" is known; a looping sound plays as handle 77.
class SoundScene : public FakePlaceScene {
public:
    SoundScene()
    {
        soundIds = {{"water", 12}};
        loopingHandle = 77;
    }
};

// The least object that answers as a player, which is enough for the cream and food rules without
// building a real character.
class PlayerAvatar : public KindOf<CYObject, 1> {
public:
    PlayerAvatar() : KindOf("player") {}
    bool IsPlayerObject() const override { return true; }
};

class SoundFurniture : public ::testing::Test {
protected:
    SoundFurniture()
    {
        sound.SetSoundKey("water");
        // Round numbers keep the expected volumes easy to work out: with range 100 and volume 1,
        // the loudness is 1 minus the squared distance over 10000. The listener stands at the
        // origin, so a node position is also its offset from the listener.
        sound.range = 100;
        sound.volume = 1;
        scene.localPosition = {0, 0, 0};
        canvas.primary = false;
    }
    SoundScene scene;
    RecordingBalloonCanvas canvas;
    RecordingObjectView view;
    // Declared last so that it is destroyed first, while the scene, canvas and view still exist.
    CYSoundItemObject sound{"brook", -1, 0, nullptr, -1};
};

TEST_F(SoundFurniture, LouderTheNearerSilentBeyondItsRange)
{
    struct Case {
        const char* what;
        Vec3 at;
        std::vector<std::string> calls;
    };
    // The order matters, because the sound keeps its playing handle from case to case. At 50 away,
    // 1 - 2500/10000 = 0.75 starts it. At (30, 40) the squared distance is 900 + 1600 = 2500
    // again, so only the volume of handle 77 is set and no second copy starts. At 101 it is
    // stopped.
    const Case cases[] = {
        // 90 away and 60 up: inside the range flat, but 1 - 11700/10000 < 0.
        {"near but high", {90, 0, 60}, {}},
        {"half the range", {50, 0, 0}, {"play 12 at 0.75"}},
        {"nearer still", {30, 40, 0}, {"volume 77 0.75"}},
        {"beyond the range", {101, 0, 0}, {"stop 77"}},
    };
    for (const Case& c : cases) {
        scene.calls.clear();
        scene.nodePosition = c.at;
        sound.DrawSelf(view);
        EXPECT_EQ(scene.calls, c.calls) << c.what;
    }
    // An unknown sound stays silent.
    sound.SetKeyValue("SoundName", "nothing");
    EXPECT_EQ(sound.soundId, -1);
    scene.calls.clear();
    scene.nodePosition = {10, 0, 0};
    sound.DrawSelf(view);
    EXPECT_TRUE(scene.calls.empty());
}

TEST_F(SoundFurniture, TheMessageBalloonComesAndGoesWithTheSound)
{
    sound.SetSoundMessage("Listen");
    scene.nodePosition = {50, 0, 0};
    sound.DrawSelf(view);
    ASSERT_NE(sound.messageBalloon, nullptr);
    EXPECT_EQ(sound.messageBalloon->lines[0], "Listen");
    // The balloon hangs in the object tree as a child of the sound, so when the sound stops both
    // the pointer and the child link must go, as checked below.
    EXPECT_EQ(sound.firstChild, sound.messageBalloon);
    scene.nodePosition = {150, 0, 0};
    sound.DrawSelf(view);
    EXPECT_EQ(sound.messageBalloon, nullptr);
    EXPECT_EQ(sound.firstChild, nullptr);
    scene.nodePosition = {50, 0, 0};
    sound.DrawSelf(view);
    EXPECT_NE(sound.messageBalloon, nullptr);
}

TEST_F(SoundFurniture, KeysAndCopies)
{
    // Key names match in any letter case: "range" and "VOLUME" set what "Range" and "Volume" read
    // back. Values are written with up to seven significant digits and no trailing zeros, so
    // 0.333333333 returns as 0.3333333.
    EXPECT_TRUE(sound.SetKeyValue("range", "250.5"));
    EXPECT_TRUE(sound.SetKeyValue("VOLUME", "0.333333333"));
    char text[64] = {};
    ASSERT_TRUE(sound.GetKeyValue("Range", text));
    EXPECT_STREQ(text, "250.5");
    ASSERT_TRUE(sound.GetKeyValue("Volume", text));
    EXPECT_STREQ(text, "0.3333333");
    ASSERT_TRUE(sound.GetKeyValue("SoundName", text));
    EXPECT_STREQ(text, "water");
    // A key name of 30 bytes or more is ignored; through the key it is cut to 29.
    sound.SetSoundKey(std::string(30, 'x').c_str());
    EXPECT_STREQ(sound.soundName, "water");
    sound.SetKeyValue("SoundName", std::string(40, 'y').c_str());
    EXPECT_EQ(std::string(sound.soundName), std::string(29, 'y'));

    sound.SetKeyValue("SoundName", "water");
    sound.SetSoundMessage("Listen");
    // Drawn within range first, so the original is playing and has its balloon when cloned.
    // Otherwise the two checks that the copy has neither would prove nothing.
    scene.nodePosition = {50, 0, 0};
    sound.DrawSelf(view);
    std::unique_ptr<CYItemObject> copy(sound.Clone());
    auto* c = static_cast<CYSoundItemObject*>(copy.get());
    EXPECT_FLOAT_EQ(c->range, 250.5f);
    EXPECT_EQ(c->soundId, 12);
    EXPECT_EQ(c->soundMessage, "Listen");
    EXPECT_EQ(c->playingHandle, 0) << "a copy plays nothing";
    EXPECT_EQ(c->messageBalloon, nullptr);
}

TEST(SkinAndFood, CreamsFitTheirSexAndChangeTheSkin)
{
    SoundScene scene;
    struct Case {
        LONG creamSex, avatarSex;
        bool accepted;
    };
    // Cream of sex 1 is accepted only by an avatar of sex 1, while cream of sex 2 goes on both. A
    // refusal must leave no call at all, not even a skin change.
    for (const Case& c : {Case{1, 0, false}, Case{1, 1, true}, Case{2, 0, true}, Case{2, 1, true}}) {
        ItemAttachRecord attach;
        attach.gender = c.creamSex;
        CYSkinCreamItemObject cream("cream", 2, 0);
        cream.attach = attach;
        PlayerAvatar avatar;
        scene.avatarSex = c.avatarSex;
        scene.calls.clear();
        ItemPlacement on;
        on.holder = &avatar;
        EXPECT_EQ(cream.AttachTo(on), c.accepted) << c.creamSex << " on " << c.avatarSex;
        if (!c.accepted) {
            EXPECT_TRUE(scene.calls.empty());
            continue;
        }
        // One skin step and one for each of the twelve dress slots, 0 to 11, as nothing worn hides
        // a slot here.
        ASSERT_EQ(scene.calls.size(), 13u);
        EXPECT_EQ(scene.calls[0], "skin 2");
        scene.calls.clear();
        // Taking the cream off puts skin 0 back and clears the wearer. It has to happen before the
        // end of the pass, since the avatar was declared after the cream and is destroyed before
        // it.
        cream.Detach();
        EXPECT_EQ(scene.calls[0], "skin 0");
        EXPECT_EQ(cream.wearer, nullptr);
    }
}

TEST(SkinAndFood, TheSkinShowsTheDressAgain)
{
    SoundScene scene;
    PlayerAvatar avatar;
    SetCharacterSkinType(3, &avatar);
    SetCharacterSkinType(-1, &avatar);
    // A valid type with no avatar must do nothing either.
    SetCharacterSkinType(1, nullptr);
    EXPECT_TRUE(scene.calls.empty()) << "skin types outside 0..2 change nothing";
    // A worn item that hides slot 6 keeps it empty; the other slots show their dress.
    scene.worn = {{2, kFlagHidesSlotSix}, {4, 0}};
    SetCharacterSkinType(1, &avatar);
    EXPECT_EQ(scene.calls, (std::vector<std::string>{"skin 1", "default 0", "default 1", "worn 2", "default 3",
                                                     "worn 4", "default 5", "default 7", "default 8", "default 9",
                                                     "default 10", "default 11"}));
}

TEST(SkinAndFood, FoodIsNeverHungOnAPlayer)
{
    SoundScene scene;
    PlayerAvatar avatar;
    CYObject table("table");
    CYFoodItemObject food(1, "cake", -1, nullptr);
    ItemPlacement on;
    on.holder = &avatar;
    // Success here doesn't mean the food was hung: a player as holder gives true as well, but gets
    // no child. Only the table takes it into its tree.
    EXPECT_TRUE(food.AttachTo(on));
    EXPECT_EQ(avatar.firstChild, nullptr);
    on.holder = &table;
    EXPECT_TRUE(food.AttachTo(on));
    EXPECT_EQ(table.firstChild, &food);
    // Both objects live on the stack, so the food is unhooked before either is destroyed and the
    // table keeps no link to it.
    food.Detach();
}

} // namespace
