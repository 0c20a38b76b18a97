// The demos of the game's wings (--demo --wing NAME): each starts on the
// opening screen, whose pilot presses the wing's card and lets the wing's own
// pilot play from its first screen; "all" plays the three in turn.
#include "autoplay/OpeningPilot.h"
#include "engine/app/Demo.h"
#include "engine/core/Engine.h"

namespace {

eng::app::DemoDriver PlanOf(std::vector<std::string> plan) {
  return [plan](eng::Engine& engine, const eng::app::DemoRequest& request) -> std::string {
    if (std::string why = OpeningPilot::LevelRefusal(request.wing, request.level); !why.empty()) return why;
    if (engine.sceneName() != "Opening") engine.LoadSceneNow("Opening");
    eng::GameObject* go = engine.world().CreateObject("OpeningPilot");
    auto* pilot = go->AddComponent<OpeningPilot>();
    if (!pilot) return "the opening pilot cannot be created";
    pilot->Plan = plan;
    pilot->level = request.level;
    return {};
  };
}

bool RegisterAll() {
  std::vector<std::string> all;
  for (const auto& w : OpeningPilot::Wings()) {
    eng::app::RegisterDemoDriver(w.name, PlanOf({w.name}));
    all.push_back(w.name);
  }
  return eng::app::RegisterDemoDriver("all", PlanOf(all));
}

[[maybe_unused]] const bool wingDemosRegistered = RegisterAll();

}  // namespace
