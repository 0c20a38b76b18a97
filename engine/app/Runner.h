#pragma once
#include <ostream>

#include "engine/app/App.h"

namespace eng::app {
// Runs the program as the options say; returns the exit code.
int Run(const Options& o, std::ostream& out, std::ostream& err);
}  // namespace eng::app

namespace eng {
class Engine;
}
namespace eng::app {
// Adds every engine module to a new engine, as the program runs it.
void InstallModules(Engine& engine, const Options& o, bool windowed);
}  // namespace eng::app
