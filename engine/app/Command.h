#pragma once
// The program's subcommands (`dronehouse NAME ...`). Each lives in a file of
// its own, declares its words on its own parser and registers itself:
//
//   class CheckCommand : public Command { ... };
//   DH_COMMAND(CheckCommand, "check", "check the wiring of scenes");
//
// The command line parses a command's words with the parser it declared, so
// help, errors and option forms are the same for every command.
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace eng::app {

struct Options;

class Command {
 public:
  virtual ~Command() = default;
  // Declares the command's own words, options and nested subcommands on `cmd`
  // (already named and described); parsed values land in the command's members.
  virtual void Define(CLI::App& cmd) = 0;
  // Program-wide options the command reads besides its own, by long name
  // ("--data-dir"); any other program-wide option given with it is refused.
  virtual std::vector<std::string> Uses() const { return {}; }
  // Runs after a successful parse; `o` holds the program-wide options.
  // Returns the exit code (2: refused as given).
  virtual int Run(const Options& o, std::ostream& out, std::ostream& err) = 0;
};

struct CommandInfo {
  std::string name;
  std::string summary;  // one line, shown in --help
  std::function<std::unique_ptr<Command>()> make;
};

// Adds a command to the program's table; a second one of the same name is
// refused (false). Called from static initialisers through DH_COMMAND.
bool RegisterCommand(CommandInfo info);
// Every registered command, sorted by name.
const std::vector<CommandInfo>& Commands();

// Parses `words` (what follows the command's name) with the command's own
// parser and runs it: the way tests and other commands call a command without
// the whole command line. Program-wide options come from `o`.
int RunCommandWords(const std::string& name, const std::vector<std::string>& words, const Options& o,
                    std::ostream& out, std::ostream& err);

}  // namespace eng::app

#define DH_COMMAND_CAT2(a, b) a##b
#define DH_COMMAND_CAT(a, b) DH_COMMAND_CAT2(a, b)
#define DH_COMMAND(Type, name, summary)                                                             \
  static const bool DH_COMMAND_CAT(dh_command_registered_, Type) = ::eng::app::RegisterCommand( \
      {name, summary, [] { return std::unique_ptr<::eng::app::Command>(std::make_unique<Type>()); }})
