/*
 * Keeps the table of subcommands and runs one by name. Commands enter it through RegisterCommand
 * during static initialisation; the main parser reads it through Commands, while RunCommandWords
 * parses with a parser of its own.
 */
#include "engine/app/Command.h"

#include <CLI/CLI.hpp>

#include <algorithm>

#include "engine/app/App.h"

namespace eng::app {

namespace {
std::vector<CommandInfo>& Table() {
  // Built on first use, so registration works whatever order the files' initialisers run in.
  static std::vector<CommandInfo> table;
  return table;
}
}  // namespace

bool RegisterCommand(CommandInfo info) {
  auto& t = Table();
  if (std::any_of(t.begin(), t.end(), [&](const CommandInfo& c) { return c.name == info.name; })) return false;
  // Inserting at the lower bound keeps the table sorted by name without a later sort.
  auto at = std::lower_bound(t.begin(), t.end(), info.name,
                             [](const CommandInfo& c, const std::string& n) { return c.name < n; });
  t.insert(at, std::move(info));
  return true;
}

const std::vector<CommandInfo>& Commands() { return Table(); }

int RunCommandWords(const std::string& name, const std::vector<std::string>& words, const Options& o,
                    std::ostream& out, std::ostream& err) {
  const auto& t = Table();
  auto it = std::find_if(t.begin(), t.end(), [&](const CommandInfo& c) { return c.name == name; });
  if (it == t.end()) {
    err << "dronehouse: no command '" << name << "'\n";
    return 2;
  }
  // A fresh command for each call, so no parsed value carries over from an earlier one.
  std::unique_ptr<Command> cmd = it->make();
  CLI::App parser(it->summary, "dronehouse " + name);
  cmd->Define(parser);
  std::vector<std::string> reversed(words.rbegin(), words.rend());  // the parser takes them from the back
  try {
    parser.parse(reversed);
  } catch (const CLI::CallForHelp&) {
    out << parser.help();
    return 0;
  } catch (const CLI::ParseError& e) {
    err << "dronehouse " << name << ": " << e.what() << "\n";
    return 2;
  }
  return cmd->Run(o, out, err);
}

}  // namespace eng::app
