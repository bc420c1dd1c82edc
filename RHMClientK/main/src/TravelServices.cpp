/*
 * Serves the travel dialogs from the network client and from state already held locally. The room
 * and density queries run through CRHMClient::Guarded, then copy the received records into the
 * plain types the dialogs use. Their return value tells only whether the transport succeeded; the
 * server's own answer comes back in `result`, so a caller has to look at both. The other methods
 * ask the client, its mirrored stage, the loaded world or the gold pointer directly.
 */
#include "TravelServices.h"

#include "app/GameContext.h"
#include "core/RHMClient.h"
#include "platform/Notice.h"
#include "replica/Players.h"
#include "scene/World.h"
#include "widgets/FXTarvoMessageBox.h"

bool CClientTravelServices::GetPrivRoomCodeOfPlayer(const std::string& user, DWORD& result, std::string& roomCode)
{
    CFLString<10> code;
    const RPCRESULT r = CRHMClient::Guarded([&] {
        return m_client.GetPrivRoomCodeOfPlayer(SSMACHINEID::None, SSMACHINEID::None, CString(user), result, code);
    });
    roomCode = code.c_str();
    return r == RPC_OK;
}

bool CClientTravelServices::GetPortalDensity(char zone, DWORD& result, std::vector<PortalDensityEntry>& entries)
{
    std::vector<CPortalDensityRec> places;
    const RPCRESULT r = CRHMClient::Guarded(
        [&] { return m_client.GetPortalDensity(SSMACHINEID::None, SSMACHINEID::None, zone, result, places); });
    // Cleared whatever the outcome, so entries from an earlier query never mix with these.
    entries.clear();
    for (const CPortalDensityRec& p : places) entries.push_back({p.placeCode, p.density1, p.density2});
    return r == RPC_OK;
}

bool CClientTravelServices::GetRoomInfosOfBuilding(const std::string& building, DWORD& result,
                                                   std::vector<BuildingRoom>& rooms)
{
    std::vector<CRoomInfoRec> records;
    const RPCRESULT r = CRHMClient::Guarded([&] {
        return m_client.GetRoomInfosOfBuilding(SSMACHINEID::None, SSMACHINEID::None, CString(building), result,
                                               records);
    });
    rooms.clear();
    // The names on the two sides differ, so map with care: the record's `number` becomes `id`
    // while its `label` becomes `number`, and `shownFirst` and `shownSecond` become the count and
    // the capacity.
    for (const CRoomInfoRec& rec : records) {
        BuildingRoom room;
        room.id = rec.number;
        room.name = rec.title.str();
        room.second = rec.text2.str();
        room.third = rec.text3.str();
        room.description = rec.rowData.str();
        room.count = rec.shownFirst;
        room.capacity = rec.shownSecond;
        room.number = rec.label.c_str();
        room.lockKind = rec.hidden;
        room.code = rec.roomCode.c_str();
        rooms.push_back(std::move(room));
    }
    return r == RPC_OK;
}

bool CClientTravelServices::CanWarpInto(int kind, const std::string& destination)
{
    return m_client.CanWarpInto(kind, destination.c_str());
}

// The leading :: picks the global function; without it the method would call itself without end.
void CClientTravelServices::SetWarpArgument(int value) { ::SetWarpArgument(value); }

// Looks through the mirrored private data for the record whose subject is this machine; records of
// other subjects are skipped. Both points stay 0 when there is none.
void CClientTravelServices::PlayerPoints(LONG& lover, LONG& friendly)
{
    lover = friendly = 0;
    const SSMACHINEID self = m_client.GetThisMachineId();
    CEOClientIterBase it(m_client.Stage().GetColl(in_stage_client::CEOClient::collPrivData));
    while (it.Next()) {
        CEOClientObject* object = it.GetObjectA();
        auto* data = dynamic_cast<in_stage_client::PlayerPrivData*>(object);
        if (!data || object->GetSubject() != self) continue;
        lover = data->m_loverPoint.value;
        friendly = data->m_friendPoint.value;
        return;
    }
}

void CClientTravelServices::ServerAddress(std::string& address, unsigned& port)
{
    address = m_client.ServerAddress().str();
    port = m_client.ServerPort();
}

// 0 stands for no loaded world.
int64_t CClientTravelServices::CurrentWorldCode()
{
    const CYWorld* world = g_loadedWorld;
    return world ? world->placeCode : 0;
}

// Without a gold source it returns false and leaves `gold` untouched, so the caller must check the
// result before using the value.
bool CClientTravelServices::InventoryGold(LONG& gold)
{
    if (!m_gold) return false;
    gold = *m_gold;
    return true;
}

void CClientTravelServices::ShowMessage(const std::string& title, const std::string& text, bool newLayout)
{
    // Not modal: the travel dialogs stay usable behind it.
    ShowMessageBox(nullptr, title, text, nullptr, MBOX_OK, 0, 0, 1, 0, newLayout ? 1u : 0u, nullptr, 0);
}
