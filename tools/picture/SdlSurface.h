// Copying an SDL surface into the tool's RGBA image; only the tool's own .cpp files include this.
#pragma once

#include <SDL.h>

#include "Image.h"

namespace picture {

// An empty image when the surface cannot be converted.
Image imageFromSurface(SDL_Surface* surface);

}  // namespace picture
