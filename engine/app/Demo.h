#pragma once
// The demo hook: the game registers the driver that plays `--demo`; the
// engine only calls it. What the demo creates and how it plays is the game's.
#include <functional>
#include <optional>
#include <string>

namespace eng {
class Engine;
}

namespace eng::app {

struct DemoRequest {
  std::optional<int> level;  // --level N, when given
};

// Sets up the demo in `engine`, whose first scene is loaded and whose first
// frame has not run. Returns a message for the user when it cannot (the run
// then ends with exit code 1), an empty text when the demo is under way.
using DemoDriver = std::function<std::string(Engine& engine, const DemoRequest& request)>;

// Called from a static initialiser of game code; a later registration
// replaces an earlier one. Returns true, so that it can initialise a static.
bool RegisterDemoDriver(DemoDriver driver);
// The registered driver; empty when the build has none.
const DemoDriver& RegisteredDemoDriver();

}  // namespace eng::app
