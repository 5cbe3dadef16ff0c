// Turns a parsed score into sound: every note through its instrument, the echo, the loop wrap and
// the loudness normalisation.
#pragma once

#include "Score.h"
#include "Sound.h"

namespace synth {

// Renders at 44.1 kHz stereo. A looping score is exactly `length` beats long and continuous
// across its end; any other score ends when its last sound has faded (or at `length`).
Sound render(const Score& score);

// Scales the sound to the score's loudness target, then lowers it if its peak would pass the
// ceiling. Returns the gain applied.
float normalize(Sound& sound, const Score& score);

}  // namespace synth
