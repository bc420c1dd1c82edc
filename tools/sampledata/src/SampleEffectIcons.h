// The effect pictures items draw: glows, sparkles, balloon marks and the table of
// skill effects, under "Interface\".
#pragma once

#include <filesystem>
#include <string>

#include "SampleTextures.h"

namespace sampledata {

// The sprite of a smoke or bubble emitter ("<name>_puff.gif"): a soft round puff in
// the emitter's colour on the key colour. Bubbles draw their sprites plainly and
// smoke adds them onto the picture; both skip the keyed texels, so neither leaves a
// square around the puff.
RgbImage ParticlePuff(const std::string& name, int size);

bool WriteEffectIconSample(const std::filesystem::path& folder, std::string* error);

} // namespace sampledata
