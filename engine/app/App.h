#pragma once
// The dronehouse program: command line, headless runner, window loop,
// subcommands.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace eng::app {

class Command;

struct Options {
  bool help = false;
  bool headless = false;
  bool demo = false;
  std::optional<int> demoLevel;
  std::string demoWing;  // --wing NAME: whose demo; empty for the default
  std::string scene;  // empty: the first scene of the scene list
  std::optional<int> frames;
  std::optional<double> seconds;
  float dt = 0.02f;
  std::optional<std::uint64_t> seed;
  std::string dataDir;
  std::string contentDir;
  std::string inputFile;
  std::string recordFile;
  std::string logFile;  // "-" for standard error
  std::string screenshot;
  std::string channel = "Other";
  std::string ads = "watch";
  float adDelay = 1.f;
  float versionDelay = 0.3f;
  bool dev = false;
  int width = 1280, height = 800;
  bool fullscreen = false;
  std::vector<std::string> command;     // a subcommand and its words, as given ("settings", "get", "KEY")
  std::shared_ptr<Command> subcommand;  // the parsed subcommand, holding its own values
  std::vector<std::string> given;       // the program-wide options given, by long name ("--frames")
  std::string helpText;                 // with `help`: the help of the command asked about
};

// Parses the command line; options may stand in any order, before or after a
// subcommand, as `--name value` or `--name=value`; a repeated option's last
// value holds. Returns an error message, or nothing.
std::optional<std::string> Parse(const std::vector<std::string>& args, Options& out);
// Why the options cannot be honoured together as given (the program then
// exits 2 without running), or nothing: an option no part of the run would
// read is refused, never ignored.
std::optional<std::string> Refusal(const Options& o);
// The program's --help.
std::string HelpText();
int Main(int argc, char** argv);

}  // namespace eng::app
