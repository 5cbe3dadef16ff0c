// The back-key mark's registration with the scene's UIManager.
#include "screens/UI_Backkey.h"

#include "screens/UIManager.h"

void UI_Backkey::onEnable() {
  if (UIManager* manager = UIManager::getInstance()) manager->addBackKey(&gameObject());
}

void UI_Backkey::onDisable() {
  if (UIManager* manager = UIManager::getInstance()) manager->removeBackKey(&gameObject());
}
