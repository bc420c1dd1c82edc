// Effects on OpenAL: one AL buffer per loaded sound, one source per buffer place.
// A duplicate is another source on the same AL buffer, so copies share the data.
#include <algorithm>

#include "OpenALOutput.h"
#include "platform/audio/SystemAudio.h"

namespace platform::audio {

namespace {

// The AL buffer behind a sound and its duplicates. Each holds a shared pointer, so the data goes
// with the last of them, in whatever order they are destroyed.
struct SharedBuffer {
    ALuint name = 0;
    ALsizei bytes = 0;
    // Keeps the output alive for as long as the buffer exists. The destructor body runs before
    // this member is released, so the delete call still has its output.
    std::shared_ptr<OpenALOutput> output;
    ~SharedBuffer()
    {
        if (name) alDeleteBuffers(1, &name);
    }
};

class OpenALBuffer final : public IAudioBuffer {
public:
    OpenALBuffer(std::shared_ptr<SharedBuffer> data, ALuint source) : m_data(std::move(data)), m_source(source) {}
    // The source is deleted before m_data is released. The other way round, OpenAL would refuse to
    // delete a buffer still attached to a source.
    ~OpenALBuffer() override
    {
        alSourceStop(m_source);
        alDeleteSources(1, &m_source);
    }
    bool IsPlaying() override
    {
        ALint state = AL_STOPPED;
        alGetSourcei(m_source, AL_SOURCE_STATE, &state);
        // A paused source counts as not playing, just like one that reached its end.
        return state == AL_PLAYING;
    }
    void Play(bool loop) override
    {
        // Set on each call, so a buffer that looped before can be played once the next time.
        alSourcei(m_source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
        alSourcePlay(m_source);
    }
    // A paused source keeps its offset and resumes from it on the next play.
    void Stop() override { alSourcePause(m_source); }
    void SetVolume(LONG hundredthsDb) override { alSourcef(m_source, AL_GAIN, GainOf(hundredthsDb)); }
    void SetPosition(DWORD bytes) override
    {
        // A position at or past the end is ignored and the old one stays. For a sound of 1000
        // bytes, 999 is accepted and 1000 is not.
        if (bytes >= static_cast<DWORD>(m_data->bytes)) return;
        alSourcei(m_source, AL_BYTE_OFFSET, static_cast<ALint>(bytes));
    }
    bool GetPosition(DWORD& bytes) override
    {
        ALint offset = 0;
        // Drops an older error, so that a failure seen below belongs to this query.
        alGetError();
        alGetSourcei(m_source, AL_BYTE_OFFSET, &offset);
        if (alGetError() != AL_NO_ERROR || offset < 0) return false;
        bytes = static_cast<DWORD>(offset);
        return true;
    }
    const std::shared_ptr<SharedBuffer>& Data() const { return m_data; }

private:
    std::shared_ptr<SharedBuffer> m_data;
    ALuint m_source = 0;
};

// Makes a source attached to the given data, or returns 0, which callers take as failure. The
// source does not own the data; OpenALBuffer keeps the two together.
ALuint NewSource(const SharedBuffer& data)
{
    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) return 0;
    // Effects are not placed in space: they sound at the listener.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
    alSourcei(source, AL_BUFFER, static_cast<ALint>(data.name));
    if (alGetError() != AL_NO_ERROR) {
        alDeleteSources(1, &source);
        return 0;
    }
    return source;
}

class OpenALBackend final : public IAudioBackend {
public:
    explicit OpenALBackend(std::shared_ptr<OpenALOutput> output) : m_output(std::move(output)) {}

    std::unique_ptr<IAudioBuffer> CreateBuffer(const YWaveFormat& pcm, std::span<const BYTE> data) override
    {
        if (!IsPlayablePcm(pcm)) return nullptr;
        // OpenAL takes whole frames only.
        const size_t bytes = std::min<size_t>(data.size() - data.size() % pcm.blockAlign, 0x7FFFFFF0u);
        // After trimming to whole frames nothing may be left: 3 bytes of 16-bit stereo, with
        // frames of 4 bytes, give 0.
        if (bytes == 0) return nullptr;
        ALenum format = 0;
        if (pcm.channels == 1) format = pcm.bitsPerSample == 8 ? AL_FORMAT_MONO8 : AL_FORMAT_MONO16;
        else format = pcm.bitsPerSample == 8 ? AL_FORMAT_STEREO8 : AL_FORMAT_STEREO16;

        auto shared = std::make_shared<SharedBuffer>();
        shared->output = m_output;
        alGetError();
        alGenBuffers(1, &shared->name);
        if (alGetError() != AL_NO_ERROR) {
            // Zero tells the SharedBuffer destructor that there is no buffer to delete.
            shared->name = 0;
            return nullptr;
        }
        alBufferData(shared->name, format, data.data(), static_cast<ALsizei>(bytes),
                     static_cast<ALsizei>(pcm.samplesPerSec));
        // From here on an early return lets go of the only reference, and the destructor deletes
        // the AL buffer.
        if (alGetError() != AL_NO_ERROR) return nullptr;
        shared->bytes = static_cast<ALsizei>(bytes);
        const ALuint source = NewSource(*shared);
        if (!source) return nullptr;
        return std::make_unique<OpenALBuffer>(std::move(shared), source);
    }

    std::unique_ptr<IAudioBuffer> DuplicateBuffer(IAudioBuffer& original) override
    {
        // The cast is unchecked, so the original must be a buffer made by an OpenALBackend.
        auto& o = static_cast<OpenALBuffer&>(original);
        const ALuint source = NewSource(*o.Data());
        if (!source) return nullptr;
        return std::make_unique<OpenALBuffer>(o.Data(), source);
    }

private:
    std::shared_ptr<OpenALOutput> m_output;
};

class Loopback final : public OpenALLoopback {
public:
    // The pointer is copied into m_output first and then moved into m_backend. This relies on
    // m_output being declared before m_backend, as members are initialized in declaration order.
    explicit Loopback(std::shared_ptr<OpenALOutput> output) : m_output(output), m_backend(std::move(output)) {}
    IAudioBackend& Backend() override { return m_backend; }
    void Render(short* stereo, int frames) override { m_output->RenderLoopback(stereo, frames); }

private:
    std::shared_ptr<OpenALOutput> m_output;
    OpenALBackend m_backend;
};

} // namespace

std::unique_ptr<OpenALLoopback> CreateOpenALLoopback(int sampleRate)
{
    auto output = OpenALOutput::AcquireLoopback(sampleRate);
    if (!output) return nullptr;
    return std::make_unique<Loopback>(std::move(output));
}

std::unique_ptr<IAudioBackend> CreateOpenALBackend()
{
    auto output = OpenALOutput::Acquire();
    if (!output) return nullptr;
    return std::make_unique<OpenALBackend>(std::move(output));
}

} // namespace platform::audio
