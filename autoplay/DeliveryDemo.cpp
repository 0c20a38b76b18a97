// The demo of this game: the autoplay pilot plays one delivery cycle from the
// delivery menu, the level given with --level or level 0. The program opens
// on the opening scene; this demo starts in the delivery menu itself, as it
// always has, so its recordings replay from there (--scene ManuBackUp).
#include "autoplay/AutoPilot.h"
#include "engine/app/Demo.h"
#include "engine/core/Engine.h"
#include "menu/Main_Manu_Script.h"

namespace {

std::string StartDemo(eng::Engine& engine, const eng::app::DemoRequest& request) {
  if (engine.sceneName() != Main_Manu_Script::menuScene) engine.LoadSceneNow(Main_Manu_Script::menuScene);
  // The pilot carries itself across scene loads.
  eng::GameObject* go = engine.world().CreateObject("AutoPilot");
  auto* pilot = go->AddComponent<AutoPilot>();
  if (!pilot) return "the autoplay pilot cannot be created";
  if (request.level) pilot->PlayLevel(*request.level);
  return {};
}

[[maybe_unused]] const bool deliveryDemoRegistered = eng::app::RegisterDemoDriver(StartDemo);

}  // namespace
