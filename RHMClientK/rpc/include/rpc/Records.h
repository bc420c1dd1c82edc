// The records that the game's calls carry, each with its fields in wire order
// (WireFields) where the codec is the generic one, and the log-on record with its
// own codec.
#pragma once

#include <cstddef>
#include <tuple>
#include <utility>
#include <vector>

#include "rpc/WireCodec.h"

// ---- log-on record ---------------------------------------------------------------

// The log-on record: 128 bytes in memory, copied as one block. Its three texts
// travel as 32 raw bytes each, every byte shifted by kLogonTextShift (the value the
// server shares); the other fields use their typed forms.
struct LOGONRECORD {
    static constexpr int kTextBytes = 32;

    char userId[kTextBytes] = {};
    char password[kTextBytes] = {};
    bool entered = false;
    bool secondFlag = false;
    char storedPlaceCode[kTextBytes] = {};
    LONG storedZone = 0;
    C3DVector storedPosition;
    float storedAzimuth = 0.0f;
    LONG accountMode = 0;
    LONG userLevel = 0;

    bool operator==(const LOGONRECORD& o) const;
};
static_assert(sizeof(LOGONRECORD) == 128);
static_assert(offsetof(LOGONRECORD, userId) == 0);
static_assert(offsetof(LOGONRECORD, password) == 32);
static_assert(offsetof(LOGONRECORD, entered) == 64);
static_assert(offsetof(LOGONRECORD, secondFlag) == 65);
static_assert(offsetof(LOGONRECORD, storedPlaceCode) == 66);
static_assert(offsetof(LOGONRECORD, storedZone) == 100);
static_assert(offsetof(LOGONRECORD, storedPosition) == 104);
static_assert(offsetof(LOGONRECORD, storedAzimuth) == 116);
static_assert(offsetof(LOGONRECORD, accountMode) == 120);
static_assert(offsetof(LOGONRECORD, userLevel) == 124);

inline constexpr BYTE kLogonTextShift = 0x3B;

// Copies at most 31 bytes of text into a 32-byte field and terminates it.
void SetLogonText(char (&field)[LOGONRECORD::kTextBytes], const char* text);

CSSPacket& operator<<(CSSPacket& p, const LOGONRECORD& r);
// The three texts read back are always terminated, whatever the server sent.
CSSPacket& operator>>(CSSPacket& p, LOGONRECORD& r);

template <>
struct Wire<LOGONRECORD> : rhmrpc::PacketOperatorWire<LOGONRECORD> {
    static constexpr int kMinBytes = 3 * 32 + 1 + 1 + 4 + 12 + 4 + 4 + 4;
};

// ---- options ---------------------------------------------------------------------

// Sound options: two switches and seven channel volumes (0 effects, 2 interface
// sounds, 3 music). The wire order differs from the memory order.
struct CSoundOptionRec {
    static constexpr float kDefaultVolume = 0.7f;

    bool soundOn = true;
    float volumeLow[4] = {kDefaultVolume, kDefaultVolume, kDefaultVolume, kDefaultVolume};
    bool secondOn = true;
    float volumeHigh[3] = {kDefaultVolume, kDefaultVolume, kDefaultVolume};

    float Volume(int channel) const { return channel < 4 ? volumeLow[channel] : volumeHigh[channel - 4]; }
    void SetVolume(int channel, float v) { (channel < 4 ? volumeLow[channel] : volumeHigh[channel - 4]) = v; }

    // Switches, then volumes 5, 6, 4, 0, 2, 1, 3.
    auto WireFields()
    {
        return std::tie(soundOn, secondOn, volumeHigh[1], volumeHigh[2], volumeHigh[0], volumeLow[0], volumeLow[2],
                        volumeLow[1], volumeLow[3]);
    }
    auto WireFields() const
    {
        return std::tie(soundOn, secondOn, volumeHigh[1], volumeHigh[2], volumeHigh[0], volumeLow[0], volumeLow[2],
                        volumeLow[1], volumeLow[3]);
    }
};

// The chat macro table: three arrays of eight in memory; on the wire entry by entry
// (first value, second value, text).
struct CSlotTable {
    static constexpr int kSlots = 8;

private:
    template <typename Self, size_t... I>
    static auto Fields(Self& s, std::index_sequence<I...>)
    {
        return std::tuple_cat(std::tie(s.first[I], s.second[I], s.text[I])...);
    }

public:
    int first[kSlots] = {-1, -1, -1, -1, -1, -1, -1, -1};
    int second[kSlots] = {-1, -1, -1, -1, -1, -1, -1, -1};
    CString text[kSlots];

    auto WireFields() { return Fields(*this, std::make_index_sequence<kSlots>{}); }
    auto WireFields() const { return Fields(*this, std::make_index_sequence<kSlots>{}); }
};

// ---- rooms and places --------------------------------------------------------------

// One room of a building. The short label travels before the last int, and the
// room code last.
struct CRoomInfoRec {
    DWORD number = 0;
    CString title;
    CString text2;
    CString text3;
    CString rowData;
    int shownFirst = 0;
    int shownSecond = 0;
    int hidden = 0;
    CFLString<10> roomCode;
    CFLString<3> label;

    auto WireFields()
    {
        return std::tie(number, title, text2, text3, rowData, shownFirst, shownSecond, label, hidden, roomCode);
    }
    auto WireFields() const
    {
        return std::tie(number, title, text2, text3, rowData, shownFirst, shownSecond, label, hidden, roomCode);
    }
};

#define RHM_WIRE_FIELDS(...)                                                                                           \
    auto WireFields() { return std::tie(__VA_ARGS__); }                                                                \
    auto WireFields() const { return std::tie(__VA_ARGS__); }

struct CPortalDensityRec {
    char placeCode = 0;
    int density1 = 0;
    int density2 = 0;
    RHM_WIRE_FIELDS(placeCode, density1, density2)
};

struct CItemPriceRec {
    LONG itemType = 0;
    CString tag;
    LONG pieces = 0;
    LONG stored = 0;
    float durability = 0.0f;
    RHM_WIRE_FIELDS(itemType, tag, pieces, stored, durability)
};

struct CFreshSales {
    LONG value = 0;
    CString text;
    double first = 0.0;
    double second = 0.0;
    bool flag = false;
    RHM_WIRE_FIELDS(value, text, first, second, flag)
};

struct CNameLongRec {
    CString name;
    LONG value = 0;
    RHM_WIRE_FIELDS(name, value)
};

// ---- hand phone ------------------------------------------------------------------

struct CFriendEntry {
    CString userId;
    CString nickName;
    CString placeCode;
    RHM_WIRE_FIELDS(userId, nickName, placeCode)
};

struct CFriendGroup {
    int groupId = 0;
    CString name;
    std::vector<CFriendEntry> friends;
    RHM_WIRE_FIELDS(groupId, name, friends)
};

struct CPhoneMessage {
    int messageId = 0;
    CString sender;
    COleDateTime sentAt;
    CString text;
    RHM_WIRE_FIELDS(messageId, sender, sentAt, text)
};

// ---- party, fishing, interior ----------------------------------------------------------

struct CPartyMember {
    int code = 0;
    CString userId;
    CString nickName;
    int level = 0;
    int active = 0;
    RHM_WIRE_FIELDS(code, userId, nickName, level, active)
};

struct CFishCatch {
    DWORD fishKind = 0;
    float length = 0.0f;
    int price = 0;
    CString userId;
    COleDateTime caughtAt;
    int count = 0;
    RHM_WIRE_FIELDS(fishKind, length, price, userId, caughtAt, count)
};

// Three parallel lists of equal length, one entry per interior part to price.
struct CInteriorOrder {
    std::vector<UINT> interiorIds;
    std::vector<UINT> partIndexes;
    std::vector<UINT> newItems; // 0xFFFFFFFF prices the selection as a whole
    RHM_WIRE_FIELDS(interiorIds, partIndexes, newItems)
};

struct CMachineObjectRef {
    WORD kind = 0;
    LONG value = 0;
    RHM_WIRE_FIELDS(kind, value)
};

#undef RHM_WIRE_FIELDS
