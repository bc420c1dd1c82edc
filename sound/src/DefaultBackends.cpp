/*
 * Builds the back-ends used when no factory is set; only the music side receives the notice sink.
 */
#include "SoundInternal.h"
#include "platform/audio/SystemAudio.h"

namespace ysnd {

YSoundBackends CreateDefaultBackends(IMidiNoticeSink& notices)
{
    YSoundBackends b;
    b.audio = platform::audio::CreateOpenALBackend();
    b.music = platform::audio::CreateFluidSynthMusic(notices, platform::audio::FluidSynthOptions{});
    return b;
}

} // namespace ysnd
