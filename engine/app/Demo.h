#pragma once
// The demo hook: the game registers the driver that plays `--demo`; the
// engine only calls it. What the demo creates and how it plays is the game's.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace eng {
class Engine;
}

namespace eng::app {

struct DemoRequest {
  std::optional<int> level;  // --level N, when given
  std::string wing;          // --wing NAME; empty: the default demo
};

// Sets up the demo in `engine`, whose first scene is loaded and whose first
// frame has not run. Returns a message for the user when it cannot (the run
// then ends with exit code 1), an empty text when the demo is under way.
using DemoDriver = std::function<std::string(Engine& engine, const DemoRequest& request)>;

// Called from a static initialiser of game code; a later registration
// replaces an earlier one. Returns true, so that it can initialise a static.
bool RegisterDemoDriver(DemoDriver driver);
// The same for the demo of a named wing of the game (`--demo --wing NAME`).
bool RegisterDemoDriver(const std::string& wing, DemoDriver driver);
// The registered driver (of `wing`, when one is named); empty when the build has none.
const DemoDriver& RegisteredDemoDriver(const std::string& wing = {});
// The names of the wings with a demo of their own, sorted.
std::vector<std::string> DemoWings();

}  // namespace eng::app
