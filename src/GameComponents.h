// Every component type the game's scene files name, registered in one place: start-up and the
// tests and benchmarks that load the real scenes call the same list.
#pragma once

void registerGameComponents();
