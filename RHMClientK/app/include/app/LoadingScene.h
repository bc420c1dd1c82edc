// Loading the world data on a thread of its own while the front window runs, the
// loading pictures drawn by a third thread while the main thread is blocked (after
// the front window, and during every move), and the life of the scene objects.
//
// The threads share only the flags below, all atomic. The picture thread polls them
// in 10 ms sleeps on the program's clock, so tests drive it with a fake clock.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Types.h"

// What the picture thread, the renderer start and the scene life do to the renderer,
// the windows and the interface. The program forwards to the renderer for the game
// session; tests record. Used before it was installed, it stops the program naming
// the seam (platform/Seam.h).
// Called from the loader, picture and main threads; the renderer allows a texture to
// be loaded on one thread while another draws.
class ILoadingRenderer {
public:
    virtual ~ILoadingRenderer() = default;
    // Renderer start.
    virtual void Init() = 0;
    virtual void RenderPrimary() = 0;
    virtual void SetTextFont() = 0;
    virtual void SetForeground(int value) = 0;
    virtual void SetClipRectangle(int left, int top, int right, int bottom) = 0;
    virtual void Perspective(float fovY, float aspect, float nearValue, float farValue) = 0;
    // Pictures.
    virtual void LoadTexture(const char* file, int slot) = 0;
    virtual int TextureWidth(int slot) = 0;
    virtual int TextureHeight(int slot) = 0;
    virtual void ReleaseTexture(int slot) = 0;
    virtual void FillRectangle(int x, int y, int w, int h, DWORD colour) = 0;
    virtual void Sprite(int x, int y, int w, int h, int mode, int slot) = 0;
    // Copies the frame into the game window.
    virtual void Swap() = 0;
    virtual bool WindowVisible() = 0;
    // The progress of the bar: the interface icons while the intro shows, else the move.
    virtual float IconLoadProgress() = 0;
    virtual float WarpProgress() = 0;
    // The in-game main window, hidden while a move's picture shows.
    virtual void ShowMainWindow(bool show) = 0;
};
void SetLoadingRenderer(ILoadingRenderer* renderer);

// The parameters of one loading picture; the picture thread keeps its own copy.
struct LoadingAnimationParams {
    int32_t pictureCount = 0;
    int32_t x = -1; // -1 centres the main picture in 800 x 600
    int32_t y = -1;
    int32_t delayMs = 0;
    uint8_t animMode = 0; // 0 intro, 1 rotating pictures, 2 building with bar, 3 outside with bar
};

inline constexpr int kFirstPictureSlot = 10461; // picture k in slot 10461 + k; the second is the bar
inline constexpr int kMaxPictureName = 49;
inline constexpr int kMaxPictures = 8;

// The process-wide flags the three threads share.
struct LoadingFlags {
    std::atomic<bool> animationRunning{false};
    std::atomic<bool> animationDrawing{false};
    std::atomic<bool> introPhase{true};  // until the first picture stops
    std::atomic<bool> frontPhase{true};  // until the front window's loop ends
    std::atomic<bool> loaderDone{false}; // the loader thread has ended (also after a failure)
    std::atomic<bool> loaderFailed{false};
    std::atomic<bool> loaderStopped{false}; // the loader ended early for a quit: the world is half made
};
LoadingFlags& GetLoadingFlags();
// Back to the start-of-program state (tests; no thread may run).
void ResetLoadingFlags();

// Refused with an error box while another picture runs. Names longer than 49
// characters are cut; at most kMaxPictures pictures.
void StartLoadingAnimation(const std::vector<std::string>& pictures, const LoadingAnimationParams& params,
                           bool enabled);
// Ends the picture: the thread finishes its drawing (or never starts one) before the
// slots go; shows the main window again except after the intro.
void StopLoadingAnimation();
// Waits for the picture thread to end (shut-down).
void JoinLoadingAnimation();

// The renderer start of the game window: primary surface, interface font,
// foreground 150, clip rectangle and the 45 degree perspective.
void InitRenderer();

// The scene steps the loader and the scene life run, in the order they run them; the
// program installs them for the game session, and a step run before stops the program
// naming the seam.
class ISceneSteps {
public:
    virtual ~ISceneSteps() = default;
    // y_create_scene
    virtual void LoadIconTable() = 0;
    virtual void CreateRenderView() = 0;
    virtual void InitSoundDevice() = 0;
    // the loader thread
    virtual void LoadFurnitureBounds() = 0;
    virtual void PreloadWorldResources() = 0;
    virtual void InitGameScene() = 0;
    virtual void ResetRainPhase() = 0;
    virtual void LoadSelfIlluminationLists() = 0;
    // y_finish_loading
    virtual void CreateToolkitApp() = 0;
    // shut-downs
    virtual void ModelCacheShutdownHook() = 0;
    virtual void DeleteToolkitApp() = 0;
    virtual void DestroyGameObjects() = 0;
    virtual void UnloadAllZModels() = 0;
    virtual void UninitRenderer() = 0;
    virtual void ReleaseSoundDevice() = 0;
    virtual void DeleteRenderView() = 0;
    virtual void DeleteGameContext() = 0;
};
void SetSceneSteps(ISceneSteps* steps);

void y_create_scene();
// Starts the loader thread: the intro picture, then the world data. A step that
// throws ends the loader with loaderFailed set (its text kept for the main thread).
void y_start_thread();
// Waits (10 ms polls) for the loader, builds the in-game interface (unless a quit
// stopped the loader early) and stops the intro. False when the loader failed: its
// text has been shown and the game quits.
bool y_finish_loading();
// The loader's failure text ("" when it did not fail).
std::string LoaderFailureText();
// Waits for the loader thread to end (10 ms polls, then joined).
void WaitForLoader();
// After the front window quits / after the game loop. Each runs at most once between
// two y_create_scene calls; a second call does nothing.
void y_shutdown_scene();
void y_shutdown_game();
