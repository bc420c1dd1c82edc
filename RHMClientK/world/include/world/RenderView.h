// The client's one drawing state over the software renderer: the world, view and
// bone matrices, the view frustum in world space, the texture table that maps names
// and files to renderer texture slots, the light table, the lighting constants of the
// time of day and the viewport. Created once by the scene set-up and reached through
// the game context or the process pointer g_renderView.
//
// Renderer texture ids are the table's slot numbers: slot n is loaded as renderer
// texture n. Fixed slots: 10039 the falling snow's flake, 10041 + n terrain tiles, 10341 + n terrain
// alpha masks, 10401 + n grass sprites, 10461 and up loading screens; lower slots are
// handed out in order by AddTextureAuto.
//
// Limits: names and paths of 100 characters or more, slots outside the table, light
// handles outside 0..199 and bone slots outside 0..99 are refused with a warning
// (the engine's warning output); AddTextureAuto stops before the fixed slots.
#pragma once

#include <tarvofl/flTypes.h>

#include "app/Collision.h"
#include "app/Maths.h"
#include "platform/Sync.h"
#include "platform/Types.h"

struct SMDVertex;
struct SMDNormal;

inline constexpr int kTextureSlotCount = 10471;
inline constexpr int kAutoTextureLimit = 10039; // the first fixed slot (snow)
inline constexpr int kSnowTextureSlot = 10039;
inline constexpr int kTileTextureBase = 10041;
inline constexpr int kAlphaTextureBase = 10341;
inline constexpr int kGrassTextureBase = 10401;
inline constexpr int kLoadingTextureBase = 10461;
inline constexpr int kLightSlotCount = 200;
inline constexpr int kBoneSlotCount = 100;
inline constexpr int kDayNightPairCount = 50;
inline constexpr int kTextureNameBytes = 100; // names and paths: at most 99 characters
inline constexpr LONG kLightFree = 0x7FFFFFFF;
inline constexpr LONG kLightPoint = 1;
inline constexpr LONG kLightAmbient = 5;

struct TextureSlot {
    char name[kTextureNameBytes] = {}; // the lower-cased key
    char path[kTextureNameBytes] = {}; // the file the image was read from
    LONG rendererId = -1;              // the slot number once loaded, else -1
    float colour[3] = {};
    BYTE fullBright = 0;
};

struct LightSlot {
    LONG kind = kLightFree;
    float colour[3] = {};
    float position[3] = {};
    float range = 0;
    float attenConst = 0;
    float attenLinear = 0;
    float attenQuad = 0;
    BYTE enabled = 0;
};

class CRenderView {
public:
    CRenderView() { Reset(); }
    CRenderView(const CRenderView&) = delete;
    CRenderView& operator=(const CRenderView&) = delete;

    // Clears the whole record and sets the start values (see the field list).
    void Reset();

    // ---- matrices and frustum ----
    // kind 0 world, 1 view, 2 projection; any other kind copies nothing. Returns 0.
    int GetMatrix(int kind, Matrix4x4& out) const;
    // Setting the view matrix rebuilds the frustum. Returns 0.
    int SetMatrix(int kind, const Matrix4x4& m);
    void UpdateFrustum();
    // Bone slot = view x m, and its normal matrix with the scale divided out. A
    // negative slot does nothing; a slot of 100 or more is refused with a warning.
    int SetBoneMatrix(int slot, const Matrix4x4& m);
    // box: min and max corners (6 floats).
    bool IsSphereVisible(const float box[6]) const;
    bool IsPointVisible(const Vec3& p) const;
    // box: origin and three edge vectors (12 floats).
    bool IsBoxVisible(const float box[12]) const;
    // The screen position of a world point; false and (-1, -1) when the renderer
    // refuses it (outside its depth range).
    bool Project(const Vec3& p, int& outX, int& outY) const;
    // The picking ray through a screen pixel: the eye and a far point, in world space.
    void UnprojectRay(int sx, int sy, Vec3& nearPoint, Vec3& farPoint) const;

    // ---- depth-buffer tests ----
    // The renderer's depth check answers true when something nearer is already drawn
    // at the point. These answer true when EVERY corner (or the point) gets that
    // answer, so true means the box is hidden behind what is drawn: the names keep
    // their historical wording, the sense is "occluded".
    bool IsBoxUnoccludedFront(const float box[12]) const;
    bool IsBoxUnoccludedBack(const float box[12]) const;
    bool IsPointUnoccludedFront(const Vec3& p) const;
    bool IsPointUnoccludedBack(const Vec3& p) const;

    // ---- buffers, viewport, flags ----
    void SelectPrimary() const;
    void SelectBack() const;
    bool IsDrawingPrimary() const;
    void SetViewportAndClearDepth(int x, int y, int w, int h) const;
    void Clear(int flags) const; // bit 0 colour, bit 1 depth
    void ResetDirtyRect();
    void GetDirtyRect(LONG out[4]) const;
    void MarkScreenRect(int, int, int, int) {} // the rectangle keeps its reset value
    void SetUnlit() { unlit = 1; }
    void ClearUnlit() { unlit = 0; }
    bool IsUnlit() const { return unlit != 0; }
    void SetExtraWords(int count, const LONG* words);

    // ---- texture table ----
    // Fills the slot: the lower-cased name into the name index, then (with a file)
    // the image read from the texture prefix + file. Returns the slot whether or not
    // the image loaded (a failure shows the error box with the path and leaves
    // rendererId -1); -1 when the slot, name or path is refused.
    int AddTexture(int slot, const char* name, const char* file, DWORD packedColour, BYTE fullBright);
    // AddTexture on the next automatic slot; -1 once the automatic range is used up.
    int AddTextureAuto(const char* name, const char* file, DWORD packedColour, BYTE fullBright);
    int FindTexture(const char* name) const;
    int FindTextureByPath(const char* path) const;
    // The snow lying on the ground and on faces turned up: the interface picture
    // "snow_tile" (-1 until it is loaded).
    int SnowTileTexture() const { return FindTexture("snow_tile"); }
    // Copies the slot's path with its terminator; the number of bytes copied (0 when
    // refused).
    int GetTexturePath(int slot, char* out) const;
    // Frees the image; the name index keeps its entry.
    void ReleaseTexture(int slot);
    void SetTextureFlag(int slot, BYTE flag);
    int TexWidth(int id) const;
    int TexHeight(int id) const;
    int SlotWidth(int slot) const;
    int SlotHeight(int slot) const;
    // 1 for ".gif", 0 for ".jpg" (any case), 2 otherwise.
    static int GetImageKind(const char* file);
    void BindTexture(int slot) const;
    void SetDayNightPairs(const LONG night[kDayNightPairCount], const LONG day[kDayNightPairCount]);

    // ---- lights ----
    // The first free slot gets a copy; 200 when the table is full.
    int AddLight(const LightSlot& light);
    void RemoveLight(int slot);
    void SetLightEnabled(int slot, bool on);
    bool GetLight(int slot, LightSlot& out) const;
    bool SetLight(int slot, const LightSlot& light);
    // The summed light of the table at a world point, at most 1.
    float LightAt(const Vec3& p) const;
    // The same for a view-space point (constant and linear attenuation only).
    float LightAtView(const Vec3& p) const;

    void DrawText(int x, int y, const char* text, int length) const;

    // ---- model and sprite drawing (ModelDraw.cpp, SpriteDraw.cpp) ----
    // A skinned mesh through the bone matrices, lit per normal, with its projected
    // shadow when shadowEnabled. Returns 0.
    int DrawSMDMesh(int vertexCount, const SMDVertex* vertices, int normalCount, const SMDNormal* normals,
                    int elementCount, const FLTriangleVertex* elements);
    // A camera-facing rectangle around a world point; 1 without drawing when a half
    // size is below 1 or above the limit, else 0.
    int DrawBillboard(const Vec3& centre, float halfWidth, float halfHeight, int texture, float maxHalfSize);
    // A sprite standing on its base point; outViewPos (may be null) receives the
    // view-space base point.
    void DrawSprite3D(const Vec3& position, float scale, int texture, int ignored, float angle, int alphaMode,
                      bool inViewSpace, Vec3* outViewPos);
    void DrawTexturedQuad(const Vec3 corners[4], int texture, float grey, int alphaMode);
    // box: min and max corners (6 floats); matrix: the object's.
    void DrawBlobShadow(const float box[6], const Matrix4x4& matrix);
    // box: origin and three edges (12 floats).
    void DrawSelectionBrackets(const float box[12], float tickLength, DWORD packedColour);
    // A wire-grid box: every face ruled along both its edges each cellSize units (at
    // most 100 lines per edge), the borders included; colour as the brackets'.
    void DrawGridBox(const float box[12], float cellSize, DWORD packedColour);
    void DrawTexturedMesh(int vertexCount, const Vec3* vertices, int triangleCount, const WORD* triangles,
                          const float* uvs, int texture);
    void DrawShadedBox(const float box[6]);
    // The line operation: draws nothing in this client.
    void DrawLine(const Vec3&, const Vec3&, DWORD) {}
    void DrawRect(int x, int y, int w, int h, DWORD colour);
    // The light model: brightness of a unit normal (view or world, as lightDir is).
    float LightModel(const Vec3& normal) const;

    // ---- fields ----
    Matrix4x4 worldMatrix;
    Matrix4x4 viewMatrix;
    Matrix4x4 projectionMatrix;
    Matrix4x4 boneMatrices[kBoneSlotCount];
    Matrix4x4 boneNormalMatrices[kBoneSlotCount];
    LONG dirtyRect[4] = {};
    BYTE shadowEnabled = 0;
    float shadowPlaneZ = 0;
    LONG shadowTexture = -1;
    float shadowColour[3] = {};
    LONG textureCount = 0;
    TextureSlot textures[kTextureSlotCount];
    float shadowLightPos[3] = {};
    LightSlot lights[kLightSlotCount];
    FrustumVolume frustum;
    LONG extraWords[30] = {};
    LONG roomLighting = 0;
    LONG nightTextures[kDayNightPairCount] = {};
    LONG dayTextures[kDayNightPairCount] = {};
    float lightLevel = 1.0f;
    float shadeLevel = 0;
    float snowLevel = 0;
    float lightDir[3] = {};
    BYTE unlit = 0;
    LONG textureKinds[kTextureSlotCount] = {};
    BYTE lampsLit = 0;
    LONG viewportWidth = 800;
    LONG viewportHeight = 600;
};

// The process pointer the drawing code uses; the game context holds the same one.
extern CRenderView* g_renderView;

// Creates the render context once (reset) and files it in the game context and
// g_renderView; the same one afterwards.
CRenderView* CreateRenderView();
// Deletes it and clears both pointers (end of the process, and tests).
void DestroyRenderView();
// Empties the process-wide name index (with DestroyRenderView, for tests).
void ClearTextureNameIndex();

// The slot's name and its image kind (0 JPEG, 1 GIF) through the game context's render
// context; an empty text and kind 0 for a slot outside the table.
const char* GetTextureName(int slot, LONG& kind);

// One recursive lock shared by the loader thread and the main thread during start-up:
// taken around every add to the texture table, around making an interface icon and
// around each loader's change of the game context's texture prefix.
platform::CriticalSection& TextureLoadLock();

// Sets the game context's texture prefix for a loader's run and restores the former
// one on leaving, holding TextureLoadLock the whole time.
class TexturePrefixScope {
public:
    explicit TexturePrefixScope(const char* prefix);
    ~TexturePrefixScope();
    TexturePrefixScope(const TexturePrefixScope&) = delete;
    TexturePrefixScope& operator=(const TexturePrefixScope&) = delete;

private:
    char m_saved[260] = {};
};
