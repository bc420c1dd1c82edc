// The accounts' client options in the game state: the sound settings and the chat
// macros each account's client stores, read back at its next log-on.
#pragma once

#include <optional>
#include <string>

#include "GameState.h"
#include "rpc/Records.h"

namespace gameserver {

// The account's stored sound settings; none before its client first stored them.
std::optional<CSoundOptionRec> StoredSoundOptions(GameState& state, const std::string& account);
void StoreSoundOptions(GameState& state, const std::string& account, const CSoundOptionRec& options);
std::optional<CSlotTable> StoredMacroOptions(GameState& state, const std::string& account);
void StoreMacroOptions(GameState& state, const std::string& account, const CSlotTable& macros);

} // namespace gameserver
