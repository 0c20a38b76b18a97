#pragma once
// `dronehouse settings list | get KEY | set KEY TYPE VALUE | reset`: a look at
// the player's progress store, and changes to it, from a shell.
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace eng {
// Runs the settings command on the store in `dataDir` (empty: the default
// data folder); `args` are the words after "settings". Returns the exit code.
int RunSettingsCommand(const std::vector<std::string>& args, const std::filesystem::path& dataDir, std::ostream& out,
                       std::ostream& err);
}  // namespace eng
