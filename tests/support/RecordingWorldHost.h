// The one recording fake of the world's host: everything the world asks of its
// surroundings (the main window, the avatar and camera, sound, the server) is kept as
// a line in `calls`, in order; the answers come from the public fields, or the
// server's from a real connection and the main window's from the program's steps the
// test hands it.
#pragma once

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "objects/BaseObject.h"
#include "scene/World.h"

class RecordingWorldHost : public IWorldHost {
public:
    bool HasMainWindow() override { return window ? window->HasMainWindow() : mainWindow; }
    void DeselectObject() override
    {
        Log("deselect");
        if (window) window->DeselectObject();
    }
    void ForgetObject(CYBaseObject* o) override
    {
        Log("forget " + std::string(o->name));
        if (window) window->ForgetObject(o);
    }
    void ShowNotice(int kind, const char* text) override
    {
        Log("notice " + std::to_string(kind) + " '" + text + "'");
        if (window) window->ShowNotice(kind, text);
    }
    void CloseInteriorDialogs() override
    {
        Log("close interior");
        if (window) window->CloseInteriorDialogs();
    }
    void OnWorldKind(bool outdoor) override
    {
        Log(outdoor ? "outdoor" : "indoor");
        if (window) window->OnWorldKind(outdoor);
    }
    void ShowChatBar() override
    {
        Log("chat bar");
        if (window) window->ShowChatBar();
    }
    void HideDialogs() override
    {
        Log("hide dialogs");
        if (window) window->HideDialogs();
    }
    void LeaveFurnitureIfOn(CYBaseObject* o) override { Log("leave " + std::string(o->name)); }
    void SetAvatarPosition(const Vec3& p) override { Log("avatar at " + Text(p)); }
    void SetAvatarWalkTarget(const Vec3& p) override { Log("walk to " + Text(p)); }
    void SetAvatarAzimuth(float a) override { Log("azimuth " + Num(a)); }
    void ResetCameraView() override { Log("camera behind"); }
    void SetCameraEyeAndTarget(const Vec3& e, const Vec3& t) override { Log("camera " + Text(e) + " " + Text(t)); }
    void ResetIdleTimer() override { Log("idle"); }
    void ClearMerchantScenes() override { Log("merchants"); }
    void SetTreeSeason(LONG s) override { Log("season " + std::to_string(s)); }
    LONG AccountWord() override { return accountWord; }
    bool FindReplicatedFurniture(DWORD id, ReplicatedFurnitureInfo& out) override
    {
        const auto it = replicated.find(id);
        if (it == replicated.end()) return false;
        out = it->second;
        return true;
    }
    DWORD PlayEffect(LONG id, float) override
    {
        Log("sound " + std::to_string(id));
        return 1;
    }
    DWORD PlayMusicTrack(LONG track) override
    {
        Log("play " + std::to_string(track));
        return static_cast<DWORD>(100 + track);
    }
    void StopSound(LONG id) override { Log("stop " + std::to_string(id)); }
    void SetSoundVolume(LONG handle, float v, bool music) override
    {
        Log("volume " + std::to_string(handle) + " " + Num(v) + (music ? " midi" : ""));
    }
    CString UserName() override { return server ? server->UserName() : CString(userName.c_str()); }
    bool GetPlayerPrivilege(const CString& user, DWORD& result, bool& anywhere) override
    {
        Log("server GetPlayerPrivilege " + std::string(user));
        if (server) return server->GetPlayerPrivilege(user, result, anywhere);
        result = privilegeResult;
        anywhere = placeAnywhere;
        return transportUp;
    }
    bool PlaceObject(DWORD id, const Vec3& p, float angle, DWORD& result) override
    {
        Log("server PlaceObject " + std::to_string(id) + " " + Text(p) + " " + Num(angle));
        if (server) return server->PlaceObject(id, p, angle, result);
        result = serverResult;
        return transportUp;
    }
    bool MoveItemIntoInventory(DWORD id, const CString& user, DWORD& result) override
    {
        Log("server MoveItemIntoInventory " + std::to_string(id) + " " + std::string(user));
        if (server) return server->MoveItemIntoInventory(id, user, result);
        result = serverResult;
        return transportUp;
    }

    static std::string Num(float v)
    {
        char b[32];
        std::snprintf(b, sizeof b, "%g", static_cast<double>(v));
        return b;
    }
    static std::string Text(const Vec3& p) { return "(" + Num(p.x) + "," + Num(p.y) + "," + Num(p.z) + ")"; }
    void Log(const std::string& line) { calls.push_back(line); }
    // The lines that begin with the prefix.
    std::vector<std::string> With(const std::string& prefix) const
    {
        std::vector<std::string> out;
        for (const auto& c : calls)
            if (c.rfind(prefix, 0) == 0) out.push_back(c);
        return out;
    }

    std::vector<std::string> calls;
    std::string userName = "player";
    // When set, the server calls go on to it (a real connection) after being recorded.
    IWorldServerCalls* server = nullptr;
    // When set, the main window's steps go on to it (the program's) after being recorded.
    IWorldMainWindow* window = nullptr;
    std::map<DWORD, ReplicatedFurnitureInfo> replicated;
    bool mainWindow = false;
    bool transportUp = true;
    DWORD privilegeResult = 2;
    bool placeAnywhere = true;
    DWORD serverResult = 0;
    LONG accountWord = 0;
};
