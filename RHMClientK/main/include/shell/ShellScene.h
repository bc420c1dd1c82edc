// The program's side of the loading pictures, the scene life and the front phase: the
// renderer, the world's loaders, the toolkit and the game window.
#pragma once

#include <functional>

#include "app/FXTarvoFrontWindow.h"
#include "app/FrontWindow.h"
#include "app/LoadingScene.h"
#include "platform/font/FontService.h"
#include "tarvofl/flTypes.h"

class FXApp;

class CRendererLoading : public ILoadingRenderer {
public:
    CRendererLoading(HWND window, HFONT font) : m_window(window), m_font(font) {}
    void Init() override;
    void RenderPrimary() override;
    void SetTextFont() override;
    void SetForeground(int value) override;
    void SetClipRectangle(int left, int top, int right, int bottom) override;
    void Perspective(float fovY, float aspect, float nearValue, float farValue) override;
    void LoadTexture(const char* file, int slot) override;
    int TextureWidth(int slot) override;
    int TextureHeight(int slot) override;
    void ReleaseTexture(int slot) override;
    void FillRectangle(int x, int y, int w, int h, DWORD colour) override;
    void Sprite(int x, int y, int w, int h, int mode, int slot) override;
    void Swap() override;
    bool WindowVisible() override { return true; }
    float IconLoadProgress() override;
    float WarpProgress() override;
    void ShowMainWindow(bool show) override;

private:
    HWND m_window;
    HFONT m_font;
};

// The scene steps over the world's loaders. The game objects and the in-game
// interface come later; until then their steps do nothing.
class CProgramSceneSteps : public ISceneSteps {
public:
    // The in-game interface (the main window) the shell makes once loading is done
    // and takes down with the scene; without them the scene has no interface.
    std::function<void()> createInterface;
    std::function<void()> deleteInterface;

    void LoadIconTable() override;
    void CreateRenderView() override;
    void InitSoundDevice() override;
    void LoadFurnitureBounds() override;
    void PreloadWorldResources() override;
    void InitGameScene() override;
    void ResetRainPhase() override;
    void LoadSelfIlluminationLists() override;
    void CreateToolkitApp() override;
    void ModelCacheShutdownHook() override;
    void DeleteToolkitApp() override;
    void DestroyGameObjects() override;
    void UnloadAllZModels() override;
    void UninitRenderer() override;
    void ReleaseSoundDevice() override;
    void DeleteRenderView() override;
    void DeleteGameContext() override;
};

// The front phase in the game window: the toolkit application with the front window,
// fed with the window's input and drawn into its frames.
class CShellFront : public IFrontHost {
public:
    using Peek = std::function<bool(WindowMessage&)>;
    using Dispatch = std::function<void(const WindowMessage&)>;
    using Presented = std::function<void()>;
    CShellFront(HWND window, HFONT font, Peek peek, Dispatch dispatch, Presented presented)
        : m_window(window), m_font(font), m_peek(std::move(peek)), m_dispatch(std::move(dispatch)),
          m_presented(std::move(presented))
    {
    }
    ~CShellFront() override;

    void InstallToolkitTables() override;
    void CreateFrontWindow() override;
    void WarpToStoredPlace() override;
    void ShowTravelPage(const char* page) override;
    bool PeekMessage(WindowMessage& msg) override { return m_peek(msg); }
    void DispatchMessage(const WindowMessage& msg) override { m_dispatch(msg); }
    void Present() override;
    void ShowMessage(const char* text) override;
    void DeleteToolkitApp() override;
    void ShowStatus(const char* text) override;
    void HideStatus() override {}
    void DeleteFont() override {}

    FXApp* App() const { return m_app; }

private:
    IFrontTravelBox* TravelBox() const { return m_front ? m_front->travelBox() : nullptr; }

    HWND m_window;
    HFONT m_font;
    Peek m_peek;
    Dispatch m_dispatch;
    Presented m_presented; // after each frame the front window shows
    FXApp* m_app = nullptr;
    FXTarvoFrontWindow* m_front = nullptr;
};
