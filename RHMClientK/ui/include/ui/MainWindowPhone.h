// The main window's hand phone over the running client: its calls over the client's
// connection, and the client core's reload of the friend list (asked at the first
// warp, before the main window exists, and kept until the main window builds its
// phone).
#pragma once

#include "core/ClientServices.h"

class FXHandPhone;

// The main window's phone (null before it exists or when another window came in its place).
FXHandPhone* MainWindowHandPhone();
// Reloads the phone's friend list now, or as soon as the main window builds it.
void ReloadMainWindowHandPhone();
// Whether a reload waits for the phone.
bool HandPhoneReloadPending();

class CHandPhoneNeighbours : public rhmnet::CClientNeighbours {
public:
    void ReloadHandPhone() override { ReloadMainWindowHandPhone(); }
};
