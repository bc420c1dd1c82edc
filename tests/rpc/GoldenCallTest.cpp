// Request and reply bodies of calls across the families, written out by hand from
// the call tables: request = id, serial, arguments; reply = id + 1, serial, results.
#include "RpcTestSupport.h"
#include "rpc/Stub.h"

namespace {

// Checks the exact bytes of calls in both directions. In the client-call tests the proxy encodes
// its arguments into the transport's lastRequest and decodes a hand-built reply into the caller's
// variables, and the assertions compare both sides. The transport numbers requests from 1 and
// counts one-way sends too, so the order of calls within a test fixes the serials it expects. The
// server-call test runs the other way: a built packet goes into ProcessRequest, and the stub's
// overrides store what they receive.
const SSMACHINEID kNone = SSMACHINEID::None;

// Builds the fixed 32-byte form of a logon text. Each character is raised by kLogonTextShift, and
// the unused tail holds the shift value itself, which is a shifted zero: "kim" gives three shifted
// characters and 29 filler bytes. The text must not exceed 32 bytes, because the loop writes by
// index into a buffer of that size.
Bytes Shifted(const std::string& text)
{
    Bytes b(32, kLogonTextShift);
    for (size_t i = 0; i < text.size(); ++i) b[i] = static_cast<BYTE>(static_cast<BYTE>(text[i]) + kLogonTextShift);
    return b;
}

class GoldenCalls : public ::testing::Test {
protected:
    FakeTransport transport;
    CRHMRpcClientToServer_Proxy proxy{&transport};
};

TEST_F(GoldenCalls, LogonSendsTheRecordAndReadsItBackCompletedWithTheResult)
{
    LOGONRECORD record;
    SetLogonText(record.userId, "kim");
    SetLogonText(record.password, "pw");
    // The record has a fixed size whatever its texts hold: three texts of 32 bytes, two flag
    // bytes, and seven four-byte numbers make 126 bytes. The empty place code therefore still
    // takes its full 32 bytes, all of them filler.
    const Bytes sentRecord = B{}.Append(Shifted("kim"))
                                 .Append(Shifted("pw"))
                                 .Raw({0, 0})
                                 .Append(Shifted(""))
                                 .I32(0)
                                 .F32(0)
                                 .F32(0)
                                 .F32(0)
                                 .F32(0)
                                 .I32(0)
                                 .I32(0);
    // Serial 77 differs on purpose from the request's serial 1, so the completedSerial check below
    // can only pass if the value came from the reply. The last U32 is the call's result, which
    // follows the completed record.
    transport.replyBody = B{}.U32(10002)
                              .U32(77)
                              .Append(Shifted("kim"))
                              .Append(Shifted("pw"))
                              .Raw({0, 1})
                              .Append(Shifted("0010117001"))
                              .I32(3)
                              .F32(10.5f)
                              .F32(0)
                              .F32(-2)
                              .F32(1.25f)
                              .I32(2)
                              .I32(5)
                              .U32(0);
    // Starting at 99 shows that the 0 expected below was read from the reply and was not simply
    // left over.
    DWORD result = 99;
    // The same record serves as input and output, so it must be encoded in full before the reply
    // is decoded over it.
    ASSERT_EQ(proxy.Logon(kNone, kNone, record, record, result), rhmrpc::RPC_OK);
    // The cast applies to the finished builder chain and turns it into Bytes, giving both sides of
    // the comparison the same type.
    EXPECT_EQ(transport.lastRequest, (Bytes)B{}.U32(10001).U32(1).Append(sentRecord));
    EXPECT_EQ(result, 0u);
    EXPECT_TRUE(record.secondFlag);
    EXPECT_STREQ(record.storedPlaceCode, "0010117001");
    EXPECT_EQ(record.storedZone, 3);
    EXPECT_EQ(record.storedPosition, C3DVector(10.5f, 0, -2));
    EXPECT_EQ(record.storedAzimuth, 1.25f);
    EXPECT_EQ(record.accountMode, 2);
    EXPECT_EQ(record.userLevel, 5);
    EXPECT_EQ(transport.completedSerial, 77u);
}

TEST_F(GoldenCalls, RoomInfosOfABuilding)
{
    // After the id and serial come the result, 2, and the list count, 1; everything from the U32 4
    // onwards belongs to that single room. The values 4, "x", "y" and 0 are not asserted, but
    // misreading one of them would shift the fields after it, ending with the room code.
    transport.replyBody = B{}.U32(10024)
                              .U32(1)
                              .U32(2)
                              .I32(1)
                              .U32(4)
                              .Text("Blue")
                              .Text("x")
                              .Text("y")
                              .Text("row")
                              .I32(3)
                              .I32(8)
                              .Text("AB")
                              .I32(0)
                              .Text("0000400001");
    DWORD result = 0;
    std::vector<CRoomInfoRec> rooms;
    ASSERT_EQ(proxy.GetRoomInfosOfBuilding(kNone, kNone, "0000400000", result, rooms), rhmrpc::RPC_OK);
    EXPECT_EQ(transport.lastRequest, (Bytes)B{}.U32(10023).U32(1).Text("0000400000"));
    EXPECT_EQ(result, 2u);
    ASSERT_EQ(rooms.size(), 1u);
    EXPECT_EQ(rooms[0].title, "Blue");
    EXPECT_EQ(rooms[0].rowData, "row");
    EXPECT_EQ(rooms[0].shownFirst, 3);
    EXPECT_EQ(rooms[0].shownSecond, 8);
    EXPECT_STREQ(rooms[0].label, "AB");
    EXPECT_STREQ(rooms[0].roomCode, "0000400001");
}

TEST_F(GoldenCalls, WarpQueryAndWarpIntoOutside)
{
    // The result variables start at 9, empty and 0, so each expected value must come from this
    // reply. Text is written as a 16-bit length followed by its bytes, without a terminator.
    transport.replyBody = B{}.U32(10074).U32(1).U32(0).Text("10.0.0.2").U32(7001);
    DWORD state = 9;
    CString address;
    UINT port = 0;
    ASSERT_EQ(proxy.QueryWarpDestination(kNone, kNone, "0000000012", 0, state, address, port), rhmrpc::RPC_OK);
    EXPECT_EQ(transport.lastRequest, (Bytes)B{}.U32(10073).U32(1).Text("0000000012").U32(0));
    EXPECT_EQ(state, 0u);
    EXPECT_EQ(address, "10.0.0.2");
    EXPECT_EQ(port, 7001u);

    // The origin code first, the destination second, then the warp argument.
    transport.replyBody = B{}.U32(10080).U32(2).U8(9);
    BYTE result = 0;
    // This is the second call on the same transport, hence serial 2 in the expected request. The
    // result is a single byte here, unlike the four-byte state of the query above.
    ASSERT_EQ(proxy.WarpIntoOutside(kNone, kNone, "0000000011", "0000000012", 100, result), rhmrpc::RPC_OK);
    EXPECT_EQ(transport.lastRequest, (Bytes)B{}.U32(10079).U32(2).Text("0000000011").Text("0000000012").I32(100));
    EXPECT_EQ(result, 9);
}

TEST_F(GoldenCalls, TradeOfferSendsTheIdRawAndTheCount)
{
    transport.replyBody = B{}.U32(10158).U32(1).I32(32);
    int result = 0;
    ASSERT_EQ(proxy.AddItemToDealSession(kNone, kNone, MakeObjectId(0x00ABCDEF), 1500, result), rhmrpc::RPC_OK);
    // The object id travels as its four bytes with the least significant first, so 0x00ABCDEF
    // becomes EF CD AB 00. The count, 1500, follows as an ordinary 32-bit integer.
    EXPECT_EQ(transport.lastRequest, (Bytes)B{}.U32(10157).U32(1).Raw({0xEF, 0xCD, 0xAB, 0x00}).I32(1500));
    EXPECT_EQ(result, 32);
}

TEST_F(GoldenCalls, StorageInteriorPriceAndContainerOpen)
{
    // The three lists go out one after another, each with its own count in front, even though all
    // three hold two entries. The entry 0xFFFFFFFF is sent unchanged.
    CInteriorOrder order;
    order.interiorIds = {5, 6};
    order.partIndexes = {0, 1};
    order.newItems = {0xFFFFFFFFu, 42};
    transport.replyBody = B{}.U32(10202).U32(1).I32(1500);
    int total = 0;
    ASSERT_EQ(proxy.GetInteriorTotalPrice(kNone, kNone, order, total), rhmrpc::RPC_OK);
    EXPECT_EQ(transport.lastRequest,
              (Bytes)B{}.U32(10201).U32(1).I32(2).U32(5).U32(6).I32(2).U32(0).U32(1).I32(2).U32(0xFFFFFFFFu).U32(42));
    EXPECT_EQ(total, 1500);

    transport.replyBody = B{}.U32(10198).U32(2).U32(4);
    DWORD result = 0;
    ASSERT_EQ(proxy.OpenContainerItem(kNone, kNone, MakeObjectId(9), result), rhmrpc::RPC_OK);
    EXPECT_EQ(transport.lastRequest, (Bytes)B{}.U32(10197).U32(2).U32(9));
    EXPECT_EQ(result, 4u);
}

TEST_F(GoldenCalls, FishingCastCarriesShortsAroundAFloat)
{
    // The result takes four bytes, then two shorts precede the float and five follow it. Nothing
    // pads the values, so reading a short as four bytes would spoil the rest of the reply.
    transport.replyBody = B{}.U32(10210).U32(1).U32(0).U16(2).U16(31).F32(45.5f).U16(7).U16(30).U16(12).U16(18).U16(50);
    DWORD result = 1;
    short biteKind = 0, fish = 0, strength = 0, waitTime = 0, biteTime = 0, variant = 0, grade = 0;
    float length = 0;
    ASSERT_EQ(proxy.CastFishingRod(kNone, kNone, C3DVector(1, 0, -1), 3, -1, result, biteKind, fish, length, strength,
                                   waitTime, biteTime, variant, grade),
              rhmrpc::RPC_OK);
    // The position is sent as three floats and both integers as shorts, so -1 becomes the two
    // bytes FF FF.
    EXPECT_EQ(transport.lastRequest, (Bytes)B{}.U32(10209).U32(1).F32(1).F32(0).F32(-1).U16(3).Raw({0xFF, 0xFF}));
    EXPECT_EQ(result, 0u);
    EXPECT_EQ(biteKind, 2);
    EXPECT_EQ(fish, 31);
    EXPECT_EQ(length, 45.5f);
    EXPECT_EQ(strength, 7);
    EXPECT_EQ(waitTime, 30);
    EXPECT_EQ(biteTime, 12);
    EXPECT_EQ(variant, 18);
    EXPECT_EQ(grade, 50);
}

TEST_F(GoldenCalls, HandPhoneGroupsAndTheResultFirstAddGroup)
{
    // Counts nest here: one group, with id 4 and name "Friends", then its own count of two
    // friends, each made of three texts. Checking the last text of the second friend confirms that
    // the whole nested list was read in step.
    transport.replyBody = B{}.U32(10242)
                              .U32(1)
                              .I32(1)
                              .I32(4)
                              .Text("Friends")
                              .I32(2)
                              .Text("lee")
                              .Text("Lee")
                              .Text("0000000000")
                              .Text("park")
                              .Text("Park")
                              .Text("0010117001");
    std::vector<CFriendGroup> groups;
    ASSERT_EQ(proxy.HP_GetHandPhoneData(kNone, kNone, groups), rhmrpc::RPC_OK);
    EXPECT_EQ(transport.lastRequest, (Bytes)B{}.U32(10241).U32(1));
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].groupId, 4);
    ASSERT_EQ(groups[0].friends.size(), 2u);
    EXPECT_EQ(groups[0].friends[1].placeCode, "0010117001");

    // Only the name goes out; the reply carries the group id, then the result.
    transport.replyBody = B{}.U32(10252).U32(2).I32(12).U32(0);
    int groupId = 0;
    DWORD result = 5;
    ASSERT_EQ(proxy.HP_AddFriendGroup(kNone, kNone, groupId, CString("Work"), result), rhmrpc::RPC_OK);
    EXPECT_EQ(transport.lastRequest, (Bytes)B{}.U32(10251).U32(2).Text("Work"));
    EXPECT_EQ(groupId, 12);
    EXPECT_EQ(result, 0u);
}

TEST_F(GoldenCalls, OneWaySendsInBothFormsAndTheRawIdAfterClassAndCollection)
{
    // A one-way call has no reply to decode. The proxy goes through the transport's Send, and its
    // return value is the transport's own.
    ASSERT_EQ(proxy.SendWhisperMessage(kNone, kNone, "hi", static_cast<SSMACHINEID>(0x55), 0xFF000000u, 0xFF323232u),
              rhmrpc::RPC_OK);
    EXPECT_EQ(transport.lastRequest,
              (Bytes)B{}.U32(10057).U32(1).Text("hi").U32(0x55).U32(0xFF000000u).U32(0xFF323232u));
    EXPECT_EQ(transport.sends, 1);

    // The list form with a null list and a count of 0 still goes out, and returns 0
    // even when the send failed.
    transport.result = rhmrpc::RPC_SENDERROR;
    EXPECT_EQ(proxy.ConfirmLevelUpTip(kNone, nullptr, 0), rhmrpc::RPC_OK);
    EXPECT_EQ(transport.listSends, 1);
    EXPECT_EQ(transport.lastList, nullptr);
    // With no arguments the body is just the id and the serial. The list and its count are handed
    // to the transport separately and do not appear in the bytes.
    EXPECT_EQ(transport.lastRequest, (Bytes)B{}.U32(10297).U32(2));
    // The single-target form does pass the failure on. The failed send still uses up serial 3,
    // which is why the next request expects 4.
    EXPECT_EQ(proxy.ConfirmLevelUpTip(kNone, kNone), rhmrpc::RPC_SENDERROR);
    // Needed before the next call, since the transport returns a failure without reading the
    // scripted reply.
    transport.result = rhmrpc::RPC_OK;

    transport.replyBody = B{}.U32(10064).U32(4).U8(1);
    bool ok = false;
    ASSERT_EQ(proxy.EOCreateObjectSpecifiedID(kNone, kNone, static_cast<SSMACHINEID>(7), 1003, 2,
                                              MakeObjectId(0x11223344), ok),
              rhmrpc::RPC_OK);
    // The machine id takes four bytes, 1003 takes two and 2 takes one. The raw object id follows
    // directly, least significant byte first.
    EXPECT_EQ(transport.lastRequest, (Bytes)B{}.U32(10063).U32(4).U32(7).U16(1003).U8(2).Raw({0x44, 0x33, 0x22, 0x11}));
    EXPECT_TRUE(ok);
}

TEST_F(GoldenCalls, WithTypeCheckingOnEveryTypedValueHasItsMarkerButTheRawIdHasNone)
{
    // The setting must be on before the call, because both the arguments and the header are
    // encoded during it. It is not tied to one packet: the header that the transport builds for
    // itself gets markers too.
    CheckTypeGuard on(true);
    ASSERT_EQ(proxy.SetWearingItem(kNone, kNone, MakeObjectId(0x0A0B0C0D), 3), rhmrpc::RPC_OK);
    // A marker byte FF stands before the id, the serial and the final integer. The object id's
    // four bytes come straight after the serial, so a reader must know that no marker precedes
    // them.
    EXPECT_EQ(transport.lastRequest,
              (Bytes)B{}.U8(0xFF).U32(10017).U8(0xFF).U32(1).Raw({0x0D, 0x0C, 0x0B, 0x0A}).U8(0xFF).I32(3));
}

// ---- server calls -------------------------------------------------------------------

struct GoldenStub : CRHMRpcServerToClient_Stub {
    CString roomCode;
    bool accepted = false;
    SSMACHINEID speaker = SSMACHINEID::None;
    C3DVector position;
    CString text;
    DWORD kind = 0;
    CPhoneMessage message;
    int handled = 0;

    // Stores the arguments in members because the assertions run after ProcessRequest has
    // returned.
    RPCRESULT KnockAnswered(SSMACHINEID, SSMACHINEID, const char* code, const bool& acc) override
    {
        roomCode = code;
        accepted = acc;
        ++handled;
        return rhmrpc::RPC_OK;
    }
    RPCRESULT RecvChatLineAt(SSMACHINEID, SSMACHINEID, const SSMACHINEID& who, const C3DVector& at, const char* line,
                             const DWORD& k) override
    {
        speaker = who;
        position = at;
        text = line;
        kind = k;
        ++handled;
        return rhmrpc::RPC_SENDERROR; // ignored by the stub
    }
    RPCRESULT HP_LeftMessageArrived(SSMACHINEID, SSMACHINEID, const CPhoneMessage& m) override
    {
        message = m;
        ++handled;
        return rhmrpc::RPC_OK;
    }
};

TEST(GoldenServerCalls, KnockAnsweredChatAtPositionAndALeftMessage)
{
    GoldenStub stub;
    // A server call has the same header as a client call, id then serial, followed by the
    // arguments. The flag takes one byte.
    CSSPacket knock = LoadPacket(B{}.U32(20059).U32(5).Text("0010117001").U8(1));
    EXPECT_TRUE(stub.ProcessRequest(kNone, kNone, knock, 0));
    EXPECT_EQ(stub.roomCode, "0010117001");
    EXPECT_TRUE(stub.accepted);

    // The speaker's machine id comes first, then the position as three floats, the line, and the
    // kind.
    CSSPacket chat = LoadPacket(B{}.U32(20009).U32(6).U32(0x99).F32(1.5f).F32(0).F32(-8).Text("hello").U32(3));
    EXPECT_TRUE(stub.ProcessRequest(kNone, kNone, chat, 0));
    EXPECT_EQ(stub.speaker, static_cast<SSMACHINEID>(0x99));
    EXPECT_EQ(stub.position, C3DVector(1.5f, 0, -8));
    EXPECT_EQ(stub.text, "hello");
    EXPECT_EQ(stub.kind, 3u);

    // The time is sent as an eight-byte double. The value 38053.5 has an exact binary form, so
    // comparing for equality is sound.
    CSSPacket left = LoadPacket(B{}.U32(20115).U32(7).I32(31).Text("lee").F64(38053.5).Text("call me"));
    EXPECT_TRUE(stub.ProcessRequest(kNone, kNone, left, 0));
    EXPECT_EQ(stub.message.messageId, 31);
    EXPECT_EQ(stub.message.sender, "lee");
    EXPECT_EQ(double(stub.message.sentAt), 38053.5);
    EXPECT_EQ(stub.message.text, "call me");
    // Three handled calls include the chat line, whose handler returned an error while
    // ProcessRequest still reported true.
    EXPECT_EQ(stub.handled, 3);
}

} // namespace
