// Registers the play scene's components, and the layers its ball toy uses ("GROUND", "BALL"), for
// scene files.
#pragma once

// Component names: "SceneGame", "ImageHint", "ClearBackground", "UI_GameClear", "SpriteMaker",
// "SpriteOnlyOneColor".
void registerPlayComponents();
