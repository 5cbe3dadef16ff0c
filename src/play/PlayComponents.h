// Registers the play scene's components for scene files.
#pragma once

// Component names: "SceneGame", "ImageHint", "ClearBackground", "UI_GameClear", "SpriteMaker",
// "SpriteOnlyOneColor".
void registerPlayComponents();
