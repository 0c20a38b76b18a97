#include "engine/app/CheckCommand.h"

#include <CLI/CLI.hpp>

#include "engine/app/App.h"
#include "engine/app/Command.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneCheck.h"
#include "engine/ui/Picture.h"

namespace eng::app {

int RunCheckCommand(const std::vector<std::string>& scenes, const std::string& contentDir, std::ostream& out,
                    std::ostream& err) {
  EngineOptions eo;
  if (!contentDir.empty()) eo.contentDir = contentDir;
  eo.headless = true;
  eo.seed = 1;
  // Scenes are only read, never run: no module, no store, no window.
  Engine engine(eo);
  std::vector<std::string> names = scenes;
  if (names.empty()) {
    try {
      names = ShippedScenes(engine);
    } catch (const std::exception& e) {
      err << "dronehouse check: " << e.what() << "\n";
      return 1;
    }
  }
  std::size_t faults = 0;
  for (const std::string& scene : names) {
    auto found = CheckScene(engine, scene);
    // A picture's pixels wait for its first draw; the check decodes those the
    // scene brought in, so that damaged data shows here and not in a game.
    engine.content().ForEachLoaded<Picture>([&](const std::string&, const Picture& p) {
      if (std::string why = p.DecodeNow(); !why.empty()) found.push_back(SceneFault{scene, "-", "-", "-", why});
    });
    for (const SceneFault& f : found) out << f.Format() << "\n";
    faults += found.size();
  }
  if (faults == 0) {
    out << "checked " << names.size() << (names.size() == 1 ? " scene" : " scenes") << ": no faults\n";
    return 0;
  }
  err << "dronehouse check: " << faults << (faults == 1 ? " fault" : " faults") << " in " << names.size()
      << (names.size() == 1 ? " scene" : " scenes") << "\n";
  return 1;
}

namespace {

class CheckCommand : public Command {
 public:
  void Define(CLI::App& cmd) override {
    cmd.add_option("SCENE", scenes_, "scenes to check (default: every shipped scene)");
  }
  std::vector<std::string> Uses() const override { return {"--content"}; }
  int Run(const Options& o, std::ostream& out, std::ostream& err) override {
    return RunCheckCommand(scenes_, o.contentDir, out, err);
  }

 private:
  std::vector<std::string> scenes_;
};

}  // namespace

DH_COMMAND(CheckCommand, "check", "check the wiring of scenes (all shipped scenes when none is named)");

}  // namespace eng::app
