// The one recording fake of the loading pictures' renderer and of the scene steps:
// every renderer call and scene step as text with the fake clock's time, from
// whichever thread made it.
#pragma once

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "app/LoadingScene.h"
#include "platform/Clock.h"

// A fake clock whose sleeps move time and let the other threads run.
class YieldingClock : public platform::IClock {
public:
    DWORD NowMs() override { return m_now.load(); }
    void SleepMs(DWORD ms) override
    {
        // Fake time moves by exactly `ms`, while the real pause is a fixed 50 microseconds that
        // gives other threads a chance to run. Sleeps on several threads add up: two threads that
        // each sleep 10 move the clock by 20.
        m_now.fetch_add(ms);
        std::this_thread::sleep_for(std::chrono::microseconds(50));
    }

private:
    std::atomic<DWORD> m_now{0};
};

// An ordered list of text lines that several threads may write and read at once. Readers get
// copies, so nobody holds a reference into the vector while another thread appends to it.
class CallLog {
public:
    void Add(std::string text)
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_calls.push_back(std::move(text));
    }
    std::vector<std::string> Calls() const
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_calls;
    }
    void Clear()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_calls.clear();
    }
    // The calls that start with a prefix.
    std::vector<std::string> Only(const std::string& prefix) const
    {
        std::vector<std::string> out;
        // Calls() takes the lock and hands back a snapshot, so the matching runs unlocked. Holding
        // m_lock here as well would deadlock, because std::mutex is not recursive. The match is on
        // plain text: "load 1" also finds "load 10 ...", so end the prefix with a space to name
        // one slot.
        for (const std::string& c : Calls())
            if (c.rfind(prefix, 0) == 0) out.push_back(c);
        return out;
    }
    // Waits (real time, bounded) until `count` calls start with the prefix.
    bool WaitFor(const std::string& prefix, size_t count) const
    {
        // Measured on the steady clock and not on the fake one, which stands still unless some
        // thread sleeps on it.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        do {
            if (Only(prefix).size() >= count) return true;
            std::this_thread::sleep_for(std::chrono::microseconds(250));
        } while (std::chrono::steady_clock::now() < deadline);
        // One last look, for a call that was added during the final sleep.
        return Only(prefix).size() >= count;
    }

private:
    // Mutable so that the const readers can lock it.
    mutable std::mutex m_lock;
    std::vector<std::string> m_calls;
};

// Actions are written to the log; questions (texture size, window visibility, progress) are
// answered from values the test sets and leave no line. The log is held by reference and must
// outlive this object.
class RecordingLoadingRenderer : public ILoadingRenderer {
public:
    explicit RecordingLoadingRenderer(CallLog& log) : m_log(log) {}

    void Init() override { m_log.Add("init"); }
    void RenderPrimary() override { m_log.Add("primary"); }
    void SetTextFont() override { m_log.Add("font"); }
    void SetForeground(int value) override { m_log.Add("foreground " + std::to_string(value)); }
    void SetClipRectangle(int l, int t, int r, int b) override { m_log.Add("clip " + Ints({l, t, r, b})); }
    void Perspective(float fov, float aspect, float n, float f) override
    {
        char text[96];
        // Nine significant digits tell any two floats apart, so 0.1f is logged as 0.100000001 and
        // expected text must be written that way.
        std::snprintf(text, sizeof text, "perspective %.9g %.9g %.9g %.9g", fov, aspect, n, f);
        m_log.Add(text);
    }
    void LoadTexture(const char* file, int slot) override { m_log.Add("load " + std::to_string(slot) + " " + file); }
    int TextureWidth(int slot) override { return Size(slot).first; }
    int TextureHeight(int slot) override { return Size(slot).second; }
    void ReleaseTexture(int slot) override { m_log.Add("release " + std::to_string(slot)); }
    void FillRectangle(int x, int y, int w, int h, DWORD colour) override
    {
        char text[96];
        std::snprintf(text, sizeof text, "fill %d %d %d %d 0x%06X", x, y, w, h, static_cast<unsigned>(colour));
        m_log.Add(text);
    }
    void Sprite(int x, int y, int w, int h, int mode, int slot) override
    {
        // The slot comes first in the text although it is the last parameter, so a prefix can
        // select one picture. Sprite(10, 20, 64, 32, 1, 3) at time 500 gives "sprite 3 10 20 64 32
        // 1 t500".
        m_log.Add("sprite " + Ints({slot, x, y, w, h, mode}) + " t" + std::to_string(timeGetTime()));
    }
    void Swap() override { m_log.Add("swap"); }
    bool WindowVisible() override { return visible.load(); }
    float IconLoadProgress() override { return iconProgress.load(); }
    float WarpProgress() override { return warpProgress.load(); }
    void ShowMainWindow(bool show) override { m_log.Add(show ? "show main" : "hide main"); }

    void SetSize(int slot, int w, int h)
    {
        std::lock_guard<std::mutex> guard(m_sizeLock);
        m_sizes[slot] = {w, h};
    }

    // Atomic because a test may change these while another thread is drawing.
    std::atomic<bool> visible{true};
    std::atomic<float> iconProgress{0.5f};
    std::atomic<float> warpProgress{0.25f};

private:
    static std::string Ints(std::initializer_list<int> values)
    {
        std::string out;
        for (int v : values) out += (out.empty() ? "" : " ") + std::to_string(v);
        return out;
    }
    std::pair<int, int> Size(int slot)
    {
        std::lock_guard<std::mutex> guard(m_sizeLock);
        // A lookup with find adds no entry; a slot without a size set reports 0 by 0, even after
        // LoadTexture.
        auto it = m_sizes.find(slot);
        return it == m_sizes.end() ? std::pair<int, int>{0, 0} : it->second;
    }

    CallLog& m_log;
    std::mutex m_sizeLock;
    std::map<int, std::pair<int, int>> m_sizes;
};

class RecordingSceneSteps : public ISceneSteps {
public:
    explicit RecordingSceneSteps(CallLog& log) : m_log(log) {}

    void LoadIconTable() override { Step("LoadIconTable"); }
    void CreateRenderView() override { Step("CreateRenderView"); }
    void InitSoundDevice() override { Step("InitSoundDevice"); }
    void LoadFurnitureBounds() override { Step("LoadFurnitureBounds"); }
    void PreloadWorldResources() override { Step("PreloadWorldResources"); }
    void InitGameScene() override { Step("InitGameScene"); }
    void ResetRainPhase() override { Step("ResetRainPhase"); }
    void LoadSelfIlluminationLists() override { Step("LoadSelfIlluminationLists"); }
    void CreateToolkitApp() override { Step("CreateToolkitApp"); }
    void ModelCacheShutdownHook() override { Step("ModelCacheShutdownHook"); }
    void DeleteToolkitApp() override { Step("DeleteToolkitApp"); }
    void DestroyGameObjects() override { Step("DestroyGameObjects"); }
    void UnloadAllZModels() override { Step("UnloadAllZModels"); }
    void UninitRenderer() override { Step("UninitRenderer"); }
    void ReleaseSoundDevice() override { Step("ReleaseSoundDevice"); }
    void DeleteRenderView() override { Step("DeleteRenderView"); }
    void DeleteGameContext() override { Step("DeleteGameContext"); }

    // A plain string without a lock: set it before the thread that runs the steps starts.
    std::string throwAt;           // the step that throws
    std::atomic<bool> hold{false}; // InitGameScene waits while set

private:
    void Step(const std::string& name)
    {
        // Logged before the wait and the throw, so WaitFor("step InitGameScene", 1) can return
        // while that step is still held, and a step that throws still appears in the log.
        m_log.Add("step " + name);
        if (name == "InitGameScene")
            while (hold.load()) std::this_thread::sleep_for(std::chrono::microseconds(200));
        // Comes after the wait, so a held InitGameScene that is also due to throw does so only
        // once `hold` is cleared. The message is the same for whichever step is named.
        if (name == throwAt) throw std::runtime_error("There is no Item File!!");
    }
    CallLog& m_log;
};
