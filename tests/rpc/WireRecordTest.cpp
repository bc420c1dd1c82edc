// Wire forms of the game records and the fixed-capacity text, against bytes written
// out by hand.
#include "RpcTestSupport.h"
#include "rpc/Records.h"

namespace {

// Builds the 32-byte wire form of a text. Padding is a shifted zero, so unused bytes equal
// kLogonTextShift itself, and each sum is cut to one byte. The text must not exceed 32 characters,
// as the loop writes without a bound.
Bytes Shifted(const std::string& text)
{
    Bytes b(32, kLogonTextShift);
    for (size_t i = 0; i < text.size(); ++i) b[i] = static_cast<BYTE>(static_cast<BYTE>(text[i]) + kLogonTextShift);
    return b;
}

// ---- CFLString ------------------------------------------------------------------

TEST(FLString, ReadsUpToItsCapacityAndRaisesAfterConsumingALongerText)
{
    struct Case {
        std::string wire;
        std::string expect;
        bool raises;
    };
    // With a capacity of 10, ten characters fit exactly, while the eleven of "0123456789A" raise
    // and leave the first ten in place.
    for (const Case& c : {Case{"0123456789", "0123456789", false}, Case{"0123456789A", "0123456789", true},
                          Case{std::string(40, 'x'), std::string(10, 'x'), true}, Case{"a", "a", false}}) {
        // The number after the text is a marker: it reads correctly only if the text was consumed
        // to its exact end.
        CSSPacket p = LoadPacket(B{}.Text(c.wire).U32(0xCAFE));
        CFLString<10> s;
        if (c.raises) {
            try {
                p >> s;
                ADD_FAILURE() << "no exception for " << c.wire;
            } catch (const CKWException& e) {
                EXPECT_STREQ(e.what(), kFLStringTooLongText);
            }
        } else {
            p >> s;
        }
        // Checked after a raise too: the characters that fit are kept even when the exception is
        // thrown.
        EXPECT_STREQ(s.c_str(), c.expect.c_str());
        // The whole text is consumed: the next value reads in step.
        EXPECT_EQ(p.GetPoint(), 2 + static_cast<int>(c.wire.size()));
        DWORD next = 0;
        p >> next;
        EXPECT_EQ(next, 0xCAFEu);
    }
}

TEST(FLString, EmptyTextKeepsThePreviousContents)
{
    CSSPacket p = LoadPacket(B{}.Text(""));
    // Starts with contents, because in a fresh object a kept text and a cleared one would look
    // alike.
    CFLString<300> s("kept");
    p >> s;
    EXPECT_STREQ(s.c_str(), "kept");
    CFLString<300> fresh;
    CSSPacket q = LoadPacket(B{}.Text(""));
    q >> fresh;
    EXPECT_STREQ(fresh.c_str(), "");
}

TEST(FLString, WritesLikeACStringAndReadsBothMarkersWhenCheckingIsOn)
{
    CheckTypeGuard on(true);
    CSSPacket w(CSSPacket::modeStore);
    w << CFLString<3>("ab");
    // With checking on, two FF bytes come before the text's length. The reading half below must
    // skip them under the same setting.
    EXPECT_EQ(PacketBytes(w), (Bytes)B{}.Raw({0xFF, 0xFF}).Text("ab"));
    CSSPacket r = LoadPacket(PacketBytes(w));
    CFLString<3> s;
    r >> s;
    EXPECT_STREQ(s.c_str(), "ab");
}

// ---- LOGONRECORD ------------------------------------------------------------------

LOGONRECORD SampleLogon()
{
    LOGONRECORD r;
    SetLogonText(r.userId, "ab");
    SetLogonText(r.password, "0123456789012345678901234567890"); // 31 characters
    r.entered = true;
    SetLogonText(r.storedPlaceCode, "P");
    r.storedZone = 7;
    r.storedPosition = C3DVector(1.0f, 2.0f, -3.0f);
    r.storedAzimuth = 0.5f;
    r.accountMode = 2;
    r.userLevel = 3;
    return r;
}

// Written by hand, independently of the record's own writer. The sizes are 32 + 32 + 2 + 32 for
// the texts and the two raw bytes, then 4 + 12 + 4 + 4 + 4 for the numbers, 126 in all.
Bytes SampleLogonBytes()
{
    return B{}
        .Append(Shifted("ab"))
        .Append(Shifted("0123456789012345678901234567890"))
        .Raw({1, 0})
        .Append(Shifted("P"))
        .I32(7)
        .F32(1.0f)
        .F32(2.0f)
        .F32(-3.0f)
        .F32(0.5f)
        .I32(2)
        .I32(3);
}

TEST(LogonRecord, TextsTravelAs32ShiftedBytesAndTheRestTyped)
{
    CSSPacket w(CSSPacket::modeStore);
    w << SampleLogon();
    const Bytes expect = SampleLogonBytes();
    // Checks the hand-made bytes themselves first, so a slip there is not mistaken for a fault in
    // the record.
    ASSERT_EQ(expect.size(), 126u);
    EXPECT_EQ(PacketBytes(w), expect);
    // The 31-character password and its terminator: the 32nd byte is the shifted 0.
    EXPECT_EQ(PacketBytes(w)[63], kLogonTextShift);

    CSSPacket r = LoadPacket(expect);
    LOGONRECORD back;
    r >> back;
    EXPECT_TRUE(back == SampleLogon());
    // Reading must consume exactly what writing produced, or a value after the record would be
    // read out of step.
    EXPECT_EQ(r.GetPoint(), 126);
}

TEST(LogonRecord, ReceivedTextsAreAlwaysTerminated)
{
    Bytes wire = SampleLogonBytes();
    // The server fills all three texts to the last byte with no terminator.
    for (int field : {0, 32, 66}) {
        // The texts start at 0, 32 and 66; the third is not at 64 because two raw bytes come
        // before it.
        for (int i = 0; i < 32; ++i) wire[static_cast<size_t>(field + i)] = static_cast<BYTE>('z' + kLogonTextShift);
    }
    CSSPacket r = LoadPacket(wire);
    LOGONRECORD back;
    r >> back;
    // Thirty-two characters arrive but 31 remain, since the last place is given to the terminator.
    EXPECT_EQ(std::strlen(back.userId), 31u);
    EXPECT_EQ(std::strlen(back.password), 31u);
    EXPECT_EQ(std::strlen(back.storedPlaceCode), 31u);
}

TEST(LogonRecord, ARecordCutShortLeavesTheCallersRecord)
{
    const Bytes wire = SampleLogonBytes();
    // Fifty bytes hold the whole first text and 18 of the second's 32, so reading runs out in the
    // middle of a field.
    CSSPacket r = LoadPacket(Bytes(wire.begin(), wire.begin() + 50));
    LOGONRECORD kept = SampleLogon();
    EXPECT_ANY_THROW(r >> kept);
    EXPECT_TRUE(kept == SampleLogon());
}

// ---- records whose wire order differs --------------------------------------------------

TEST(Records, SoundOptionsTravelSwitchesFirstThenVolumesInTheirOwnOrder)
{
    CSoundOptionRec o;
    o.soundOn = true;
    o.secondOn = false;
    // Seven different values, so each float in the expected bytes shows which volume it came from.
    const float v[7] = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f};
    for (int i = 0; i < 7; ++i) o.SetVolume(i, v[i]);
    CSSPacket w(CSSPacket::modeStore);
    WireWrite(w, o);
    // After the two switches the volumes go out by index 5, 6, 4, 0, 2, 1, 3: the first float,
    // 0.6, is v[5].
    EXPECT_EQ(PacketBytes(w),
              (Bytes)B{}.Raw({1, 0}).F32(0.6f).F32(0.7f).F32(0.5f).F32(0.1f).F32(0.3f).F32(0.2f).F32(0.4f));
    CSSPacket r = LoadPacket(PacketBytes(w));
    CSoundOptionRec back;
    WireRead(r, back);
    // Exact comparison is right here, as the floats are carried bit for bit and not computed
    // again.
    for (int i = 0; i < 7; ++i) EXPECT_EQ(back.Volume(i), v[i]) << i;
    EXPECT_FALSE(back.secondOn);
}

TEST(Records, RoomInfoPutsItsLabelBeforeTheLastIntAndTheRoomCodeLast)
{
    CRoomInfoRec room;
    room.number = 1;
    room.title = "t";
    room.rowData = "d";
    room.shownFirst = 2;
    room.shownSecond = 3;
    room.hidden = 4;
    room.roomCode = "0010117001";
    room.label = "L1";
    CSSPacket w(CSSPacket::modeStore);
    WireWrite(w, room);
    // The two empty texts between "t" and "d" belong to fields this test leaves unset; they still
    // take their place on the wire.
    EXPECT_EQ(
        PacketBytes(w),
        (Bytes)B{}.U32(1).Text("t").Text("").Text("").Text("d").I32(2).I32(3).Text("L1").I32(4).Text("0010117001"));
}

TEST(Records, SlotTableTravelsEntryByEntry)
{
    CSlotTable t;
    t.first[0] = 5;
    t.text[0] = "hi";
    CSSPacket w(CSSPacket::modeStore);
    WireWrite(w, t);
    B expect;
    // Entry 0 goes out as its two numbers and its text together, not as one array after another.
    // The second number was not set and shows its default of -1.
    expect.I32(5).I32(-1).Text("hi");
    // The other seven entries are written too, with defaults, so the table does not shrink when it
    // is mostly unused.
    for (int i = 1; i < 8; ++i) expect.I32(-1).I32(-1).Text("");
    EXPECT_EQ(PacketBytes(w), (Bytes)expect);
}

TEST(Records, InteriorOrderWritesThreeCountedListsAndMinusOneAsAllBitsSet)
{
    CInteriorOrder empty;
    CSSPacket w(CSSPacket::modeStore);
    WireWrite(w, empty);
    // An empty list still sends its count, so the order takes 12 bytes at the least.
    EXPECT_EQ(PacketBytes(w), (Bytes)B{}.I32(0).I32(0).I32(0));

    CInteriorOrder one;
    one.interiorIds = {77};
    one.partIndexes = {2};
    one.newItems = {0xFFFFFFFFu};
    CSSPacket w2(CSSPacket::modeStore);
    WireWrite(w2, one);
    EXPECT_EQ(PacketBytes(w2), (Bytes)B{}.I32(1).U32(77).I32(1).U32(2).I32(1).Raw({0xFF, 0xFF, 0xFF, 0xFF}));
}

TEST(Records, ObjectIdAddsExactlyFourBytesWhateverTheTypeCheck)
{
    for (bool check : {false, true}) {
        // Built anew in each pass, so either setting lasts for one write only.
        CheckTypeGuard guard(check);
        CSSPacket w(CSSPacket::modeStore);
        WireWrite(w, MakeObjectId(0x01020304));
        // No marker bytes appear even with checking on, unlike the FF pair in front of a text.
        EXPECT_EQ(PacketBytes(w), (Bytes)B{}.U32(0x01020304));
    }
}

// ---- vector<T> ----------------------------------------------------------------------

TEST(VectorCodec, ResizesToTheCountAndReadsElementsInPlace)
{
    // Starts longer than the incoming count of 2 and with names filled in, so both the shrinking
    // and the reuse of the old elements can be seen.
    std::vector<CNameLongRec> staff(5);
    for (auto& s : staff) s.name = "old";
    CSSPacket r = LoadPacket(B{}.I32(2).Text("a").I32(1).Text("").I32(2));
    WireRead(r, staff);
    // An assertion, because the lines below index both elements.
    ASSERT_EQ(staff.size(), 2u);
    EXPECT_EQ(staff[0].name, "a");
    // An empty text read in place keeps what the element held.
    EXPECT_EQ(staff[1].name, "old");
    EXPECT_EQ(staff[1].value, 2);
}

TEST(VectorCodec, RefusesCountsThatAreNegativeOrLargerThanTheBytesLeft)
{
    struct Case {
        Bytes wire;
        const char* what;
    };
    // The least size of an element sets the limit: 4 bytes for an int, 2 for a text, which is the
    // length of an empty one. The count 0x7FFFFFFF would need nearly 8 GB of ints and must be
    // refused, not allocated.
    const Case cases[] = {
        {B{}.I32(-1), "negative"},
        {B{}.I32(3).I32(1).I32(2), "three ints need 12 bytes, 8 left"},
        {B{}.I32(0x7FFFFFFF), "huge"},
        {B{}.I32(2).Text("a"), "two texts need at least 4 bytes, 3 left"},
    };
    for (const Case& c : cases) {
        CSSPacket r = LoadPacket(c.wire);
        std::vector<CString> texts{"keep"};
        std::vector<int> ints{9};
        // The description picks the element type: a case whose wording contains "texts" is read as
        // texts, any other as ints. Rewording one can change what it tests.
        if (std::string(c.what).find("texts") != std::string::npos) {
            EXPECT_THROW(WireRead(r, texts), CKWException) << c.what;
            // The old size shows that the count was refused before the vector was resized.
            EXPECT_EQ(texts.size(), 1u) << c.what;
        } else {
            EXPECT_THROW(WireRead(r, ints), CKWException) << c.what;
            EXPECT_EQ(ints.size(), 1u) << c.what;
        }
    }
}

} // namespace
