#include "ShellScene.h"

#include "ui/FXTarvoMainWindow.h"

#include "ProgramScene.h"
#include "ProgramWiring.h"
#include "platform/Trace.h"
#include "scene/GamePass.h"

#include <cstdio>

#include "app/FXTarvoFrontWindow.h"
#include "app/GameContext.h"
#include "app/SoundFrontEnd.h"
#include "core/RHMClient.h"
#include "estate/FrontTravelBox.h"
#include "platform/Notice.h"
#include "tarvofl/tarvofl.h"
#include "tarvofox/FXApp.h"
#include "tarvofox/ToolkitBridge.h"
#include "tarvofox/ToolkitTarvofl.h"
#include "world/Frame.h"
#include "world/InterfaceIcons.h"
#include "world/Materials.h"
#include "world/RenderView.h"
#include "world/Terrain.h"
#include "world/WorldPreload.h"
#include "world/ZModel.h"

// ---- renderer --------------------------------------------------------------------

void CRendererLoading::Init() { flInit(m_window, nullptr); }
void CRendererLoading::RenderPrimary() { flRenderPrimary(); }
void CRendererLoading::SetTextFont() { flsetTextFont(m_font); }
void CRendererLoading::SetForeground(int value) { flsetForeground(static_cast<COLORREF>(value)); }
void CRendererLoading::SetClipRectangle(int left, int top, int right, int bottom)
{
    flsetClipRectangle(left, top, right, bottom);
}
void CRendererLoading::Perspective(float fovY, float aspect, float nearValue, float farValue)
{
    // The projection's screen scale is taken from the viewport: the whole screen.
    flViewport(0, 0, 800, 600);
    fluPerspective(fovY, aspect, nearValue, farValue);
}
void CRendererLoading::LoadTexture(const char* file, int slot) { LoadTextureAs(file, slot); }
int CRendererLoading::TextureWidth(int slot) { return flTexWidth(slot); }
int CRendererLoading::TextureHeight(int slot) { return flTexHeight(slot); }
void CRendererLoading::ReleaseTexture(int slot) { ReleaseTextureSlot(slot); }
void CRendererLoading::FillRectangle(int x, int y, int w, int h, DWORD colour)
{
    flDraw2DFillRectangle(x, y, w, h, colour);
}
void CRendererLoading::Sprite(int x, int y, int w, int h, int mode, int slot)
{
    flDraw2DSprite(x, y, w, h, mode, slot);
}
void CRendererLoading::Swap() { flSwapBuffer(nullptr); }
float CRendererLoading::IconLoadProgress() { return GetIconLoadProgress(); }
float CRendererLoading::WarpProgress() { return static_cast<float>(GetWarpProgress()); }
// The loading pictures take the screen from the main window while they play (before
// the main window is built there is nothing to hide).
void CRendererLoading::ShowMainWindow(bool show)
{
    FXTarvoMainWindow* w = FXTarvoMainWindow::Instance();
    if (!w) return;
    if (show) w->show();
    else w->hide();
}

// ---- scene -------------------------------------------------------------------------

void CProgramSceneSteps::LoadIconTable() { ::LoadIconTable(); }
void CProgramSceneSteps::CreateRenderView() { ::CreateRenderView(); }
void CProgramSceneSteps::InitSoundDevice() { ::InitSoundDevice(nullptr, nullptr); }
void CProgramSceneSteps::LoadFurnitureBounds() { ::LoadFurnitureBounds(); }
void CProgramSceneSteps::PreloadWorldResources() { ::PreloadWorldResources(); }
void CProgramSceneSteps::InitGameScene()
{
    if (!g_renderView) return;
    // The world reads its weather and switches its lamps through the scene's hooks
    // while it is built.
    InstallSceneSeams();
    ::InitGameScene(*g_renderView);
}
void CProgramSceneSteps::DestroyGameObjects() { ::DestroyGameObjects(); }
void CProgramSceneSteps::ResetRainPhase() { ::ResetRainPhase(); }
void CProgramSceneSteps::LoadSelfIlluminationLists() { ::LoadSelfIlluminationLists(); }
void CProgramSceneSteps::ModelCacheShutdownHook() { ::ShutdownHook(); }
void CProgramSceneSteps::UnloadAllZModels() { ::UnloadAllZModels(); }
void CProgramSceneSteps::CreateToolkitApp()
{
    if (createInterface) createInterface();
}
void CProgramSceneSteps::DeleteToolkitApp()
{
    if (deleteInterface) deleteInterface();
}
void CProgramSceneSteps::UninitRenderer() { flUninit(); }
void CProgramSceneSteps::ReleaseSoundDevice() { ::ReleaseSoundDevice(); }
void CProgramSceneSteps::DeleteRenderView() { DestroyRenderView(); }
void CProgramSceneSteps::DeleteGameContext() { ::DeleteGameContext(); }

// ---- front phase ---------------------------------------------------------------------

CShellFront::~CShellFront() { DeleteToolkitApp(); }

void CShellFront::InstallToolkitTables()
{
    InstallToolkitRenderer();
    InstallToolkitDrawFunctions();
    InstallToolkitExtraFunctions();
}

void CShellFront::CreateFrontWindow()
{
    ToolkitAppHandles handles;
    handles.window = m_window;
    handles.font = m_font;
    FXMainWindow* main = nullptr;
    m_app = ::CreateToolkitApp(
        handles, [](FXApp* app) { return new FXTarvoFrontWindow(app); }, &main);
    m_front = dynamic_cast<FXTarvoFrontWindow*>(main);
    if (main) main->show();
    platform::Trace("qvld: the front window is shown\n");
}

void CShellFront::WarpToStoredPlace()
{
    if (IFrontTravelBox* box = TravelBox()) box->WarpToStoredPlace();
}

void CShellFront::ShowTravelPage(const char* page)
{
    if (IFrontTravelBox* box = TravelBox()) {
        box->ChangePage(page);
        box->Show();
    }
}

void CShellFront::Present()
{
    // The travel map's windows follow the server's answers between events: their
    // update pass runs every frame.
    if (m_app) m_app->refresh();
    FlushToolkitAndOverlay(m_app, 0);
    flSwapBuffer(nullptr);
    if (m_presented) m_presented();
}

void CShellFront::ShowMessage(const char* text) { MessageBoxA(nullptr, text, "", MB_OK); }

void CShellFront::DeleteToolkitApp()
{
    // A stop before the front window (a bad place type) made no application, and the
    // drawing bridge was never installed: nothing to take down.
    if (!m_app) return;
    delete m_app; // the root takes the front window with it
    m_app = nullptr;
    m_front = nullptr;
    // The drawing bridge must not keep a font of the application just deleted.
    ToolkitSetTextFont(nullptr);
}

void CShellFront::ShowStatus(const char* text)
{
    if (text && *text) platform::Trace("qvld: %s\n", text);
}
