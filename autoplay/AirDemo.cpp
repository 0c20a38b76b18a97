// The air-combat wing's demo (--demo --wing aircombat): the air-combat pilot
// starts in the air-combat menu, presses Play and fights until five kills.
#include "autoplay/AirPilot.h"
#include "engine/app/Demo.h"
#include "engine/core/Engine.h"

namespace {

std::string StartAirDemo(eng::Engine& engine, const eng::app::DemoRequest& request) {
  if (request.level) return "--level names a level of the delivery game or the room tour; the air-combat demo has none";
  engine.LoadSceneNow("Mainmenu");
  eng::GameObject* go = engine.world().CreateObject("AirPilot");
  if (!go->AddComponent<AirPilot>()) return "the air-combat pilot cannot be created";
  return {};
}

[[maybe_unused]] const bool registered = eng::app::RegisterDemoDriver("aircombat", StartAirDemo);

}  // namespace
