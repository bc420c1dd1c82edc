// The item classes a player owns and carries: the five item records that share one
// member list (Clothing 1002, SkinCream 1012, TaroCard 1013, AvatarLife 1014,
// FoodItem 1015), money (1006), flowers (1007), fish (1010), and the deal session
// between two traders (1011).
#pragma once

#include "replica/ReplicatedObject.h"

namespace in_stage_client {

// The shared member list of the five item records.
class CItemRecord : public CReplicatedObject {
public:
    // The derived class hands in its own ClassTable, so records with different class ids share
    // this one layout. The tables can refer to the same inherited fields: a pointer written as
    // &SkinCream::m_type has the type of a CItemRecord member, and RefOf casts the object to that
    // base.
    explicit CItemRecord(const ClassTable& table);

    // The getters return copies, so changing a returned string, vector or time leaves the member
    // as it was.
    CString GetOwnerUser() const { return m_ownerUser.value; }
    GUID GetDBCode() const { return m_DBCode.value; }
    DWORD GetType() const { return m_type.value; }
    C3DVector GetPosition() const { return m_position.value; }
    float GetAz() const { return m_az.value; }
    EXISTIN GetExistIn() const { return m_existIn.value; }
    LONG GetPrice() const { return m_price.value; }
    float GetDurability() const { return m_durability.value; }
    COleDateTime GetBirth() const { return m_birth.value; }
    EOOBJECTID GetContainer() const { return m_container.value; }
    COleDateTime GetLastUpdatedTime() const { return m_lastUpdatedTime.value; }

    // The client-writable members of every item record.
    void SetContainer(EOOBJECTID v) { SetPlain(m_container, v); }

    // Holds a value alone, with no synced copy and no pending flag, so SetPlain has nothing to
    // work on here. In a table that leads with such a member firstWire is 1, and Wire(0) is then
    // members[1].
    LocalTimeMember<COleDateTime> m_lastUpdatedTime;
    // The fields are public, which lets a class table take pointers to them. Assigning to .value
    // directly leaves synced and changed untouched, so a local change made that way is not marked
    // as pending; use the setters for that.
    PlainMember<GUID> m_DBCode;
    PlainMember<DWORD> m_type;
    PlainMember<C3DVector> m_position;
    PlainMember<float> m_az;
    // The braces run PlainMember's explicit constructor, which fills value and synced alike and
    // leaves changed false. A new object therefore starts in EXISTIN_WORLD with no change pending.
    PlainMember<EXISTIN> m_existIn{EXISTIN_WORLD};
    PlainMember<LONG> m_price;
    PlainMember<float> m_durability{100.0f};
    PlainMember<COleDateTime> m_birth;
    PlainMember<CString> m_ownerUser;
    PlainMember<EOOBJECTID> m_container;
};

// The detached form of the same members: bare values without sync state. Member() pairs each field
// with its counterpart in the object and rejects differing types at compile time, so a type
// changed here has to change in CItemRecord too.
class CItemRecord_Data : public CReplicatedData {
public:
    explicit CItemRecord_Data(const ClassTable& table) : CReplicatedData(table) {}

    COleDateTime lastUpdatedTime;
    GUID DBCode;
    DWORD type = 0;
    // The object's field is called m_position. The pairing goes by pointer to member and the
    // member name is passed separately, so the two C++ names need not agree.
    C3DVector position_position;
    float az = 0.0f;
    // The defaults differ from those of the live object: EXISTIN_OWNER here against EXISTIN_WORLD
    // there, and durability 0 against 100. A default record is thus not a picture of a default
    // object.
    EXISTIN existIn = EXISTIN_OWNER;
    LONG price = 0;
    float durability = 0.0f;
    COleDateTime birth;
    CString ownerUser;
    EOOBJECTID container = EOOBJECTID::None;
};

// Stands apart from the macro below because it adds six setters; the other four item records
// inherit only SetContainer.
class Clothing : public CItemRecord {
public:
    Clothing();
    // A setter does not by itself make a member client-writable. MemberSpec::writable comes from
    // the Access argument of the table entry, which defaults to readOnly, so keep the setters and
    // the table in step.
    void SetType(DWORD v) { SetPlain(m_type, v); }
    void SetPosition(const C3DVector& v) { SetPlain(m_position, v); }
    void SetAz(float v) { SetPlain(m_az, v); }
    void SetPrice(LONG v) { SetPlain(m_price, v); }
    void SetBirth(const COleDateTime& v) { SetPlain(m_birth, v); }
    void SetOwnerUser(const CString& v) { SetPlain(m_ownerUser, v); }
    // Runs after the new value is stored, so GetDurability() already returns it. The hooks are
    // declared per class, not in the base, because HookThunk casts to the class named by the
    // method pointer and IReplicaHooks has a separate slot for each pair of class and hook.
    void OnChange_durability();
    void OnChange_ownerUser();
};

// Generates a record class and its data partner by pasting names: SkinCream also yields
// SkinCream_Data. Constructors and hooks are only declared, so a further use needs their
// definitions, and slots in RHM_REPLICA_HOOKS if its hooks are to be forwarded.
#define RHM_ITEM_RECORD_CLASS(C)                                                                                       \
    class C : public CItemRecord {                                                                                     \
    public:                                                                                                            \
        C();                                                                                                           \
        void OnChange_durability();                                                                                    \
        void OnChange_ownerUser();                                                                                     \
    };                                                                                                                 \
    class C##_Data : public CItemRecord_Data {                                                                         \
    public:                                                                                                            \
        C##_Data();                                                                                                    \
    };
RHM_ITEM_RECORD_CLASS(SkinCream)
RHM_ITEM_RECORD_CLASS(TaroCard)
RHM_ITEM_RECORD_CLASS(AvatarLife)
RHM_ITEM_RECORD_CLASS(FoodItem)
#undef RHM_ITEM_RECORD_CLASS

class Clothing_Data : public CItemRecord_Data {
public:
    Clothing_Data();
};

// Derives from CReplicatedObject directly, since it has an amount but no az, price, durability,
// birth or update time of the item records.
class Money : public CReplicatedObject {
public:
    Money();

    CString GetOwnerUser() const { return m_ownerUser.value; }
    LONG GetAmount() const { return m_amount.value; }
    void SetPosition(const C3DVector& v) { SetPlain(m_position, v); }
    void SetType(DWORD v) { SetPlain(m_type, v); }
    void SetContainer(EOOBJECTID v) { SetPlain(m_container, v); }

    void OnChange_amount();
    void OnChange_ownerUser();

    PlainMember<GUID> m_DBCode;
    PlainMember<C3DVector> m_position;
    PlainMember<EXISTIN> m_existIn{EXISTIN_WORLD};
    // Value and synced both start at 1, while Money_Data starts its amount at 0.
    PlainMember<LONG> m_amount{1};
    PlainMember<CString> m_ownerUser;
    PlainMember<DWORD> m_type;
    PlainMember<EOOBJECTID> m_container;
};

class Money_Data : public CReplicatedData {
public:
    Money_Data();

    GUID DBCode;
    C3DVector position_position;
    EXISTIN existIn = EXISTIN_OWNER;
    LONG amount = 0;
    CString ownerUser;
    DWORD type = 0;
    EOOBJECTID container = EOOBJECTID::None;
};

class Flower : public CReplicatedObject {
public:
    Flower();

    CString GetOwnerUser() const { return m_ownerUser.value; }
    void SetType(DWORD v) { SetPlain(m_type, v); }
    void SetSeed(BOOL v) { SetPlain(m_bSeed, v); }
    void SetPosition(const C3DVector& v) { SetPlain(m_position, v); }
    void SetOdtGrowingTime(const COleDateTime& v) { SetPlain(m_odtGrowingTime, v); }
    void SetOdtHarvestingTime(const COleDateTime& v) { SetPlain(m_odtHarvestingTime, v); }
    void SetWhere(EXISTFLOWERIN v) { SetPlain(m_eWhere, v); }
    void SetGrowingRate(float v) { SetPlain(m_growingRate, v); }
    void SetFlowerState(GROWINGRESULT v) { SetPlain(m_eFlowerState, v); }
    void SetContainer(EOOBJECTID v) { SetPlain(m_container, v); }

    void OnChange_ownerUser();

    LocalTimeMember<COleDateTime> m_lastUpdatedTime;
    PlainMember<GUID> m_DBCode;
    PlainMember<CString> m_ownerUser;
    PlainMember<DWORD> m_type;
    PlainMember<BOOL> m_bSeed;
    PlainMember<C3DVector> m_position;
    PlainMember<EXISTIN> m_existIn{EXISTIN_WORLD};
    PlainMember<COleDateTime> m_odtGrowingTime;
    PlainMember<COleDateTime> m_odtHarvestingTime;
    // Starts from a named constant, as m_eFlowerState does. Flower_Data value-initialises both
    // enums to zero instead, so do not assume that the two defaults are equal.
    PlainMember<EXISTFLOWERIN> m_eWhere{EXISTFLOWERIN_DEFAULT};
    PlainMember<float> m_growingRate;
    PlainMember<GROWINGRESULT> m_eFlowerState{GROWINGRESULT_DEFAULT};
    PlainMember<EOOBJECTID> m_container;
};

class Flower_Data : public CReplicatedData {
public:
    Flower_Data();

    COleDateTime lastUpdatedTime;
    GUID DBCode;
    CString ownerUser;
    DWORD type = 0;
    BOOL bSeed = 0;
    C3DVector position_position;
    EXISTIN existIn = EXISTIN_OWNER;
    COleDateTime odtGrowingTime;
    COleDateTime odtHarvestingTime;
    EXISTFLOWERIN eWhere = EXISTFLOWERIN{};
    float GrowingRate = 0.0f;
    GROWINGRESULT eFlowerState = GROWINGRESULT{};
    EOOBJECTID container = EOOBJECTID::None;
};

// Every wire member is the server's; the client never sends a change of a fish.
class Fish : public CReplicatedObject {
public:
    Fish();

    CString GetOwnerUser() const { return m_ownerUser.value; }

    void OnChange_ownerUser();
    // The hook carries the record's field name, position_position, though the value it reports on
    // lies in m_position.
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
    PlainMember<COleDateTime> m_birth;
    PlainMember<float> m_length;
    PlainMember<LONG> m_fishingRandomRatio;
};

class Fish_Data : public CReplicatedData {
public:
    Fish_Data();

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
    float length = 0.0f;
    LONG FishingRandomRatio = 0;
};

// One trade between two users; members 0 to 4 are the first dealer's, 5 to 9 the
// second's.
class DealSession : public CReplicatedObject {
public:
    DealSession();

    // Returns a copy of the whole set. To add an item, take the copy, insert into it and pass it
    // to SetItemList1; inserting into the returned set alone changes nothing in the session.
    EOOBJECTIDSET GetItemList1() const { return m_itemList1.value; }
    EOOBJECTIDSET GetItemList2() const { return m_itemList2.value; }
    void SetItemList1(const EOOBJECTIDSET& v) { SetPlain(m_itemList1, v); }
    void SetItemList2(const EOOBJECTIDSET& v) { SetPlain(m_itemList2, v); }

    PlainMember<SSMACHINEID> m_ssmDealer1;
    PlainMember<EOOBJECTID> m_dealer1;
    PlainMember<EOOBJECTIDSET> m_itemList1;
    // Refers to the extra money by object id; it is not an amount.
    PlainMember<EOOBJECTID> m_eoUser1ExtraMoney;
    PlainMember<bool> m_confirmed1;
    PlainMember<SSMACHINEID> m_ssmDealer2;
    PlainMember<EOOBJECTID> m_dealer2;
    PlainMember<EOOBJECTIDSET> m_itemList2;
    PlainMember<EOOBJECTID> m_eoUser2ExtraMoney;
    PlainMember<bool> m_confirmed2;
};

class DealSession_Data : public CReplicatedData {
public:
    DealSession_Data();

    SSMACHINEID ssmDealer1 = SSMACHINEID::None;
    EOOBJECTID dealer1 = EOOBJECTID::None;
    EOOBJECTIDSET itemList1;
    EOOBJECTID eoUser1ExtraMoney = EOOBJECTID::None;
    bool confirmed1 = false;
    SSMACHINEID ssmDealer2 = SSMACHINEID::None;
    EOOBJECTID dealer2 = EOOBJECTID::None;
    EOOBJECTIDSET itemList2;
    EOOBJECTID eoUser2ExtraMoney = EOOBJECTID::None;
    bool confirmed2 = false;
};

} // namespace in_stage_client
