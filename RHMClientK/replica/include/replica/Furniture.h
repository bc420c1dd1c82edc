// The placed things: furniture (1003), buildings (1004), warp gates (1008),
// merchants (1005) and fishing rods (1009).
#pragma once

#include "replica/ReplicatedObject.h"

namespace in_stage_client {

// Live replicated state of one placed item. For a wall set, m_type2 holds the number of the shown
// variant and m_appearance its texture sets, so the two have to change together: when the set
// count differs from the variant's element count, CYWallSetFurnitureItemObject::SetEOInstanceID
// falls back to variant 0.
class Furniture : public CReplicatedObject {
public:
    Furniture();

    // The getters return copies, so editing a result leaves the member as it was. Wall sets change
    // the texture list by taking a copy, adjusting it and handing it to SetTextureSet.
    EOOBJECTIDSET GetContained() const { return m_contained.value; }
    CString GetOwnerUser() const { return m_ownerUser.value; }
    CAppearance GetTextureSet() const { return m_appearance.value; }
    void SetTextureSet(const CAppearance& v) { SetPlain(m_appearance, v); }
    CString GetURLLink() const { return m_URLLink.value; }
    void SetURLLink(const CString& v) { SetPlain(m_URLLink, v); }
    // Copies the room code with its terminating zero into buffer (at least 11 bytes).
    char* GetWarpTo(char* buffer) const;
    void SetWarpTo(const CBuildingRoomCode& v) { SetPlain(m_warpTo, v); }
    void SetPlacedUpon(EOOBJECTID v) { SetPlain(m_placedUpon, v); }
    void SetPrice(LONG v) { SetPlain(m_price, v); }

    void OnChange_ownerUser();
    void OnSwitchChanged();
    void OnPositionChanged();
    void OnAngleChanged();
    void OnExistInChanged();
    void OnChange_durability();
    void OnPartsChanged();
    void OnFieldChanged3();
    void OnFieldChanged2();
    void OnFieldChanged1();

    LocalTimeMember<COleDateTime> m_lastUpdatedTime;
    // Key of the furniture index in CEOClient. An entry is found by key and object together, so it
    // has to be removed under the old value before this changes, then inserted under the new one.
    PlainMember<GUID> m_DBCode;
    PlainMember<CString> m_ownerUser;
    // Its text form is signed: 4294967295 is written as -1.
    PlainMember<DWORD> m_type;
    // The furniture items write the state word directly and set its changed flag.
    PlainMember<DWORD> m_type2;
    PlainMember<C3DVector> m_position;
    PlainMember<float> m_az;
    // One byte on the wire, although the enumeration has 32 bits. A new object starts in the
    // world, whereas an unfilled Furniture_Data starts at EXISTIN_OWNER.
    PlainMember<EXISTIN> m_existIn{EXISTIN_WORLD};
    PlainMember<EOOBJECTID> m_placedUpon;
    PlainMember<EOOBJECTIDSET> m_contained;
    PlainMember<EOOBJECTID> m_container;
    PlainMember<LONG> m_price;
    PlainMember<float> m_durability{100.0f};
    PlainMember<COleDateTime> m_birth;
    // One WORD per element. Without type marks, three elements take 4 + 3 * 2 = 10 bytes on the
    // wire: the count, then the values.
    PlainMember<CAppearance> m_appearance;
    PlainMember<LONG> m_flowerTypeInVase;
    PlainMember<LONG> m_noofFlowersInVase;
    PlainMember<COleDateTime> m_flowerDeathTimeInVase;
    PlainMember<CString> m_URLLink;
    // Holds at most 10 bytes of text; a longer code on the wire is cut to its first 10 and raises
    // the engine exception.
    PlainMember<CBuildingRoomCode> m_warpTo;
    PlainMember<LONG> m_moneyAmount;
};

// The members of a Furniture as bare values, without per-member state such as the changed flag.
// The defaults are not those of a new object: durability is 0 here and 100 there, so an unfilled
// record does not describe a new item.
class Furniture_Data : public CReplicatedData {
public:
    Furniture_Data();

    COleDateTime lastUpdatedTime;
    GUID DBCode;
    CString ownerUser;
    DWORD type = 0;
    DWORD type2 = 0;
    C3DVector position_position;
    float az = 0.0f;
    EXISTIN existIn = EXISTIN_OWNER;
    EOOBJECTID placedUpon = EOOBJECTID::None;
    EOOBJECTIDSET contained;
    EOOBJECTID container = EOOBJECTID::None;
    LONG price = 0;
    float durability = 0.0f;
    COleDateTime birth;
    CAppearance appearance;
    LONG flowerTypeInVase = 0;
    LONG noofFlowersInVase = 0;
    COleDateTime flowerDeathTimeInVase;
    CString URLLink;
    CBuildingRoomCode warpTo;
    LONG moneyAmount = 0;
};

// CEOClient has no index slot for buildings, so FindObjectsByMember cannot find one by its name or
// any other member.
class Building : public CReplicatedObject {
public:
    Building();

    CString GetName() const { return m_name.value; }
    void SetName(const CString& v) { SetPlain(m_name, v); }
    void SetType(LONG v) { SetPlain(m_type, v); }
    void SetPosition(const C3DVector& v) { SetPlain(m_position, v); }
    void SetAz(float v) { SetPlain(m_az, v); }

    // Stays on this machine: its Codec has a Dump but no Read or Write, so it cannot join the
    // members that travel.
    LocalDataMember<CBuildingLocalData> m_localData;
    PlainMember<CString> m_name;
    PlainMember<LONG> m_type;
    PlainMember<C3DVector> m_position;
    PlainMember<float> m_az;
    PlainMember<EXISTIN> m_existIn{EXISTIN_WORLD};
};

// Bare values of a Building, local data included. existIn starts at EXISTIN_OWNER, not at the
// object's EXISTIN_WORLD.
class Building_Data : public CReplicatedData {
public:
    Building_Data();

    CBuildingLocalData localData;
    CString name;
    LONG type = 0;
    C3DVector position_position;
    float az = 0.0f;
    EXISTIN existIn = EXISTIN_OWNER;
};

class WarpGate : public CReplicatedObject {
public:
    WarpGate();

    CString GetOwnerUser() const { return m_ownerUser.value; }
    // The buffer needs 11 bytes, as for Furniture: up to 10 of code and the terminating zero.
    char* GetWarpTo(char* buffer) const;
    void SetWarpTo(const CBuildingRoomCode& v) { SetPlain(m_warpTo, v); }
    void SetPosition(const C3DVector& v) { SetPlain(m_position, v); }
    void SetContainer(EOOBJECTID v) { SetPlain(m_container, v); }

    void OnChange_ownerUser();

    // Key of the warp gate index, so a change needs the same remove and insert as Furniture's.
    PlainMember<GUID> m_DBCode;
    PlainMember<C3DVector> m_position;
    PlainMember<EXISTIN> m_existIn{EXISTIN_WORLD};
    PlainMember<CString> m_ownerUser;
    PlainMember<CBuildingRoomCode> m_warpTo;
    PlainMember<EOOBJECTID> m_container;
};

// container starts at None, so an unfilled record names no container.
class WarpGate_Data : public CReplicatedData {
public:
    WarpGate_Data();

    GUID DBCode;
    C3DVector position_position;
    EXISTIN existIn = EXISTIN_OWNER;
    CString ownerUser;
    CBuildingRoomCode warpTo;
    EOOBJECTID container = EOOBJECTID::None;
};

// Read-only on the client; its two throttled members count down but nothing ever
// opens their windows.
class Merchant : public CReplicatedObject {
public:
    Merchant();

    EOOBJECTIDSET GetSales() const { return m_sales.value; }
    CFreshSales GetFreshSales() const { return m_freshSales.value; }
    CString GetOwnerUser() const { return m_ownerUser.value; }
    CString GetName() const { return m_name.value; }
    CString GetURLLink() const { return m_URLLink.value; }

    void OnChange_ownerUser();

    LocalDataMember<CMerchantLocalData> m_localData;
    ThrottledMember<float> m_az{300, 1500};
    ThrottledMember<LONG> m_actionIndex{300, 1500};
    PlainMember<GUID> m_DBCode;
    PlainMember<CString> m_ownerUser;
    PlainMember<DWORD> m_type;
    PlainMember<EOOBJECTIDSET> m_sales;
    // Each item travels as a WORD code and a LONG number, 6 bytes, so two items take 4 + 2 * 6 =
    // 16 bytes without type marks. The count is checked against that size and not sizeof, which
    // padding can make larger.
    PlainMember<CFreshSales> m_freshSales;
    PlainMember<CString> m_name;
    PlainMember<C3DVector> m_position;
    PlainMember<EXISTIN> m_existIn{EXISTIN_WORLD};
    PlainMember<CString> m_URLLink;
};

// az and actionIndex are bare values here, without the throttling their counterparts in Merchant
// carry.
class Merchant_Data : public CReplicatedData {
public:
    Merchant_Data();

    CMerchantLocalData localData;
    float az = 0.0f;
    LONG actionIndex = 0;
    GUID DBCode;
    CString ownerUser;
    DWORD type = 0;
    EOOBJECTIDSET sales;
    CFreshSales freshSales;
    CString name;
    C3DVector position_position;
    EXISTIN existIn = EXISTIN_OWNER;
    CString URLLink;
};

class FishingRod : public CReplicatedObject {
public:
    FishingRod();

    CString GetOwnerUser() const { return m_ownerUser.value; }
    CString GetURLLink() const { return m_URLLink.value; }
    void SetType(DWORD v) { SetPlain(m_type, v); }

    void OnChange_ownerUser();
    void OnChange_position_position();
    void OnChange_az();
    void OnChange_existIn();
    void OnChange_durability();

    LocalTimeMember<COleDateTime> m_lastUpdatedTime;
    PlainMember<GUID> m_DBCode;
    PlainMember<CString> m_ownerUser;
    PlainMember<DWORD> m_type;
    PlainMember<C3DVector> m_position;
    PlainMember<float> m_az;
    PlainMember<EXISTIN> m_existIn{EXISTIN_WORLD};
    PlainMember<EOOBJECTID> m_container;
    PlainMember<LONG> m_price;
    PlainMember<float> m_durability{100.0f};
    // Two dates are equal only when both the day number and the status match, so a valid and an
    // invalid date with the same number differ.
    PlainMember<COleDateTime> m_birth;
    PlainMember<CString> m_URLLink;
};

// Bare values of a FishingRod. An unfilled record has durability 0 and EXISTIN_OWNER, where a new
// rod has 100 and EXISTIN_WORLD.
class FishingRod_Data : public CReplicatedData {
public:
    FishingRod_Data();

    COleDateTime lastUpdatedTime;
    GUID DBCode;
    CString ownerUser;
    DWORD type = 0;
    C3DVector position_position;
    float az = 0.0f;
    EXISTIN existIn = EXISTIN_OWNER;
    EOOBJECTID container = EOOBJECTID::None;
    LONG price = 0;
    float durability = 0.0f;
    COleDateTime birth;
    CString URLLink;
};

} // namespace in_stage_client
