// The front window: a toolkit top window holding the travel box, from which the user
// picks the first place after the log-on.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "tarvofox/FXTopWindow.h"

class FXCursor;
class FXToolTip;

// What the front phase needs of the travel box. The travel dialog's own class sits
// behind it; the front window owns this adapter, the box itself lives in the window
// tree.
class IFrontTravelBox {
public:
    virtual ~IFrontTravelBox() = default;
    // Moves to the place stored for the user (queues a bridge command when allowed).
    virtual void WarpToStoredPlace() = 0;
    virtual void ChangePage(const char* page) = 0;
    virtual void Show() = 0;
    virtual void SetBusyCursor(FXCursor* cursor) = 0;
};

// What the travel box is built with; the maker loads the box's own icons (its head
// and close button) first of all.
struct FrontTravelBoxArgs {
    std::string title; // language string 1064
    int a = 12, b = 1, c = 1;
    FXCursor* cursor = nullptr; // the stock cursor
};
class FXTarvoFrontWindow;
using FrontTravelBoxMaker =
    std::function<std::unique_ptr<IFrontTravelBox>(FXApp*, FXTarvoFrontWindow*, const FrontTravelBoxArgs&)>;
// The maker the front window uses; building the window before one was installed stops
// the program naming the seam (platform/Seam.h).
void SetFrontTravelBoxMaker(FrontTravelBoxMaker maker);

inline constexpr FXuint kFrontWindowOptions = 0xFC0000;
inline constexpr FXuint kFrontStockCursor = 195;

class FXTarvoFrontWindow : public FXMainWindow {
    TFX_DECLARE(FXTarvoFrontWindow)
public:
    explicit FXTarvoFrontWindow(FXApp* app);
    ~FXTarvoFrontWindow() override;
    void create() override;

    // The toolkit message (35, 51) is swallowed here.
    long onSwallow(FXObject*, FXSelector, void*) { return 1; }

    IFrontTravelBox* travelBox() const { return m_box.get(); }
    FXCursor* stockCursor() const { return m_stockCursor; }
    FXCursor* busyCursor() const { return m_busyCursor; }
    FXToolTip* toolTip() const { return m_tip; }

protected:
    FXTarvoFrontWindow() = default;

private:
    std::unique_ptr<IFrontTravelBox> m_box;
    FXCursor* m_stockCursor = nullptr;
    FXCursor* m_busyCursor = nullptr;
    FXToolTip* m_tip = nullptr; // a shell of the application: goes with it
};
