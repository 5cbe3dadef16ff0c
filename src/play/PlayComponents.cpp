// The play scene's component types by name.
#include "play/PlayComponents.h"

#include "picture/SpriteMaker.h"
#include "picture/SpriteOnlyOneColor.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "play/Ball.h"
#include "play/BallToy.h"
#include "play/ClearBackground.h"
#include "play/ImageHint.h"
#include "play/ParticleRemover.h"
#include "play/SceneGame.h"
#include "play/UI_GameClear.h"
#include "play/colorReplacer.h"

// Run this before loading a scene that uses these components or layers, since scene files refer to
// them by the names given here.
void registerPlayComponents() {
  platform::nameLayer(8, "GROUND");  // the ball toy's walls and floor
  platform::nameLayer(9, "BALL");    // its balls
  // The string is what a scene file has to write, and it is independent of the class name: keep it
  // when a class is renamed, or existing scenes no longer find the component. A new component
  // needs its own line here.
  platform::ComponentRegistry::add<SceneGame>("SceneGame");
  platform::ComponentRegistry::add<ImageHint>("ImageHint");
  platform::ComponentRegistry::add<ClearBackground>("ClearBackground");
  platform::ComponentRegistry::add<UI_GameClear>("UI_GameClear");
  platform::ComponentRegistry::add<SpriteMaker>("SpriteMaker");
  platform::ComponentRegistry::add<SpriteOnlyOneColor>("SpriteOnlyOneColor");
  platform::ComponentRegistry::add<colorReplacer>("colorReplacer");
  platform::ComponentRegistry::add<ParticleRemover>("ParticleRemover");
  platform::ComponentRegistry::add<Ball>("Ball");
  platform::ComponentRegistry::add<Wall>("Wall");
  platform::ComponentRegistry::add<BallToy>("BallToy");
}
