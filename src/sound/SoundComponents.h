// Registers the sound folder's component type (the keep-alive sound manager) under its
// scene-file name.
#pragma once

void registerSoundComponents();
