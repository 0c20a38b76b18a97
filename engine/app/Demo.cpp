/*
 * Stores the demo drivers, one default and one for each named wing; an empty wing name means the
 * default throughout.
 */
#include "engine/app/Demo.h"

#include <map>

namespace eng::app {

namespace {
// Function-local statics: game initialisers may run before this file's.
DemoDriver& Slot() {
  static DemoDriver driver;
  return driver;
}
std::map<std::string, DemoDriver>& Wings() {
  static std::map<std::string, DemoDriver> wings;
  return wings;
}
}  // namespace

bool RegisterDemoDriver(DemoDriver driver) {
  Slot() = std::move(driver);
  return true;
}

bool RegisterDemoDriver(const std::string& wing, DemoDriver driver) {
  if (wing.empty()) return RegisterDemoDriver(std::move(driver));
  Wings()[wing] = std::move(driver);
  return true;
}

const DemoDriver& RegisteredDemoDriver(const std::string& wing) {
  if (wing.empty()) return Slot();
  // Gives the returned reference something lasting to point at. Looking up with find, not [],
  // keeps an unknown name from becoming an entry that DemoWings would list.
  static const DemoDriver none;
  auto it = Wings().find(wing);
  return it == Wings().end() ? none : it->second;
}

std::vector<std::string> DemoWings() {
  std::vector<std::string> out;
  for (const auto& [name, driver] : Wings()) out.push_back(name);
  return out;
}

}  // namespace eng::app
