// Studio models in the scene: the graphic object that loads a ".mdl" model with its
// companion files, poses its skeleton every frame from its owner's animation state
// (sequence, frame, controllers, blends, skin, body), lights and draws its triangles,
// bounds and picks it; and read-only views of the model data the creature code asks
// about (sequences, events, controllers, body parts, transitions, eye position).
//
// The owner's animation state (world/ModelState.h, inside its creature record) is the
// model's state: the creature logic drives the model by writing it, and the model
// writes back the frame and the sequence-ended flag.
// Every value read from the state is range-checked before it selects anything.
#pragma once

#include <memory>
#include <string>

#include "world/GraphicObject.h"
#include "world/ModelState.h"
#include "world/StudioModelFile.h"
#include "world/StudioModelLayout.h"

class CRenderView;

// Renderer textures for studio models: images by name from "CModels\Textures\" into
// the render context's next free slot (a name already loaded shares its slot), and
// resampled 8-bit textures uploaded under their own ids.
class RenderViewStudioTextures : public IStudioTextureSink {
public:
    // Without a render context image textures stay unbound (-1).
    explicit RenderViewStudioTextures(CRenderView* rv) : m_rv(rv) {}
    int ImageTexture(const char* name) override;
    void Upload(int id, int width, int height, const std::vector<std::uint8_t>& rgb) override;

private:
    CRenderView* m_rv;
};

// Reads an installation file whole (a path with backslashes, resolved under the
// installation root).
bool ReadStudioInstallFile(const std::string& path, std::string& bytes);

struct StudioSequenceInfo {
    char name[33] = {};
    float fps = 0;
    LONG flags = 0; // bit 0: the sequence loops
    LONG activity = 0;
    LONG activityWeight = 0;
    LONG eventCount = 0;
    LONG frameCount = 0;
    LONG motionType = 0;
    LONG motionBone = 0;
    Vec3 movement;
    Vec3 boxMin, boxMax;
    LONG blendCount = 1;
    LONG blendType[2] = {};
    float blendStart[2] = {};
    float blendEnd[2] = {};
    LONG group = 0;
    LONG entryNode = 0;
    LONG exitNode = 0;
    LONG nodeFlags = 0;
};

struct StudioEventInfo {
    LONG frame = 0;
    LONG event = 0;
    LONG type = 0;
    char options[65] = {};
};

struct StudioControllerInfo {
    LONG bone = -1;
    LONG type = 0;
    float start = 0;
    float end = 0;
    LONG index = 0;
};

struct StudioBodyPartInfo {
    LONG modelCount = 1;
    LONG base = 1;
};

// A view over a loaded (checked) model file; every getter answers false or 0 outside
// the file's lists.
class StudioModelData {
public:
    StudioModelData() = default;
    explicit StudioModelData(const std::string* model) : m_model(model) {}
    bool Valid() const { return m_model != nullptr && !m_model->empty(); }

    int SequenceCount() const;
    bool Sequence(int index, StudioSequenceInfo& out) const;
    bool Event(int sequence, int index, StudioEventInfo& out) const;
    int ControllerCount() const;
    bool Controller(int index, StudioControllerInfo& out) const;
    int BodyPartCount() const;
    bool BodyPart(int index, StudioBodyPartInfo& out) const;
    int BoneCount() const;
    int SkinFamilyCount(const std::string& textureFile) const;
    // Node count of the transition table; the byte for (from, to), nodes counted from
    // 0, or 0 outside the table or the file.
    int TransitionNodeCount() const;
    int Transition(int from, int to) const;
    Vec3 EyePosition() const;

private:
    const std::string* m_model = nullptr;
};

class CCModel : public CYGraphicObject {
public:
    static constexpr int kPathBytes = 200;

    CCModel() = default;
    explicit CCModel(const char* modelName) : CYGraphicObject(modelName) {}

    // Reads the model, its texture companion and group files (messages through the
    // error box); false leaves the model empty. Textures go through sink, by default
    // the render context's.
    bool Load(const char* path);
    bool Load(const char* path, const StudioFileOpener& open, IStudioTextureSink& sink);

    CYGraphicObject* Clone() const override;
    void Release() override;
    void Render(CRenderView& rv) override;
    // The frame moves on exactly as Render moves it.
    void Animate(const Matrix4x4& parent) override;
    bool Pick(NodeTrace& query) override;
    void CountNodes(int&) override {}
    void UpdateBounds(const Matrix4x4& m, BoxBounds& bounds) override;
    bool IsKindOf(int kind) const override { return kind == kGraphicStudioModel || kind == kGraphicAny; }

    // ---- animation controls over the state ----
    // Advances the state's frame by the sequence's frames per second x the state's
    // frame rate x dt (dt at most 0.1 s), setting the sequence-ended flag when it
    // passes the last frame.
    void Advance(float dt);
    // n above the count becomes 0, a negative n the last sequence; a value equal to the
    // count is kept (and drawn as sequence 0). Frame 0. Returns what was stored.
    int SetSequence(int n);
    float SetController(int index, float value);
    float SetMouth(float value);
    float SetBlending(int index, float value);
    int SetSkin(int n);
    int GetSkin() const;
    // -1 for a group outside the body parts.
    int SetBodyGroup(int group, int value);
    int GetBodyGroup(int group) const;
    bool IsSequenceFinished() const { return state != nullptr && state->sequenceEnded != 0; }
    bool GetSequenceBox(Vec3& minimum, Vec3& maximum) const;

    // ---- searches over a graphic-object tree (child first, then the next sibling) ----
    static CYGraphicObject* FindNodeByName(CYGraphicObject* root, const char* name);
    static CYGraphicObject* FindNodeByTag(CYGraphicObject* root, const char* tag);
    static CYGraphicObject* FindParentByName(CYGraphicObject* root, const char* name);
    static CYGraphicObject* DetachNodeByName(CYGraphicObject* root, const char* name);
    static CYGraphicObject* DetachNode(CYGraphicObject* root, CYGraphicObject* node);

    StudioModelData Data() const { return StudioModelData(files ? &files->model : nullptr); }
    bool Empty() const { return !files || files->Empty(); }
    // Builds the bone transforms of the current state into the working arrays and
    // returns them (bone count entries); exposed for tests and the viewer.
    const Matrix3x4* PoseBones();

    std::shared_ptr<const StudioModelFiles> files; // shared with clones
    char path[kPathBytes] = {};
    CYModelState* state = nullptr; // the owner's; not owned
    BYTE mouth = 0;
    LONG bodyModel = -1; // the body-part model chosen for the part being drawn
    float adjust[studio::kMaxControllers] = {};

private:
    // Shown, owned and holding something to draw: the only case in which drawing moves
    // the frame on.
    bool Drawable() const;
    // Advance by the game context's last frame time.
    void AdvanceByFrameTime();
    void DrawBodyPart(CRenderView& rv, int part);
    int CurrentSequence() const;
};
