// Reading studio model files (the model, its "T.mdl" texture companion and its
// "NN.mdl" sequence-group files) into memory, unchanged, after checking every offset,
// count and index that drawing and posing will follow against the file sizes and the
// working arrays. A file that fails a check leaves the model empty with its message;
// the files stay in memory as they are so that the pose and the drawing can use them.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Reads a whole file by its installation path; false when it does not open.
using StudioFileOpener = std::function<bool(const std::string& path, std::string& bytes)>;

// Makes renderer textures from a model's texture records.
class IStudioTextureSink {
public:
    virtual ~IStudioTextureSink() = default;
    // A texture named by an image file (loaded from "CModels\Textures\"): its slot.
    virtual int ImageTexture(const char* name) = 0;
    // Uploads width x height RGB pixels (3 bytes each) under id.
    virtual void Upload(int id, int width, int height, const std::vector<std::uint8_t>& rgb) = 0;
};

struct StudioModelFiles {
    std::string model;               // empty: no model
    std::string textures;            // the companion; empty when the model holds its textures
    std::vector<std::string> groups; // sequence-group files; entry 0 stays empty
    std::vector<int> textureIds;     // per texture record of the texture file; -1 refused

    bool Empty() const { return model.empty(); }
    const std::string& TextureFile() const { return textures.empty() ? model : textures; }
};

// "" when every record of the file lies inside it and every index inside its list;
// otherwise what is wrong. A model file's structure (bones, controllers, sequences,
// groups, body parts and their models, meshes and triangle commands).
std::string CheckStudioModel(const std::string& model);
// The texture records and skin table of the file holding the textures, and the mesh
// skin references of model against it.
std::string CheckStudioTextures(const std::string& model, const std::string& textureFile);
// The animation data of sequence (all its blends, every channel's run-length values
// over the sequence's frames) in animFile: the model itself for group 0, else the
// sequence's group file.
std::string CheckStudioAnimation(const std::string& model, int sequence, const std::string& animFile);

// path with its last four characters replaced by suffix; a path shorter than four
// characters keeps all of them and gets suffix appended.
std::string StudioCompanionName(const std::string& path, const std::string& suffix);

// The next id of the process-wide counter of resampled model textures: 10471 on, never
// decreased; -1 once the ids past 15499 would be needed.
int NextStudioTextureId();
void ResetStudioTextureIdsForTest();

// Resamples width x height 8-bit pixels with their 256-colour RGB palette to the
// power-of-two size (each side the smallest power of two not below it, 1 to 256):
// every output pixel averages four source pixels, each component cut to its upper 6
// bits. outWidth, outHeight receive the size; rgb is outWidth x outHeight x 3.
void ResampleStudioTexture(const std::uint8_t* pixels, const std::uint8_t* palette, int width, int height,
                           std::vector<std::uint8_t>& rgb, int& outWidth, int& outHeight);

// Reads path, its texture companion when it holds no textures, and its group files;
// checks them; makes its textures through sink. Messages go to the error box: "unable
// to open %s\n" (the model or a group file; a missing group stays empty) and "bad
// model file %s\n" for a file that fails a check. files is left empty on failure.
bool LoadStudioModelFiles(const std::string& path, const StudioFileOpener& open, IStudioTextureSink& sink,
                          StudioModelFiles& files);
