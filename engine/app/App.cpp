#include "engine/app/App.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <sstream>

#include "engine/app/Runner.h"

namespace eng::app {

std::string HelpText() {
  return R"(dronehouse - fly a camera drone through the rooms of a house

usage: dronehouse [options]                play (a window; the menu scene)
       dronehouse --headless [options]     run without a window, display, GL or sound
       dronehouse settings list|get KEY|set KEY TYPE VALUE|reset   (TYPE: int, float, string)

options (any order, before or after a subcommand):
  --headless           no window: fixed frame time, scripted input, log transcript
  --scene NAME         scene to start in (default: the first of content/scenes.yaml)
  --frames N           stop after N frames
  --seconds S          stop after S seconds of frame time
  --dt SECONDS         headless frame time (default 0.02)
  --seed N             seed the randomness (runs repeat exactly)
  --data-dir DIR       where progress is kept (default $XDG_DATA_HOME/dronehouse)
  --content DIR        content folder (default: the game's content/)
  --input FILE         scripted input timeline to play (see README)
  --record FILE        write this run's input as a timeline
  --log FILE           development log to FILE ("-": standard error)
  --demo               the autoplay pilot plays a whole cycle
  --level N            with --demo: play level N
  --screenshot FILE    with --frames N: write a PNG of frame N and quit
  --channel NAME       desktop host's distribution channel: Vivo, Oppo or Other (default Other)
  --ads watch|skip     headless adverts: watched to the end or skipped (default watch)
  --ad-delay S         seconds an advert takes headless (default 1)
  --dev                development shortcuts on
  --size WxH           window size (default 1280x800)
  --fullscreen         start fullscreen
  --help               this text
)";
}

namespace {

bool TakesValue(const std::string& opt) {
  static const char* withValue[] = {"--scene", "--frames", "--seconds", "--dt", "--seed", "--data-dir", "--content",
                                    "--input", "--record", "--log", "--level", "--screenshot", "--channel", "--ads",
                                    "--ad-delay", "--size", "--version-delay"};
  for (auto* w : withValue)
    if (opt == w) return true;
  return false;
}

template <class T>
bool ParseNumber(const std::string& s, T& out) {
  std::istringstream in(s);
  in >> out;
  return !in.fail() && in.eof();
}

}  // namespace

std::optional<std::string> Parse(const std::vector<std::string>& args, Options& o) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string a = args[i];
    std::string value;
    if (a.rfind("--", 0) == 0) {
      if (auto eq = a.find('='); eq != std::string::npos) {
        value = a.substr(eq + 1);
        a = a.substr(0, eq);
      } else if (TakesValue(a)) {
        if (i + 1 >= args.size()) return a + " needs a value";
        value = args[++i];
      }
    }
    auto number = [&](auto& out) -> std::optional<std::string> {
      if (!ParseNumber(value, out)) return a + ": '" + value + "' is not a number";
      return std::nullopt;
    };
    std::optional<std::string> err;
    if (a == "--help" || a == "-h") o.help = true;
    else if (a == "--headless") o.headless = true;
    else if (a == "--demo") o.demo = true;
    else if (a == "--dev") o.dev = true;
    else if (a == "--fullscreen") o.fullscreen = true;
    else if (a == "--scene") o.scene = value;
    else if (a == "--frames") { int n; err = number(n); if (!err && n < 0) err = "--frames must not be negative"; o.frames = n; }
    else if (a == "--seconds") { double s; err = number(s); o.seconds = s; }
    else if (a == "--dt") { err = number(o.dt); if (!err && !(o.dt > 0 && o.dt <= 1)) err = "--dt must be in (0, 1]"; }
    else if (a == "--seed") { std::uint64_t s; err = number(s); o.seed = s; }
    else if (a == "--level") { int n; err = number(n); o.demoLevel = n; }
    else if (a == "--ad-delay") { err = number(o.adDelay); }
    else if (a == "--version-delay") { err = number(o.versionDelay); }
    else if (a == "--data-dir") o.dataDir = value;
    else if (a == "--content") o.contentDir = value;
    else if (a == "--input") o.inputFile = value;
    else if (a == "--record") o.recordFile = value;
    else if (a == "--log") o.logFile = value;
    else if (a == "--screenshot") o.screenshot = value;
    else if (a == "--channel") {
      if (value != "Vivo" && value != "Oppo" && value != "Other") err = "--channel must be Vivo, Oppo or Other";
      o.channel = value;
    } else if (a == "--ads") {
      if (value != "watch" && value != "skip") err = "--ads must be watch or skip";
      o.ads = value;
    } else if (a == "--size") {
      auto x = value.find('x');
      if (x == std::string::npos || !ParseNumber(value.substr(0, x), o.width) ||
          !ParseNumber(value.substr(x + 1), o.height) || o.width < 64 || o.height < 64)
        err = "--size must look like 1280x800";
    } else if (a.rfind("--", 0) == 0) err = "unknown option " + a + " (see --help)";
    else o.command.push_back(a);
    if (err) return err;
  }
  return std::nullopt;
}

int Main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  Options o;
  if (auto err = Parse(args, o)) {
    std::cerr << "dronehouse: " << *err << "\n";
    return 2;
  }
  if (o.help) {
    std::cout << HelpText();
    return 0;
  }
  return Run(o, std::cout, std::cerr);
}

}  // namespace eng::app
