// What the studio-model fuzzers share: notices that answer themselves, a texture sink
// that uploads nothing, and a model made of the input's bytes (the same bytes stand
// for the model and every companion file).
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/Notice.h"
#include "world/StudioModel.h"

namespace fuzzsupport {

class QuietNotices : public platform::INoticeSink {
public:
    int Show(const char*, const char*, UINT style) override { return platform::DefaultAnswer(style); }
};

// Every notice of the run answers itself.
inline void QuietenNotices()
{
    static QuietNotices notices;
    platform::SetNoticeSink(&notices);
}

class NoTextures : public IStudioTextureSink {
public:
    int ImageTexture(const char*) override { return 1; }
    void Upload(int, int, int, const std::vector<std::uint8_t>&) override {}
};

// A studio model loaded from the bytes; the studio texture ids go back to their start
// when it goes.
class BytesModel {
public:
    explicit BytesModel(std::string bytes) : m_bytes(std::move(bytes))
    {
        m_loaded = m_model.Load(
            "m.mdl",
            [this](const std::string&, std::string& out) {
                out = m_bytes;
                return true;
            },
            m_sink);
    }
    ~BytesModel() { ResetStudioTextureIdsForTest(); }
    BytesModel(const BytesModel&) = delete;
    BytesModel& operator=(const BytesModel&) = delete;

    // False when the bytes did not load as a model.
    bool Loaded() const { return m_loaded; }
    CCModel& Model() { return m_model; }

private:
    std::string m_bytes;
    NoTextures m_sink;
    CCModel m_model{"m"}; // goes before the sink it loaded through
    bool m_loaded = false;
};

} // namespace fuzzsupport
