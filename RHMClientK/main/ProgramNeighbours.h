// What the client core asks of the running program: its system notices go where the
// game's other system notices go (the main window's notice box once the game view has
// started). Everything else keeps the core's defaults.
#pragma once

#include "core/ClientServices.h"

class CProgramNeighbours : public rhmnet::CClientNeighbours {
public:
    void ShowSystemNotice(const char* text) override;
};
