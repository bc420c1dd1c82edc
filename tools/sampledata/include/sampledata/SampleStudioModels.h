// Studio models of the sample installation ("CModels\*.mdl" with their "T.mdl" texture
// companions and "NN.mdl" sequence-group files), written from the shared layout. The
// description types below can express every field of the layout, so tests and the
// creature samples build their own models with the same writer.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "SampleFiles.h"

namespace sampledata {

struct StudioBoneSpec {
    std::string name;
    int parent = -1;
    std::array<int, 6> controller{-1, -1, -1, -1, -1, -1};
    std::array<float, 6> value{}; // position x, y, z, rotation x, y, z (radians)
    std::array<float, 6> scale{1, 1, 1, 1, 1, 1};
};

struct StudioControllerSpec {
    int bone = -1;
    int type = 0;
    float start = 0;
    float end = 0;
    int rest = 0;
    int index = 0;
};

// One run-length record: its valid values and the frames it covers (at least as many).
struct StudioRunSpec {
    std::vector<std::int16_t> values;
    int total = 0;
};
using StudioChannelSpec = std::vector<StudioRunSpec>;        // empty: no data
using StudioBoneAnimSpec = std::array<StudioChannelSpec, 6>; // per channel
using StudioBlendSpec = std::vector<StudioBoneAnimSpec>;     // per bone

struct StudioEventSpec {
    int frame = 0;
    int event = 0;
    int type = 0;
    std::string options;
};

struct StudioSequenceSpec {
    std::string name;
    float fps = 10;
    int flags = 0;
    int activity = 0;
    int activityWeight = 0;
    int frames = 1;
    int motionType = 0;
    int motionBone = 0;
    std::array<float, 3> movement{};
    std::array<float, 3> boxMin{};
    std::array<float, 3> boxMax{};
    std::vector<StudioBlendSpec> blends; // 1 to 4
    std::array<int, 2> blendType{};
    std::array<float, 2> blendStart{};
    std::array<float, 2> blendEnd{};
    int group = 0;
    int entryNode = 0;
    int exitNode = 0;
    int nodeFlags = 0;
    std::vector<StudioEventSpec> events;
};

struct StudioTextureSpec {
    std::string name; // ".bmp": 8-bit pixels below; otherwise an image under CModels\Textures
    int flags = 0;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // width x height palette indexes
    std::vector<std::uint8_t> palette; // 768 bytes
};

struct StudioMeshSpec {
    int skinRef = 0;
    // int16 commands: n (> 0 strip, < 0 fan), n corners of (vertex, normal, s, t), ...
    // The closing 0 is added by the writer.
    std::vector<std::int16_t> commands;
};

struct StudioSubModelSpec {
    std::string name;
    std::vector<std::array<float, 3>> vertices;
    std::vector<std::uint8_t> vertexBones;
    std::vector<std::array<float, 3>> normals;
    std::vector<std::uint8_t> normalBones;
    std::vector<StudioMeshSpec> meshes;
};

struct StudioBodyPartSpec {
    std::string name;
    int base = 1;
    std::vector<StudioSubModelSpec> models;
};

struct StudioModelSpec {
    std::string name;
    std::array<float, 3> eye{};
    std::vector<StudioBoneSpec> bones;
    std::vector<StudioControllerSpec> controllers;
    std::vector<StudioSequenceSpec> sequences;
    int groupCount = 1;
    std::vector<StudioTextureSpec> textures;      // none: the companion holds them
    std::vector<std::vector<std::int16_t>> skins; // families x references
    std::vector<StudioBodyPartSpec> bodyParts;
    int transitionNodes = 0;
    std::vector<std::uint8_t> transitions; // nodes x nodes
};

// The model file: every record, with the animation of the sequences of group 0.
Bytes WriteStudioModel(const StudioModelSpec& model);
// The sequence-group file of group (1 and up): the animation of its sequences.
Bytes WriteStudioGroupFile(const StudioModelSpec& model, int group);
// A texture companion: the textures and skins of model, no bones or body parts.
Bytes WriteStudioTextureFile(const StudioModelSpec& model);
// A model of one triangle on the root bone, drawn with skin reference 0.
StudioSubModelSpec StudioTriangle(const char* name);

// The sample models: butterfly, moth (+ mothT), crab (+ crab01), locust (an image
// texture), windmill (a sequence of two blends).
StudioModelSpec SampleButterflyModel();
// A firefly: a glowing body on small dark wings.
StudioModelSpec SampleFireflyModel();
StudioModelSpec SampleMothModel();
StudioModelSpec SampleCrabModel();
StudioModelSpec SampleLocustModel();
StudioModelSpec SampleWindmillModel();

bool WriteStudioModelSample(const std::filesystem::path& folder, std::string* error);

} // namespace sampledata
