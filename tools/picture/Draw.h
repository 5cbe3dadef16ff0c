// Drawing a packed picture the ways the game shows it: uncoloured (pre-filled colours only, the
// playable ones white at 80 % opacity), finished, or a single playable colour; and thumbnails.
#pragma once

#include <string>

#include "Image.h"
#include "Picture.h"

namespace picture {

enum class Look { Uncoloured, Finished, OneColour };

// Alpha of a playable colour before it is filled in: 0.8 of opaque.
inline constexpr std::uint8_t kUncolouredAlpha = 204;

// The picture at 1:1. With OneColour only playable colour `ordinal` (counted from 0 in play
// order) is drawn, in its own colour; everything else is transparent.
Image draw(const Picture& picture, Look look, int ordinal = 0);
// The drawing fitted into a square of `size` pixels, centred, with a transparent margin.
Image thumbnail(const Picture& picture, Look look, int size);

// Parses "uncoloured", "finished" or "colour=N"; false for anything else.
bool parseLook(const std::string& text, Look& look, int& ordinal);

}  // namespace picture
