// The place scene's answers from the main window, the renderer and the connection: the
// bar's buttons and boxes a place entry switches, the cursors, the camera box's zoom,
// the swear filter, the status line's figures, the move marker and the background
// depth test that lets the camera turn freely while the avatar is in sight.
#include "ProgramScene.h"

#include "ProgramFurnitureHost.h"

#include <tarvofl/tarvofl.h>

#include "app/Collision.h"
#include "app/GameContext.h"
#include "app/SharedChannels.h"
#include "core/RHMClient.h"
#include "estate/FXEnvironmentInformationBox.h"
#include "objects/Character.h"
#include "objects/FurnitureHost.h"
#include "radedoziraze/KWSocket.h"
#include "scene/GamePass.h"
#include "scene/World.h"
#include "tarvofox/FXApp.h"
#include "tarvofox/FXButtonEx.h"
#include "tarvofox/FXDrawTable.h"
#include "tarvofox/FXIcon.h"
#include "ui/FXCameraDialogBox.h"
#include "ui/FXTarvoMainWindow.h"
#include "world/GraphicObject.h"
#include "world/RenderView.h"

namespace {

FXTarvoMainWindow* SceneMainWindow() { return FXTarvoMainWindow::Instance(); }

// A bar button shown and enabled, or hidden and disabled.
void SwitchBarButton(FXButtonEx* button, bool on)
{
    if (!button) return;
    if (on) {
        button->show();
        button->enable();
    } else {
        button->hide();
        button->disable();
    }
}

void HideDialogIfShown(FXWindow* window)
{
    if (window && window->shown()) window->hide();
}

// The world map dialog's place in the main window's dialog table.
constexpr int kWorldMapPlace = 20;

} // namespace

// True when every corner of the box lies behind the static background: the avatar is
// hidden, so the camera turns back behind it.
bool CProgramPlaceScene::PassesBackgroundDepthTest(const OrientedBox& b) const
{
    if (!g_renderView) return false;
    const float box[12] = {b.origin.x, b.origin.y, b.origin.z, b.edgeA.x, b.edgeA.y, b.edgeA.z,
                           b.edgeB.x,  b.edgeB.y,  b.edgeB.z,  b.edgeC.x, b.edgeC.y, b.edgeC.z};
    return g_renderView->IsBoxUnoccludedBack(box);
}

float CProgramPlaceScene::RoundTripSeconds() const { return static_cast<float>(m_client.GetLatency()) * 0.001f; }
float CProgramPlaceScene::PingMilliseconds() const { return static_cast<float>(m_client.GetLatency()); }

void CProgramPlaceScene::SocketTotals(DWORD out[4]) const
{
    out[0] = CKWSocket::m_totalBytesReceived.load();
    out[1] = CKWSocket::m_totalBytesSent.load();
    out[2] = CKWSocket::m_totalMessagesReceived.load();
    out[3] = CKWSocket::m_totalMessagesSent.load();
}

// The target marker model, stood at the point in world space.
void CProgramPlaceScene::DrawMoveMarker(const Vec3& p)
{
    if (!g_itemPointNode || !g_renderView) return;
    CRenderView& rv = *g_renderView;
    const Matrix4x4 saved = rv.worldMatrix;
    rv.SetMatrix(0, Matrix4x4::Identity());
    g_itemPointNode->SetPosition(p.x, p.y, p.z);
    g_itemPointNode->Render(rv);
    rv.SetMatrix(0, saved);
}

int CProgramPlaceScene::CameraBoxZoomLevel() const
{
    const FXTarvoMainWindow* w = SceneMainWindow();
    return w && w->GetCameraBox() ? w->GetCameraBox()->zoomLevel() : 3;
}

std::string CProgramPlaceScene::FilterSwearWords(const std::string& text) const
{
    std::string filtered = text;
    if (const FXTarvoMainWindow* w = SceneMainWindow()) w->FilterSwearWords(filtered);
    return filtered;
}

void CProgramPlaceScene::DeselectObject()
{
    if (FXTarvoMainWindow* w = SceneMainWindow()) w->DeselectObject();
}

// Busy: the application's wait cursor over the 3D view; otherwise its normal arrow.
void CProgramPlaceScene::SetBusyCursor(bool busy)
{
    FXTarvoMainWindow* w = SceneMainWindow();
    FXApp* app = GetGameContext()->app;
    if (!w || !app) return;
    w->setDefaultCursor(app->getDefaultCursor(busy ? DEF_WAIT_CURSOR : DEF_ARROW_CURSOR));
}

// A request box of the main window is open: the bridge's commands wait.
bool CProgramPlaceScene::BridgeBlocked() const
{
    const FXTarvoMainWindow* w = SceneMainWindow();
    return w && w->IsWaiting();
}

void CProgramPlaceScene::ShowArrivalNotice(const char* text)
{
    if (FXTarvoMainWindow* w = SceneMainWindow()) w->ShowNotice(0, text ? text : "");
}

void CProgramPlaceScene::EnableFog() { flEnable(GL_FOG); }

// This client's frame keeps no effect level of its own: a room entry finds nothing to clear.
void CProgramPlaceScene::ClearFrameEffect() {}

void CProgramPlaceScene::SetLightPosition(const Vec3& p)
{
    if (!g_renderView) return;
    g_renderView->shadowLightPos[0] = p.x;
    g_renderView->shadowLightPos[1] = p.y;
    g_renderView->shadowLightPos[2] = p.z;
}

COleDateTime CProgramPlaceScene::Today() const { return COleDateTime::GetCurrentTime(); }

bool CProgramPlaceScene::MessengerWindowExists() const { return FindMessengerWindow() != nullptr; }

void CProgramPlaceScene::MessengerNotify(int code)
{
    if (FXTarvoMainWindow* w = SceneMainWindow()) w->OnMessengerNotify(static_cast<DWORD>(code), nullptr);
}

void CProgramPlaceScene::SetMapButton(bool on)
{
    if (FXTarvoMainWindow* w = SceneMainWindow()) SwitchBarButton(w->GetMapButton(), on);
}

void CProgramPlaceScene::SetRoomLightButton(bool on)
{
    if (FXTarvoMainWindow* w = SceneMainWindow()) SwitchBarButton(w->GetHomeLightButton(), on);
}

void CProgramPlaceScene::HideRoomEnvironmentBox()
{
    if (FXTarvoMainWindow* w = SceneMainWindow()) HideDialogIfShown(w->GetEnvironmentBox());
}

void CProgramPlaceScene::HideWorldMapDialog()
{
    if (FXTarvoMainWindow* w = SceneMainWindow()) HideDialogIfShown(w->DialogAt(kWorldMapPlace));
}

// ---- what the characters ask of the main window ----

void CProgramCharacterScene::HideTravelMap()
{
    if (auto* host = dynamic_cast<CProgramFurnitureHost*>(&FurnitureHost())) host->HideTravelBox();
}

bool CProgramCharacterScene::IsSelected(const CYCharacter& character) const
{
    const FXTarvoMainWindow* w = SceneMainWindow();
    return w && w->GetSelectedObject() == static_cast<const CYBaseObject*>(&character);
}

// A character going: the main window's selection and hover let go of it.
void CProgramCharacterScene::ForgetCharacter(const CYCharacter& character)
{
    FXTarvoMainWindow* w = SceneMainWindow();
    if (!w) return;
    const void* object = static_cast<const CYBaseObject*>(&character);
    if (w->GetSelectedObject() == object) w->DeselectObject();
    if (w->GetHoveredObject() == object) w->ClearHoveredObject();
}

// The main window's status picture, on the whole screen like the labels.
void CProgramCharacterScene::DrawStatusIcon(int icon, int x, int y)
{
    const FXTarvoMainWindow* w = SceneMainWindow();
    if (!w || icon < 0 || icon >= FXTarvoMainWindow::kStatusIconCount) return;
    const FXIcon* picture = w->GetStatusIcon(icon);
    const drawingfuncs_s& t = fxDrawTable();
    if (!picture || !t.draw2DSprite) return;
    FXPoint32 origin;
    if (t.get2DOrigin) t.get2DOrigin(&origin);
    const FXPoint32 screen;
    if (t.set2DOrigin) t.set2DOrigin(&screen);
    if (t.setClipRectangle) t.setClipRectangle(0, 0, 799, 599);
    t.draw2DSprite(x, y, picture->getWidth(), picture->getHeight(), picture->getMode(), picture->getTexture());
    if (t.set2DOrigin) t.set2DOrigin(&origin);
}
