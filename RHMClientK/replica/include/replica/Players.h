// The players' classes: the avatar of every player in scope (PlayerCast, class id
// 1000) and a player's private data (PlayerPrivData, 1001).
#pragma once

#include "replica/ReplicatedObject.h"

namespace in_stage_client {

// Mixes three ways of synchronising: az and vaz are throttled, position is dead-reckoned, and the
// other wire members are plain. The storage type of each field selects its MemberKind, so changing
// that type also changes how the member is handled.
class PlayerCast : public CReplicatedObject {
public:
    PlayerCast();

    CString GetName() const { return m_name.value; }
    CString GetNickName() const { return m_nickName.value; }
    CString GetPubInform() const { return m_pubInform.value; }
    LONG_VECTOR GetWearingItemTypes() const { return m_wearingItemTypes.value; }
    LONG_VECTOR GetHavings() const { return m_havings.value; }
    float GetAz() const { return m_az.value; }
    float GetVaz() const { return m_vaz.value; }
    C3DVector GetCameraFrom() const { return m_cameraFrom.value; }
    C3DVector GetCameraTo() const { return m_cameraTo.value; }
    LONG GetActionIndex() const { return m_actionIndex.value; }
    LONG GetAvatarSex() const { return m_avatarSex.value; }
    LONG GetSkinType() const { return m_skinType.value; }
    EOOBJECTID GetPrivData() const { return m_privData.value; }
    DWORD GetAvatarStatusFlags() const { return m_avatarStatusFlags.value; }
    // Position has no setter: callers work on the dead-reckoning object in place. The reference
    // points into this object and must not outlive it.
    CDRVector& Position() { return m_position.dr; }
    const CDRVector& Position() const { return m_position.dr; }
    CPositionFollower& Follower() { return m_position.follower; }

    // Goes through SetThrottled because the member has no synced copy or changed flag for SetPlain
    // to use.
    void SetAz(float v) { SetThrottled(m_az, v); }
    void SetVaz(float v) { SetThrottled(m_vaz, v); }
    void SetCameraFrom(const C3DVector& v) { SetPlain(m_cameraFrom, v); }
    void SetCameraTo(const C3DVector& v) { SetPlain(m_cameraTo, v); }
    void SetActionIndex(LONG v) { SetPlain(m_actionIndex, v); }
    void SetHavings(const LONG_VECTOR& v) { SetPlain(m_havings, v); }
    void SetName(const CString& v) { SetPlain(m_name, v); }
    void SetPrivData(EOOBJECTID v) { SetPlain(m_privData, v); }

    void OnChange_cameraFrom();
    void OnChange_cameraTo();
    void OnChange_actionIndex();
    void OnChange_position();

    LocalTimeMember<DWORD> m_lastPositionScopeUpdated;
    // The arguments are the interval, then the window. With 500 and 1000, a value that keeps
    // changing is sent at most once per 500 while the window of 1000 is open. MemberRef leaves
    // synced and changed null for this kind.
    ThrottledMember<float> m_az{500, 1000};
    ThrottledMember<float> m_vaz{500, 1000};
    PlainMember<C3DVector> m_cameraFrom;
    PlainMember<C3DVector> m_cameraTo;
    PlainMember<LONG> m_actionIndex;
    PlainMember<LONG> m_avatarSex;
    PlainMember<LONG> m_skinType;
    PlainMember<LONG_VECTOR> m_wearingItemTypes;
    PlainMember<LONG_VECTOR> m_havings;
    PlainMember<CString> m_name;
    PlainMember<CString> m_nickName;
    PlainMember<CString> m_pubInform;
    PlainMember<EOOBJECTID> m_privData;
    PlainMember<DWORD> m_avatarStatusFlags;
    // For this member MemberRef fills only dr and leaves value null, so generic code has to check
    // the kind before it reads through value.
    DeadReckonedMember m_position;
};

// Holds plain copies of the members, without throttle timers, pending flags or the position
// follower.
class PlayerCast_Data : public CReplicatedData {
public:
    PlayerCast_Data();

    DWORD m_lastPositionScopeUpdated = 0;
    float az = 0.0f;
    float vaz = 0.0f;
    C3DVector cameraFrom;
    C3DVector cameraTo;
    LONG actionIndex = 0;
    LONG avatarSex = 0;
    LONG skinType = 0;
    LONG_VECTOR wearingItemTypes;
    LONG_VECTOR havings;
    CString name;
    CString nickName;
    CString pubInform;
    EOOBJECTID privData = EOOBJECTID::None;
    DWORD AvatarStatusFlags = 0;
    // Keeps position and velocity together. The type must stay DRValue to match the storage traits
    // of the dead-reckoned member, although its table entry uses the operations of C3DVector.
    DRValue position;
};

// Read-only on the client: the server alone changes it.
class PlayerPrivData : public CReplicatedObject {
public:
    PlayerPrivData();

    // Each call copies the whole set, so keep the result when looping over it. Begin and end
    // iterators taken from two separate calls would belong to different sets.
    EOOBJECTIDSET GetInventory() const { return m_inventory.value; }
    UUID_VECTOR2 GetWearingItemCodes() const { return m_wearingItemCodes.value; }
    CString GetOwnerUserName() const { return m_ownerUserName.value; }
    CString GetRole() const { return m_role.value; }
    CString GetAvatarMate() const { return m_avatarMate.value; }
    CString GetNewlywedHouse() const { return m_newlywedHouse.value; }
    LONG_VECTOR GetNoofAffordableskills() const { return m_noofAffordableskills.value; }

    // The inventory's change hook: the local avatar's items are rebuilt.
    void ResetFlag();

    PlainMember<EOOBJECTIDSET> m_inventory;
    PlainMember<UUID_VECTOR2> m_wearingItemCodes;
    PlainMember<CString> m_ownerUserName;
    // This counter and the numeric members after it, up to m_nextExpRatio, have no getter; they
    // are read through .value.
    PlainMember<LONG> m_noofAffordableFlower0s;
    PlainMember<LONG> m_noofAffordableFlower1s;
    PlainMember<LONG> m_noofAffordableFlower2s;
    PlainMember<LONG> m_noofAffordableFlower3s;
    PlainMember<LONG> m_likePoint;
    PlainMember<LONG> m_beautyPoint;
    PlainMember<LONG> m_cutePoint;
    PlainMember<LONG> m_funPoint;
    PlainMember<LONG> m_loverPoint;
    PlainMember<LONG> m_friendPoint;
    PlainMember<LONG> m_level;
    PlainMember<LONG> m_sociality;
    // The value type selects the wire codec. SHORT must therefore match the width the server
    // sends, and the record's rank must have the same type or the table entry will not compile.
    PlainMember<SHORT> m_rank;
    PlainMember<float> m_nextExpRatio;
    PlainMember<CString> m_role;
    PlainMember<CString> m_avatarMate;
    PlainMember<CString> m_newlywedHouse;
    PlainMember<LONG_VECTOR> m_noofAffordableskills;
};

// Numbers start at zero and privately held strings and lists at their own defaults, so a zero here
// does not show whether the server has sent the member.
class PlayerPrivData_Data : public CReplicatedData {
public:
    PlayerPrivData_Data();

    EOOBJECTIDSET inventory;
    UUID_VECTOR2 wearingItemCodes;
    CString ownerUserName;
    LONG noofAffordableFlower0s = 0;
    LONG noofAffordableFlower1s = 0;
    LONG noofAffordableFlower2s = 0;
    LONG noofAffordableFlower3s = 0;
    LONG likePoint = 0;
    LONG beautyPoint = 0;
    LONG cutePoint = 0;
    LONG funPoint = 0;
    LONG loverPoint = 0;
    LONG friendPoint = 0;
    LONG level = 0;
    LONG sociality = 0;
    SHORT rank = 0;
    float nextExpRatio = 0.0f;
    CString role;
    CString AvatarMate;
    CString NewlywedHouse;
    LONG_VECTOR noofAffordableskills;
};

} // namespace in_stage_client
