// What a world change does to the main window: the selected and pointed-at objects
// are dropped, the notice line reset, the world's kind told, the chat bar shown at
// the bottom left and the dialogs hidden. Bound to the world's host while the main
// window lives; without a main window nothing happens.
#pragma once

#include "scene/World.h"

class CMainWindowWorldSteps : public IWorldMainWindow {
public:
    bool HasMainWindow() override;
    void DeselectObject() override;
    // The main window lets go of an object that leaves the world (selected or pointed at).
    void ForgetObject(CYBaseObject* object) override;
    void ShowNotice(int kind, const char* text) override;
    void CloseInteriorDialogs() override;
    void OnWorldKind(bool outdoor) override;
    void ShowChatBar() override;
    void HideDialogs() override;
};
