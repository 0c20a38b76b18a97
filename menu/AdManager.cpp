/*
 * Asks the bridge for a video and, when its report arrives, writes the unlock key for
 * LevelSelevtion::unlockNum. The level pages poll those keys, so they need no direct notice.
 */
#include "menu/AdManager.h"

#include "bridge/AndroidTool.h"
#include "core/Progress.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/input/Input.h"
#include "engine/settings/Settings.h"
#include "menu/DevShortcuts.h"
#include "menu/LevelSelevtion.h"

DH_COMPONENT(AdManager) {
  t.method("Unlock", &AdManager::Unlock);
  t.method("UnlockCallBack", &AdManager::UnlockCallBack);
}

void AdManager::Start() {
  if (!Instance) {
    Instance = eng::Ref<AdManager>(this);
    eng::DontDestroyOnLoad(&gameObject());
  } else if (Instance.get() != this) {
    eng::Destroy(&gameObject());
  }
}

void AdManager::Update() {
  if (DevShortcuts::enabled() && eng::Input::GetKeyDown(eng::KeyCode::A)) UnlockCallBack();
}

void AdManager::Unlock() {
  Debug::Log("-------------广告-------------");
  // Bound to this manager: should it ever be gone, a late report does nothing.
  AndroidTool::single()->CallAdEvent(AndroidToolEnum::VideoClick, AdCallBack(this, [this] { UnlockCallBack(); }));
}

// The number is read when the report arrives, not when the advert was asked for: with unlockNum
// "3" the key is kLockKeyPrefix followed by 3.
void AdManager::UnlockCallBack() {
  eng::Settings::SetInt(std::string(progress::kLockKeyPrefix) + LevelSelevtion::unlockNum, 1);
}
