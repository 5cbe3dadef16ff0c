// The play scene's states, in the values the saved design gives them.
#pragma once

#include <cstdint>

enum class GAMESTATE : std::int32_t {
  WAIT = 0,              // the picture is appearing; input does nothing
  PLAY = 1,              // a piece is offered and can be dragged and fitted
  COMPLETE_EFFECT = 2,   // the piece snapped home and plays its completion effect
  COMPLETE = 3,          // transient: the colour is filled in and the next step chosen
  COMPLETE_WAITING = 4,  // kept for its value; nothing enters it
  GAMEOVER = 5,          // kept for its value; a stage cannot be lost
  GAMECLEAR = 6,         // every colour placed; the clear panel is up
};
