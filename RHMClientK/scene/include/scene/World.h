// The client's one scene: the world list, the world shown now with its terrain
// block, a fixed quadtree over the outdoor area holding the static scenery, the
// objects placed in the world as its children, and the world's lighting, weather
// and music.
//
// World numbers: -1 no world yet; 0 to 9998 outdoor worlds; 9999 and above rooms.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/Collision.h"
#include "app/Maths.h"
#include "objects/BaseObject.h"
#include "platform/CString.h"
#include "world/WorldFiles.h"

class CYBlock;
class CYItemObject;
class CRenderView;

inline constexpr LONG kNoWorld = -1;
inline constexpr LONG kRoomWorldStart = 9999;

// ---- process-wide values of the world ----
class CYWorld;
extern CYWorld* g_loadedWorld; // the loaded world: it files itself here when made and clears it when deleted
// The loaded world, or null when no world is loaded: before the program enters its
// first world, across a world change (the old world deleted, the next not yet made)
// and after shut-down released it. Whatever may run then asks here.
CYWorld* LoadedWorld();
extern BYTE g_worldReady;       // 0 from a world change until the new world was entered
extern BYTE g_canPlaceOutdoors; // the server lets the user put objects down outside
extern LONG g_fogStart;         // fog start distance x 512
extern float g_fogDensity;      // fraction of 255
extern float g_fogColour[3];    // 0..1
extern Vec3 g_sunDirections[4]; // unit vectors towards the sun
void InitSunDirections();

// The replicated record behind a storage or a vase, as the world reads it.
struct ReplicatedFurnitureInfo {
    LONG containedCount = 0;
    LONG flowerCount = 0; // noofFlowersInVase
    LONG flowerType = -1; // flowerTypeInVase
};

// The world's calls to the game server: the log-on name, the outdoor-placement
// privilege, putting an object down and taking it back into the inventory. Each
// call answers false on a transport failure.
class IWorldServerCalls {
public:
    virtual ~IWorldServerCalls() = default;
    virtual CString UserName() = 0;
    virtual bool GetPlayerPrivilege(const CString& user, DWORD& result, bool& placeAnywhere) = 0;
    virtual bool PlaceObject(DWORD id, const Vec3& position, float angle, DWORD& result) = 0;
    virtual bool MoveItemIntoInventory(DWORD id, const CString& user, DWORD& result) = 0;
};

// What a world change and a leaving object do to the main window.
class IWorldMainWindow {
public:
    virtual ~IWorldMainWindow() = default;
    virtual bool HasMainWindow() = 0;
    // Drops the selected object and clears the pointed-at one.
    virtual void DeselectObject() = 0;
    // Clears the pointed-at and the selected object when either is this one.
    virtual void ForgetObject(CYBaseObject* object) = 0;
    virtual void ShowNotice(int kind, const char* text) = 0;
    // Applies the interior dialog's preview and hides it, hides its second window.
    virtual void CloseInteriorDialogs() = 0;
    virtual void OnWorldKind(bool outdoor) = 0;
    // Shows the chat bar at x 1, y 599 minus its height.
    virtual void ShowChatBar() = 0;
    virtual void HideDialogs() = 0;
};

// What the world asks of the parts of the client around it: the main window and the
// server (above), the local avatar, the camera, the merchants, the replicated
// objects and sound.
class IWorldHost : public IWorldServerCalls, public IWorldMainWindow {
public:
    ~IWorldHost() override = default;

    // ---- local avatar and camera ----
    // The avatar leaves the object when it sits or lies on it, and stops its action.
    virtual void LeaveFurnitureIfOn(CYBaseObject* object) = 0;
    virtual void SetAvatarPosition(const Vec3& position) = 0;
    virtual void SetAvatarWalkTarget(const Vec3& target) = 0;
    virtual void SetAvatarAzimuth(float azimuth) = 0;
    virtual void ResetCameraView() = 0;
    virtual void SetCameraEyeAndTarget(const Vec3& eye, const Vec3& target) = 0;
    virtual void ResetIdleTimer() = 0;
    virtual void ClearMerchantScenes() = 0;
    // The trees' season value (season x 10 plus a blend fraction).
    virtual void SetTreeSeason(LONG value) = 0;

    // ---- log-on and replicated objects ----
    // The account word of the log-on record.
    virtual LONG AccountWord() = 0;
    virtual bool FindReplicatedFurniture(DWORD id, ReplicatedFurnitureInfo& out) = 0;

    // ---- sound ----
    virtual DWORD PlayEffect(LONG id, float volume) = 0;
    // A looping track; the handle it plays under.
    virtual DWORD PlayMusicTrack(LONG track) = 0;
    virtual void StopSound(LONG id) = 0;
    virtual void SetSoundVolume(LONG handle, float volume, bool music) = 0;
};

struct QuadtreeCell {
    QuadtreeCell* children[4] = {};
    Vec3 regionMin, regionMax;
    Vec3 contentMin{1e8f, 1e8f, 1e8f}, contentMax{-1e8f, -1e8f, -1e8f};
    LONG objectCount = 0;
    CYBaseObject* firstObject = nullptr;
    QuadtreeCell* parent = nullptr;

    void EmptyContent()
    {
        contentMin = {1e8f, 1e8f, 1e8f};
        contentMax = {-1e8f, -1e8f, -1e8f};
    }
    BoxBounds Content() const { return {contentMin, contentMax}; }
};

inline constexpr int kQuadtreeCells = 341;
inline constexpr int kRainDrops = 99;
inline constexpr int kSnowFlakes = 999;

struct RainDrop {
    BYTE speed = 0;
    Vec3 position;
    SHORT state = 0; // 0 free, 1 splashing, 100 falling
};
struct SnowFlake {
    Vec3 position, velocity;
    SHORT state = 0; // 0 free, 1..20 lying, 100 falling
};
extern RainDrop g_rainDrops[kRainDrops];
extern SnowFlake g_snowFlakes[kSnowFlakes];

Vec3 Vec3Min(const Vec3& a, const Vec3& b);
Vec3 Vec3Max(const Vec3& a, const Vec3& b);
bool Vec3AllLessEqual(const Vec3& a, const Vec3& b);

class CYWorld : public KindOf<CYObject, CLASS_WORLD>, public IWorldFileSink {
public:
    // The host is kept for the world's life. Reads the world list.
    explicit CYWorld(IWorldHost& host);
    ~CYWorld() override;
    CYWorld(const CYWorld&) = delete;

    // ---- the game-object face ----
    void TraceTest(TraceQuery& trace, IObjectView& view) override;
    // The whole world's drawing (terrain block, children, scenery in the background
    // pass, weather in the frame pass); never continues below.
    bool DrawSelf(IObjectView& view) override;
    void Update() override;
    void ReleaseGraphics() override;

    // ---- quadtree ----
    void BuildTree();
    // Places the scenery object and links it into the leaf holding p; p is clamped
    // into the root region in place.
    void AddToTree(CYBaseObject* object, Vec3& p, float angle);
    bool RemoveFromTree(CYBaseObject* object);
    void ClearTree();
    void DrawTreeCell(IObjectView& view, QuadtreeCell* cell);
    void TraceTreeCell(QuadtreeCell* cell, TraceQuery& trace, IObjectView& view);
    bool RelinkInTree(CYBaseObject* object);
    void RecomputeTreeBounds();
    bool IsInsideRoot(const CYBaseObject* object, const Vec3& p) const;
    bool PlaceOrInsert(CYBaseObject* object, Vec3& p, float angle);
    bool TakeOrRemove(CYBaseObject* object);
    // The leaf index of a point after clamping (what AddToTree would pick).
    int LeafIndexOf(Vec3 p) const;

    // ---- children ----
    CYBaseObject* AddObject(LONG itemId, float x, float y, float z, float angle, DWORD objectId,
                            const char* displayName);
    bool RemoveObject(DWORD objectId);
    void InvalidateIfPresent(DWORD objectId);

    // ---- world change, placement and ground (WorldChange.cpp) ----
    void ChangeWorld(LONG n, LONG placeCode);
    bool PlaceObject(TraceQuery& query, CYItemObject* object, float angle);
    bool PlaceObjectAt(const Vec3& p, CYItemObject* object, float angle);
    bool TakeBackFurniture(TraceQuery& query, bool notify);
    bool TakeBackObject(CYBaseObject* object);
    void ResetCamera();
    // Where the place's furniture stands (the world's furniture objects).
    std::vector<Vec3> FurniturePositions() const;
    float GetGroundHeight(float x, float y) const;
    LONG GetCellValue(float x, float y) const;
    bool IsWaterTile(LONG tile) const;
    bool IsMarkedTile(LONG tile) const;
    bool WorldToCell(float x, float y, float z, LONG& column, LONG& row) const;
    float GetGroundLight(float x, float y, float z) const;
    void SetSeason(LONG value);
    void SetTitle(const char* text) { title = text ? text : ""; }

    // ---- world files ----
    bool LoadFiles();
    int FindWorldIndex(LONG worldId) const { return worldList.FindWorldIndex(worldId); }
    LONG GetWorldSize(bool isWidth, int index) const;
    LONG GetCellSize() const { return 32; }
    bool SaveWorldFiles() { return true; }
    LONG FindItemIdByName(const char* name) override;
    void AddWorldObject(LONG id, const WorldFileEntry& entry) override;
    void SetWorldModel(const char* modelName) override;
    void AddSceneryObject(LONG id, const WorldFileEntry& entry) override;

    // ---- lighting, weather, music (WorldLight.cpp, WorldWeather.cpp) ----
    void InterpolateLightKey(int hour, int minute, LightKey& out) const;
    void LightingStep();
    void SetWeather(LONG flags);
    void SetWeatherCounts(SHORT rain, SHORT snow)
    {
        rainCount = rain;
        snowCount = snow;
    }
    void DrawWeather(IObjectView& view);
    // The snow cover's step of one frame pass of dt seconds; true when the level changed.
    bool StepSnowCover(float dt);
    void PlayMusic(LONG track, bool keep);
    void StopMusic();
    void MuteMusic();
    void UnmuteMusic();
    bool IsMusicTrackValid() const;
    void SetMusicVolume(float volume);
    const char* GetAreaName() const;

    // ---- what the program's scene hooks read of the world ----
    LONG WorldNumber() const { return worldNumber; }
    LONG Weather() const { return weatherFlags; }
    // Depth-first over the objects, each with the position of its node.
    void WalkWorldObjects(const std::function<void(CYBaseObject&, const Vec3&)>& visit);
    void SwitchLamps(bool on, const std::function<void(const Vec3&)>& lit);
    void RefreshSceneTree();

    IWorldHost& Host() { return *m_host; }

    CYBlock* block = nullptr;
    LONG lastLightHour = -1;
    LONG lastLightStep = -1;
    WorldList worldList;
    SHORT rainCount = 0;
    SHORT snowCount = 0;
    float snowTimer = 0, meltTimer = 0;
    LONG snowLevel = 2;
    LONG meltBase = 0, snowBase = 2;
    LONG weatherFlags = 0;
    SHORT weatherFlags16 = 0;
    LONG placeCode = 0;
    std::map<LONG, LightKey> lightKeys;
    LightKey currentLight;
    LONG musicTrack = -1;
    LONG musicHandle = -1;
    BYTE musicMuted = 0;
    QuadtreeCell* root = nullptr;
    QuadtreeCell* cells = nullptr; // kQuadtreeCells, allocated once
    BYTE worldReady = 1;
    LONG entryPortalId = 0;
    Vec3 startPosition;
    float startAzimuth = 0;
    LONG season = 0;
    LONG worldNumber = kNoWorld;
    std::string title;
    // The name of the place entered last, as the server gave it.
    std::string placeName;
    // The furniture lifted for a move (TakeBackFurniture without telling the server)
    // and where it stood: a move the server refuses puts it back there.
    ObjectRef<CYItemObject> lifted;
    Vec3 liftedFrom;

private:
    IWorldHost* m_host = nullptr;
};

// The two emitters of a street lamp item, when it has no child yet.
void AttachLampEmitters(CYItemObject& lamp);
// Sets the placement position, heading and entity yaw of an object's node, and the
// world box it is picked by.
void PlaceObjectNode(CYBaseObject& object, const Vec3& p, float angle);
// Where an item put down at p stands wholly inside a room whose walls bound `room`:
// p moved the least on the floor so that the item's box (its own frame, turned by
// azimuth) stays within the walls; an item wider than the room stands in its middle.
// The height is kept.
Vec3 KeepInsideRoom(const BoxBounds& room, const BoxBounds& item, float azimuth, Vec3 p);

// ---- the precipitation around the camera (one shared table each) ----
void UpdateRain(int count, float step);
void DrawRain(int count);
void DrawRainDrop(const Vec3& p, int speed, int state);
void UpdateSnow(int count);
void DrawSnow(int count);
