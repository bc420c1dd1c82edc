// What the client core asks of the running program: its system notices go where the
// game's other system notices go (the main window's notice box once the game view has
// started), and its reload of the friend list reaches the main window's hand phone.
// Everything else keeps the core's defaults.
#pragma once

#include "ui/MainWindowPhone.h"

class CProgramNeighbours : public CHandPhoneNeighbours {
public:
    void ShowSystemNotice(const char* text) override;
};
