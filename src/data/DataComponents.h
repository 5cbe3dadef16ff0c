// Registers the data folder's component types (the keep-alive music, backdrop and clear-panel
// backdrop managers) under the names the scene files use.
#pragma once

void registerDataComponents();
