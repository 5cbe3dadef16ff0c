// Backdrop choice for each scene from the selected backgrounds.
#include "data/BackgroundManager.h"

#include <algorithm>
#include <memory>
#include <string>

#include "platform/base/Log.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/render/TextureFiles.h"
#include "platform/render/SceneBackdrop.h"

CollectionManager* BackgroundManager::pInstance = nullptr;

CollectionManager*& BackgroundManager::instanceSlot() { return pInstance; }

void BackgroundManager::readFields(platform::FieldReader& fields) { fields.read("mp_Skybox", mstr_SkyboxKeys); }

void BackgroundManager::onBecameInstance() {
  // Materials are made here, by the one live instance, not by every copy a scene brings along.
  // Each backdrop is decoded only while it is shown (see apply); here its file is only checked.
  for (const std::string& key : mstr_SkyboxKeys) {
    if (!platform::loadTextureFile("Data/Backdrop/" + key)) {
      platform::logError(gameObject().path(), ": BackgroundManager: no backdrop texture 'Data/Backdrop/", key, "' (.webp or .png)");
      continue;
    }
    mp_Skybox.push_back(std::make_shared<platform::Material>(key));
  }

  // Every switch brings a fresh scene, even one loaded again under the same name, so each gets
  // its own pick.
  platform::SceneManager::subscribeSceneChanged(
      [this](const platform::Scene& /*previous*/, const platform::Scene& /*next*/) { apply(); }, &gameObject());
  apply();
}

void BackgroundManager::apply() {
  if (!mp_Skybox.empty() && !mlst_Items.empty()) {
    const std::int32_t position = std::max(randomSelectedPosition(), 0);
    const std::string& key = mlst_Items[static_cast<std::size_t>(position)].mstr_Key;
    platform::MaterialRef match;
    for (const platform::MaterialRef& material : mp_Skybox) {
      if (material->name() == key) {
        match = material;
        break;
      }
    }
    if (match && platform::sceneBackdrop()) {
      releaseOthers(match);
      // One of the scene's own backgrounds is decoded while the scene takes its first step.
      const bool fromScene = std::find(mstr_SkyboxKeys.begin(), mstr_SkyboxKeys.end(), key) != mstr_SkyboxKeys.end();
      platform::setSceneBackdrop(match, fromScene ? "Data/Backdrop/" + key : std::string());
    }
  }
  mp_SceneCurrent = platform::SceneManager::activeScene();
}

void BackgroundManager::releaseOthers(const platform::MaterialRef& shown) {
  for (const platform::MaterialRef& material : mp_Skybox) {
    // Only the materials made from the scene's keys are released here.
    if (std::find(mstr_SkyboxKeys.begin(), mstr_SkyboxKeys.end(), material->name()) == mstr_SkyboxKeys.end()) continue;
    if (material != shown) material->setMainTexture(nullptr);
  }
}
