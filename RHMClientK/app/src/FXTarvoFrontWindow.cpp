/*
 * Builds the front window from two cursors, a tooltip and a travel box that comes from an
 * installed maker. SetFrontTravelBoxMaker has to run before a window is constructed, because the
 * constructor fetches the maker and calls it at once. The cursors are made first since the box is
 * handed both: one in its arguments, the other once the box exists.
 */
#include "app/FXTarvoFrontWindow.h"

#include <fstream>
#include <iterator>
#include <vector>

#include "app/Strings.h"
#include "platform/PathResolver.h"
#include "platform/Seam.h"
#include "tarvofox/FXApp.h"
#include "tarvofox/FXIcon.h"
#include "tarvofox/FXToolTip.h"

namespace {

FrontTravelBoxMaker g_maker;

constexpr int kTravelBoxTitle = 1064;

// The animated clock cursor; a stock cursor when the file is missing or bad.
FXCursor* LoadBusyCursor(FXApp* app)
{
    auto* cursor = new FXCursor(app);
    const auto path = platform::ResolveInstallFile("Data\\clock.ani");
    if (!path) return cursor;
    std::ifstream in(*path, std::ios::binary);
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!bytes.empty()) fxReadAniCursor(bytes.data(), bytes.size(), *cursor);
    return cursor;
}

const FXMapEntry FXTarvoFrontWindowMap[] = {
    TFX_MAPFUNC(35, 51, FXTarvoFrontWindow::onSwallow),
};

} // namespace

TFX_IMPLEMENT(FXTarvoFrontWindow, FXMainWindow, FXTarvoFrontWindowMap, TFX_COUNT(FXTarvoFrontWindowMap))

void SetFrontTravelBoxMaker(FrontTravelBoxMaker maker) { g_maker = std::move(maker); }

FXTarvoFrontWindow::FXTarvoFrontWindow(FXApp* app)
    : FXMainWindow(app, "TarvoFront", nullptr, nullptr, kFrontWindowOptions, 0, 0, 0, 0, 4, 4)
{
    m_stockCursor = new FXCursor(app, kFrontStockCursor);
    m_busyCursor = LoadBusyCursor(app);
    FrontTravelBoxArgs args;
    args.title = GetUiString(kTravelBoxTitle);
    args.cursor = m_stockCursor;
    const FrontTravelBoxMaker& maker =
        platform::InstalledSeam(g_maker, "the front window's travel box maker (SetFrontTravelBoxMaker)");
    m_box = maker(app, this, args);
    // The maker may return no box; the window is then still built, only without one.
    if (m_box) m_box->SetBusyCursor(m_busyCursor);
    m_tip = new FXToolTip(app);
    m_tip->setBackColor(FXRGB(1, 1, 1));
}

FXTarvoFrontWindow::~FXTarvoFrontWindow()
{
    // The box was given pointers to both cursors, so it has to go before they are deleted.
    m_box.reset();
    delete m_stockCursor;
    delete m_busyCursor;
}

void FXTarvoFrontWindow::create()
{
    // The cursors are ready from their construction; only the window is made here.
    FXMainWindow::create();
}
