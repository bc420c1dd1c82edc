// A stage holding replicated furniture whose changes this client sends, filed as the
// object lookups' replicas while it lives; and the change messages written from the
// format: the update header (1, object id), the member's wire number and value, end
// mark 20.
#pragma once

#include <initializer_list>
#include <vector>

#include "../replica/ReplicaTestSupport.h"
#include "objects/ObjectReplicas.h"

namespace furniture_test {

using namespace replica_test;

inline constexpr DWORD kFurnitureId = 0x40;
inline constexpr WORD kFurnitureClass = 1003;
inline constexpr unsigned kType2Member = 3;
inline constexpr unsigned kAppearanceMember = 13;

struct Replicas {
    TestStage stage;
    Furniture* furniture = nullptr;
    explicit Replicas(std::initializer_list<DWORD> ids = {kFurnitureId})
    {
        EXPECT_TRUE(stage.Start());
        for (DWORD id : ids)
            EXPECT_TRUE(stage.Recv(CreateMessage(id, kFurnitureClass, 0, FreshState(kFurnitureClass), 7)));
        furniture = stage.Object<Furniture>(*ids.begin());
        SetObjectReplicas(&stage);
    }
    ~Replicas() { SetObjectReplicas(nullptr); }
    Replicas(const Replicas&) = delete;
    Replicas& operator=(const Replicas&) = delete;
    Furniture* Get(DWORD id) { return stage.Object<Furniture>(id); }
    // What one frame sends.
    std::vector<Bytes> Frame()
    {
        stage.sent.clear();
        stage.UpdateFrame(100);
        std::vector<Bytes> out;
        for (const auto& s : stage.sent) out.push_back(s.bytes);
        return out;
    }
};

inline B ChangeHeader(DWORD id = kFurnitureId) { return std::move(B().u8(1).u32(id)); }
inline B& Appearance(B& b, std::initializer_list<unsigned> sets)
{
    b.u8(kAppearanceMember).i32(static_cast<LONG>(sets.size()));
    for (unsigned s : sets) b.u16(s);
    return b;
}
inline Bytes AppearanceChange(std::initializer_list<unsigned> sets, DWORD id = kFurnitureId)
{
    B b = ChangeHeader(id);
    return Appearance(b, sets).u8(20).bytes;
}
inline Bytes Type2Change(DWORD type2, DWORD id = kFurnitureId)
{
    return ChangeHeader(id).u8(kType2Member).u32(type2).u8(20).bytes;
}
inline Bytes Type2AndAppearanceChange(DWORD type2, std::initializer_list<unsigned> sets, DWORD id = kFurnitureId)
{
    B b = ChangeHeader(id);
    b.u8(kType2Member).u32(type2);
    return Appearance(b, sets).u8(20).bytes;
}

} // namespace furniture_test
