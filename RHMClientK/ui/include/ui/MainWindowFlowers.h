// The flower box's host in the running client (see MainWindowFlowers.cpp).
#pragma once

#include "hobby/FlowerBox.h"
#include "items/ItemBoxServicesUi.h"

class FXTarvoMainWindow;

class CMainWindowFlowerHost : public IFlowerBoxHost {
public:
    explicit CMainWindowFlowerHost(FXTarvoMainWindow& window) : m_window(window) {}
    bool SelectedTarget(FlowerTarget& target) override;
    // A world object as the flower box's target (a vase, or an avatar by its user id).
    static FlowerTarget TargetOf(void* object);
    bool CallMoveFlowerToVase(LONG kind, DWORD vase, DWORD& result) override;
    bool CallSendFlowerToTarget(const std::string& user, LONG kind, DWORD& result) override;
    void PutFlowerIntoVase(void* vase, int slot) override;
    float TickSeconds() const override;
    void PlaySound(LONG id) override;
    void ShowErrorBox(const std::string& text) override;
    void FlowerTemplate(int slot, std::string& name, LONG& field) override;

private:
    FXTarvoMainWindow& m_window;
};

// The player's services in the running client: the inventory's, the four flower
// counts of the replicated private data going to the main window's flower box, and the
// skill uses going to its skill box (MainWindowSocial.cpp).
class CMainWindowServicesUi : public CItemBoxServicesUi {
public:
    CMainWindowServicesUi(FXItemBox& box, FXTarvoMainWindow& window) : CItemBoxServicesUi(box), m_window(window) {}
    void SetFlower(int index, LONG count) override;
    void SetSkill(int index, LONG count) override;
    // The item the main window drags over the 3D view is one of the inventory's.
    bool PointerItemInItemBox() const override;
    void CancelDrag() override;
    // The client's uniform flag of a dress slot (2 to 5), which the profile box counts.
    void SetUniformFlag(int slot) override;

private:
    FXTarvoMainWindow& m_window;
};
