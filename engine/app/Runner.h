#pragma once
#include <ostream>

#include "engine/app/App.h"

namespace eng::app {
// Runs the program as the options say; returns the exit code.
int Run(const Options& o, std::ostream& out, std::ostream& err);
}  // namespace eng::app
