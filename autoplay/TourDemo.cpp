// The room-tour wing's demo (--demo --wing roomtour): the room-tour pilot
// plays from the room-tour menu, the whole plan or the level given with --level.
#include "autoplay/TourPilot.h"
#include "engine/app/Demo.h"
#include "engine/core/Engine.h"
#include "roomtour/TourStore.h"

namespace {

std::string StartTourDemo(eng::Engine& engine, const eng::app::DemoRequest& request) {
  if (request.level && (*request.level < 0 || *request.level >= tour::kLevels || tour::IsBonus(*request.level)))
    return "--level for the room tour names a normal level: 0 to 22 but the bonus missions 3, 7, 11, 15 and 19, "
           "which are reached only by playing on";
  engine.LoadSceneNow("menu");
  eng::GameObject* go = engine.world().CreateObject("TourPilot");
  auto* pilot = go->AddComponent<TourPilot>();
  if (request.level) pilot->PlayLevel(*request.level);
  return {};
}

[[maybe_unused]] const bool registered = eng::app::RegisterDemoDriver("roomtour", StartTourDemo);

}  // namespace
