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
// How far a decoded copy lies from the sound it was encoded from (same rate and channels).
struct Difference {
  double lengthMs = 0.0;         // the copy's length minus the reference's
  double rmsDb = 0.0;            // the copy's RMS level minus the reference's
  double snrDb = 0.0;            // the reference's energy over the energy of the difference
  double worstBandLevelDb = 0.0; // the largest level change of any octave band, 63 Hz to 16 kHz
  double worstBandSnrDb = 0.0;   // the lowest SNR of those bands that hold at least 0.1 % of the energy
};

// False when the two cannot be compared sample for sample (`error` says why).
bool compare(const Sound& reference, const Sound& copy, Difference& out, std::string& error);
// "length +0.0 ms  rms +0.01 dB  snr 31.2 dB  worst band level 0.12 dB  worst band snr 18.0 dB".
std::string describe(const Difference& difference);
// "2.50 s  peak -1.2 dBFS  rms -19.8 dBFS  window -15.1 dBFS  treble 1.3%  seam 0.12".
std::string describe(const Levels& levels);

}  // namespace synth
