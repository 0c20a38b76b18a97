// The demo of this game: the autoplay pilot plays one delivery cycle, the
// level given with --level or level 0.
#include "autoplay/AutoPilot.h"
#include "engine/app/Demo.h"
#include "engine/core/Engine.h"

namespace {

std::string StartDemo(eng::Engine& engine, const eng::app::DemoRequest& request) {
  // The pilot carries itself across scene loads.
  eng::GameObject* go = engine.world().CreateObject("AutoPilot");
  auto* pilot = go->AddComponent<AutoPilot>();
  if (!pilot) return "the autoplay pilot cannot be created";
  if (request.level) pilot->PlayLevel(*request.level);
  return {};
}

[[maybe_unused]] const bool registered = eng::app::RegisterDemoDriver(StartDemo);

}  // namespace
