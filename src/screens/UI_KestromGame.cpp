// The other-game button.
#include "screens/UI_KestromGame.h"

#include "platform/app/Application.h"
#include "platform/engine/ComponentRegistry.h"
#include "sound/SoundManager.h"

// Answers its one command by playing the button sound, if there is a SoundManager, and opening the
// address read from the scene field.
UI_KestromGame::UI_KestromGame() { answer("cmd_Select", &UI_KestromGame::cmd_Select); }

void UI_KestromGame::readFields(platform::FieldReader& fields) { fields.read("mstr_Address", mstr_Address); }

void UI_KestromGame::cmd_Select() {
  if (SoundManager* sound = SoundManager::getInstance()) sound->PlayButton();
  platform::Application::openURL(mstr_Address);
}
