#pragma once
// Sounds made up from a clip's name when the game has no recording of it: coin dings for cash
// and purchases, a whoosh for flights, clicks and pops for the UI, soft thuds for steps, a
// little arpeggio for unlocks, a gentle loop for music, and a short tone for anything else.
#include <cstdint>
#include <string_view>
#include <vector>

namespace frontend {

enum class SoundKind { Coin, Whoosh, Click, Pop, Blip, Chime, Step, Music, Tone };

SoundKind KindOfClip(std::string_view name);
// Seconds the generated sound lasts.
double PlaceholderDuration(std::string_view name);
// Interleaved stereo 16-bit samples, exactly PlaceholderDuration seconds long.
std::vector<std::int16_t> SynthesizeClip(std::string_view name, int sampleRate);

// The clip names the game asks for by role ("Audio/" + each), so they exist even before any
// scene names them.
const std::vector<std::string_view>& GameClipNames();

}  // namespace frontend
