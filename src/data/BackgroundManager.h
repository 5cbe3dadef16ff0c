// The background collection: the backdrop behind every scene, picked at random among the selected
// backgrounds each time a scene starts.
#pragma once

#include <string>
#include <vector>

#include "data/CollectionManager.h"
#include "platform/engine/SceneManager.h"
#include "platform/render/Material.h"

class BackgroundManager : public CollectionManager {
 public:
  BackgroundManager() : CollectionManager("Data/orvane_background") {}
  BackgroundManager(const BackgroundManager& other) = default;

  static BackgroundManager* getInstance() { return static_cast<BackgroundManager*>(pInstance); }

  // Gives the active scene the backdrop of a randomly chosen selected background (the first item
  // when none is selected). Only a scene that has a backdrop gets it replaced.
  void apply();

  // The backdrop materials, each named by a background key.
  const std::vector<platform::MaterialRef>& skybox() const { return mp_Skybox; }
  void setSkybox(std::vector<platform::MaterialRef> materials) { mp_Skybox = std::move(materials); }

  // Scene field "mp_Skybox": background keys. The live instance makes each a material named by the
  // key with the texture "Data/Backdrop/<key>", decoded only while it is the backdrop shown; a
  // missing texture is logged and its key left out.
  void readFields(platform::FieldReader& fields) override;

 protected:
  CollectionManager*& instanceSlot() override;
  void onBecameInstance() override;

 private:
  // Releases the textures of the scene's materials other than the one about to be shown.
  void releaseOthers(const platform::MaterialRef& shown);

  static CollectionManager* pInstance;
  std::vector<std::string> mstr_SkyboxKeys;  // from the scene, made into mp_Skybox once
  std::vector<platform::MaterialRef> mp_Skybox;
  platform::Scene mp_SceneCurrent;  // the scene for which apply() last ran
};
