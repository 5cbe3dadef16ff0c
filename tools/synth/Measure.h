// Level measurements of a sound: peak, RMS, the loudest short window, and how much of the energy
// lies in the high treble (a harshness check, since nothing here can be listened to).
#pragma once

#include <string>

#include "Sound.h"

namespace synth {

struct Levels {
  double seconds = 0.0;
  double peakDb = -200.0;    // dBFS of the largest sample
  double rmsDb = -200.0;     // dBFS RMS over the whole sound
  double windowDb = -200.0;  // dBFS RMS of the loudest 100 ms
  double trebleShare = 0.0;  // share of the energy above about 5 kHz, 0..1
  double seamJump = 0.0;     // step from the last frame to the first, over the largest step inside
};

Levels measure(const Sound& sound);
double toDecibels(double linear);
// "2.50 s  peak -1.2 dBFS  rms -19.8 dBFS  window -15.1 dBFS  treble 1.3%  seam 0.12".
std::string describe(const Levels& levels);

}  // namespace synth
