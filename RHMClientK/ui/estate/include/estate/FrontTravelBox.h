// The front window's travel box: the travel dialog in front-window mode behind the
// front window's view of it. The program hands MakeFrontTravelBox to
// SetFrontTravelBoxMaker.
#pragma once

#include <memory>

#include "app/FXTarvoFrontWindow.h"

class FXWorldMoveBox;

class CFrontTravelBox : public IFrontTravelBox {
public:
    explicit CFrontTravelBox(FXWorldMoveBox* box) : m_box(box) {}
    void WarpToStoredPlace() override;
    // The front window opens the world page with zone 0.
    void ChangePage(const char* page) override;
    void Show() override;
    void SetBusyCursor(FXCursor* cursor) override;
    FXWorldMoveBox* box() const { return m_box; }

private:
    FXWorldMoveBox* m_box = nullptr; // lives in the window tree
};

std::unique_ptr<IFrontTravelBox> MakeFrontTravelBox(FXApp* app, FXTarvoFrontWindow* owner,
                                                    const FrontTravelBoxArgs& args);
