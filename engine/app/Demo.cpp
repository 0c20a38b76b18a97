#include "engine/app/Demo.h"

namespace eng::app {

namespace {
// A function-local static: game initialisers may run before this file's.
DemoDriver& Slot() {
  static DemoDriver driver;
  return driver;
}
}  // namespace

bool RegisterDemoDriver(DemoDriver driver) {
  Slot() = std::move(driver);
  return true;
}

const DemoDriver& RegisteredDemoDriver() { return Slot(); }

}  // namespace eng::app
