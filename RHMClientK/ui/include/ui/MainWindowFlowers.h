// The flower box's host in the running client (see MainWindowFlowers.cpp).
#pragma once

#include "ui/FlowerBox.h"

class FXTarvoMainWindow;

class CMainWindowFlowerHost : public IFlowerBoxHost {
public:
    explicit CMainWindowFlowerHost(FXTarvoMainWindow& window) : m_window(window) {}
    bool SelectedTarget(FlowerTarget& target) override;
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
