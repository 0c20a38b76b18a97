#pragma once
// `dronehouse settings list | get KEY | set KEY TYPE VALUE | reset`: a look at
// the player's progress store, and changes to it, from a shell.
#include <filesystem>
#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace eng {
// How `settings reset` without --yes asks before it removes everything: a
// question on standard error, answered on standard input when that is a
// terminal; otherwise it refuses. Tests stand in for the terminal here.
struct ResetConfirmation {
  static std::istream* answers;         // null: standard input
  static std::optional<bool> terminal;  // unset: whether standard input is a terminal
};

// Runs the settings command on the store in `dataDir` (empty: the default
// data folder); `args` are the words after "settings". Returns the exit code.
int RunSettingsCommand(const std::vector<std::string>& args, const std::filesystem::path& dataDir, std::ostream& out,
                       std::ostream& err);
}  // namespace eng
