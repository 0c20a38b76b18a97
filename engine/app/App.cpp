/*
 * Turns the program's arguments into an Options and acts on it. Main hands the words to Parse,
 * which builds a parser bound to that Options, lets it fill the fields, then notes which
 * program-wide options were given and which command words were used. Refusal reads those notes to
 * reject combinations that the parser alone accepts; Run calls it before anything starts. Errors
 * come back as text, so only Main prints and picks the exit code here.
 */
#include "engine/app/App.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cmath>
#include <iostream>

#include "engine/app/Command.h"
#include "engine/app/Demo.h"
#include "engine/app/Runner.h"

namespace eng::app {

namespace {

// A value out of a fixed set; the message lists the set the way a person says it.
CLI::Validator OneOf(std::vector<std::string> values, std::string says) {
  // CLI11 takes an empty string as accepted and any other text as the error message. The match is
  // exact, so "Watch" fails where "watch" is in the set.
  return CLI::Validator(
      [values = std::move(values), says = std::move(says)](std::string& v) -> std::string {
        for (const auto& x : values)
          if (v == x) return {};
        return "must be " + says + ", not '" + v + "'";
      },
      "", "");
}

// A number of type T, 0 or more. (CLI11's own range check prints its limits.)
template <class T>
CLI::Validator NonNegative() {
  return CLI::Validator(
      [](std::string& v) -> std::string {
        // The sign is looked at before the conversion, so that "-5" is called negative even for an
        // unsigned T, which cannot hold it. "-0" is refused by the same test.
        T n{};
        if (!v.empty() && v[0] == '-') return "must not be negative, not '" + v + "'";
        if (!CLI::detail::lexical_cast(v, n)) return "'" + v + "' is not a number";
        if (n < T{}) return "must not be negative, not '" + v + "'";
        return {};
      },
      "", "");
}

// A length of play in seconds: finite, and short enough that its frame count
// is a number (1e308 s would otherwise come out as 0 frames).
CLI::Validator PlayLength() {
  return CLI::Validator(
      [](std::string& v) -> std::string {
        // Negative lengths are not caught here; --seconds also checks NonNegative, and a value
        // must pass both.
        double n = 0;
        if (!CLI::detail::lexical_cast(v, n)) return "'" + v + "' is not a number";
        // The isfinite test is what stops NaN, for which n > 1e7 is false. At 0.02 s a frame the
        // longest play is 500 million frames.
        if (!std::isfinite(n) || n > 1e7) return "at most 10000000 seconds, not '" + v + "'";
        return {};
      },
      "", "");
}

// "WxH", each side at least 64 pixels.
std::optional<std::pair<int, int>> ParseSize(const std::string& v) {
  // Splits at the first 'x', and both halves must convert whole: "1280x800" gives 1280 and 800,
  // while "640x480x2" leaves "480x2" and fails.
  auto x = v.find('x');
  if (x == std::string::npos) return std::nullopt;
  int w = 0, h = 0;
  if (!CLI::detail::lexical_cast(v.substr(0, x), w) || !CLI::detail::lexical_cast(v.substr(x + 1), h)) return std::nullopt;
  if (w < 64 || h < 64) return std::nullopt;
  return std::pair{w, h};
}

constexpr const char* kFooter = R"(
Examples:
  dronehouse                                  play in a window, from the opening screen
  dronehouse --demo                           the autoplay pilot plays one delivery level through
  dronehouse --demo --wing all                every wing in turn, from the opening screen
  dronehouse --headless --scene NAME --frames N
  dronehouse settings list                    the stored progress
  dronehouse settings reset --yes             forget it, without asking
Run 'dronehouse COMMAND --help' for a command's own words.)";

// The whole command line, its values landing in `o`; every registered command
// is a subcommand.
std::unique_ptr<CLI::App> MakeParser(Options& o) {
  // The options and callbacks hold references into `o`, so `o` must outlive the parser. A field
  // whose option is absent keeps its default from Options.
  auto app = std::make_unique<CLI::App>("dronehouse - fly a camera drone through the rooms of a house", "dronehouse");
  // A repeated option's last value holds, so a script's defaults can be overridden.
  app->option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  CLI::App& a = *app;
  const char* run = "Run";
  const char* headless = "Headless";
  const char* window = "Window";
  const char* demo = "Demo";
  const char* host = "Desktop host";

  a.add_option("--scene", o.scene, "scene to start in (default: the first of content/scenes.yaml)")
      ->type_name("NAME")->group(run);
  // Optional fields are set through a callback that runs only when the option is given, which
  // keeps "--frames 0" (end at once) apart from no limit at all.
  a.add_option_function<int>("--frames", [&o](const int& n) { o.frames = n; }, "end the run after N frames (headless or in a window)")
      ->type_name("N")->check(NonNegative<int>())->group(run);
  a.add_option_function<double>("--seconds", [&o](const double& s) { o.seconds = s; },
                                "end the run after S seconds of frame time")
      ->type_name("S")->check(NonNegative<double>())->check(PlayLength())->group(run);
  a.add_option_function<std::uint64_t>("--seed", [&o](const std::uint64_t& s) { o.seed = s; },
                                       "seed the randomness (runs repeat exactly)")
      ->type_name("N")->check(NonNegative<std::uint64_t>())->group(run);
  a.add_option("--data-dir", o.dataDir, "where progress is kept (default $XDG_DATA_HOME/dronehouse)")
      ->type_name("DIR")->group(run);
  a.add_option("--content", o.contentDir, "content folder (default: the game's content/)")->type_name("DIR")->group(run);
  a.add_option("--input", o.inputFile, "scripted input timeline to play (see README)")->type_name("FILE")->group(run);
  a.add_option("--record", o.recordFile, "write this run's input as a timeline")->type_name("FILE")->group(run);
  a.add_option("--log", o.logFile, "append the development log to FILE (\"-\": standard error)")->type_name("FILE")->group(run);
  a.add_flag("--dev", o.dev, "development shortcuts on")->group(run);

  a.add_flag("--headless", o.headless, "no window: fixed frame time, scripted input, log transcript")->group(headless);
  a.add_option("--dt", o.dt, "frame time of a headless or --screenshot run (default 0.02)")
      ->type_name("SECONDS")
      ->check(CLI::Validator(
          [](std::string& v) -> std::string {
            float dt = 0;
            // Written as a negated range so that NaN, which fails every comparison, is refused
            // too.
            if (!CLI::detail::lexical_cast(v, dt) || !(dt > 0 && dt <= 1)) return "must be in (0, 1], not '" + v + "'";
            return {};
          },
          "", ""))
      ->group(headless);
  a.add_option("--ads", o.ads, "headless only: every rewarded advert watched or skipped (default watch)")
      ->type_name("watch|skip")->check(OneOf({"watch", "skip"}, "watch or skip"))->group(headless);
  a.add_option("--ad-delay", o.adDelay, "seconds a rewarded advert runs (default 1)")->type_name("S")->group(headless);

  a.add_option_function<std::string>(
       "--size",
       [&o](const std::string& v) {
         // Read without a test because the check below runs ParseSize on the same text first, and
         // CLI11 calls this function only for values that passed.
         auto s = ParseSize(v);
         o.width = s->first;
         o.height = s->second;
       },
       "window size (default 1280x800)")
      ->type_name("WxH")
      ->check(CLI::Validator(
          [](std::string& v) -> std::string {
            return ParseSize(v) ? std::string() : "must look like 1280x800 (at least 64x64), not '" + v + "'";
          },
          "", ""))
      ->group(window);
  a.add_flag("--fullscreen", o.fullscreen, "start fullscreen")->group(window);
  a.add_option("--screenshot", o.screenshot, "write a PNG of the run's last frame (that of --frames N or --seconds S, else the first) and quit; frames of --dt each")
      ->type_name("FILE")->group(window);

  // Kept so that --wing can name it in needs(): --wing without --demo is then a parse error.
  // --level has no such tie and is caught in Refusal instead.
  CLI::Option* demoFlag =
      a.add_flag("--demo", o.demo, "the autoplay pilot plays a whole cycle and tells the terminal what it does")
          ->group(demo);
  // Joined for the help text and the error message, for example "a, b". With no wings registered
  // it stays empty, and the validator refuses every name with a message that says so.
  std::string wings;
  for (const std::string& w : DemoWings()) wings += (wings.empty() ? "" : ", ") + w;
  a.add_option("--wing", o.demoWing, "with --demo: the demo of that wing of the game (" + wings + ")")
      ->type_name("NAME")
      ->check(CLI::Validator(
          [wings](std::string& v) -> std::string {
            for (const std::string& w : DemoWings())
              if (v == w) return {};
            return "must be one of " + (wings.empty() ? std::string("none: this build has no wing demos") : wings) +
                   ", not '" + v + "'";
          },
          "", ""))
      ->needs(demoFlag)->group(demo);
  a.add_option_function<int>("--level", [&o](const int& n) { o.demoLevel = n; }, "with --demo: the level it plays")
      ->type_name("N")->group(demo);

  a.add_option("--channel", o.channel, "the distribution channel the host reports (default Other)")
      ->type_name("Vivo|Oppo|Other")->check(OneOf({"Vivo", "Oppo", "Other"}, "Vivo, Oppo or Other"))->group(host);
  // Seconds before the host's channel answer arrives; for tests of the wait.
  a.add_option("--version-delay", o.versionDelay)->group("");

  for (const CommandInfo& info : Commands()) {
    CLI::App* sub = a.add_subcommand(info.name, info.summary);
    // Define binds the parser's options to members of this object, so it has to live as long as
    // the parser. The callback's copy of the pointer sees to that, and o.subcommand then keeps the
    // chosen command alive after the parser is gone.
    std::shared_ptr<Command> cmd = info.make();
    cmd->Define(*sub);
    // Program-wide options may follow a command's words, at any depth.
    std::function<void(CLI::App&)> fall = [&fall](CLI::App& c) {
      c.fallthrough();
      // The empty filter asks for all declared subcommands; a call without an argument would list
      // only the parsed ones, and there are none yet.
      for (CLI::App* s : c.get_subcommands({})) fall(*s);
    };
    fall(*sub);
    // Runs only for a command that was actually parsed, so o.subcommand stays null when the line
    // names none.
    sub->parse_complete_callback([&o, cmd] { o.subcommand = cmd; });
  }
  // After the commands, which would inherit it.
  a.footer(kFooter);
  return app;
}

// The words of the chosen command: its name, its positional values, then the
// same for the nested command chosen under it.
void CollectWords(const CLI::App& c, std::vector<std::string>& words) {
  // Goes depth first, parents before children: "settings get KEY" gives "settings", "get", "KEY".
  words.push_back(c.get_name());
  // Values of named options are left out; a positional that takes several values adds one word for
  // each.
  for (const CLI::Option* opt : c.get_options())
    if (opt->get_positional())
      for (const std::string& r : opt->results()) words.push_back(r);
  // Without a filter this lists only the subcommands found on the command line.
  for (const CLI::App* s : c.get_subcommands()) CollectWords(*s, words);
}

}  // namespace

std::optional<std::string> Refusal(const Options& o) {
  // Asks whether the option was typed, not whether its value differs from the default: "--ads
  // watch" in a window is refused although watch is the default. It relies on Parse having filled
  // o.given.
  auto given = [&o](const char* name) { return std::find(o.given.begin(), o.given.end(), name) != o.given.end(); };
  // With a command, only its own Uses() list counts and the checks for a run are skipped: "check
  // --frames 5" is refused because that command lists just --content. Parse has put the command's
  // name first in o.command, which the message reads.
  if (o.subcommand) {
    const std::vector<std::string> uses = o.subcommand->Uses();
    for (const std::string& g : o.given)
      if (std::find(uses.begin(), uses.end(), g) == uses.end())
        return g + " does not apply to 'dronehouse " + o.command.front() + "'";
    return std::nullopt;
  }
  if (o.demoLevel && !o.demo) return std::string("--level says which level the demo plays: it needs --demo");
  if (o.demo && given("--scene"))
    return std::string("--scene does not apply to --demo: a demo starts in the scene its own driver opens");
  if (o.headless) {
    for (const char* name : {"--screenshot", "--fullscreen"})
      if (given(name)) return std::string(name) + " needs a window; a --headless run has none";
  } else {
    if (given("--ads"))
      return std::string("--ads is for --headless runs; in a window an advert is a screen the player closes");
    if (given("--dt") && o.screenshot.empty())
      return std::string("--dt is for --headless and --screenshot runs; a window otherwise runs at the real frame time");
  }
  // A length under half a frame would round to no frames. With the default dt of 0.02 the bound is
  // about 0.01 s, so --seconds 0.005 is refused and 0.015 passes.
  if (!o.screenshot.empty() && ((o.frames && *o.frames == 0) || (o.seconds && *o.seconds * 1.0 < o.dt * 0.5)))
    return std::string("--screenshot needs a run of at least one frame");
  return std::nullopt;
}

std::string HelpText() {
  // Only gives the parser something to bind to; nothing is parsed into it.
  Options o;
  return MakeParser(o)->help();
}

std::optional<std::string> Parse(const std::vector<std::string>& args, Options& o) {
  auto app = MakeParser(o);
  std::vector<std::string> reversed(args.rbegin(), args.rend());  // the parser takes them from the back
  try {
    app->parse(reversed);
  } catch (const CLI::CallForHelp&) {
    // CallForHelp is itself a ParseError, so it must be caught first or --help would end as an
    // error. When a command was named, help() gives that command's text. The lists below stay
    // unfilled on this path, so the caller has to look at o.help before using the options.
    o.help = true;
    o.helpText = app->help();
    return std::nullopt;
  } catch (const CLI::ParseError& e) {
    return std::string(e.what());
  }
  // Covers the program's own options only, including those typed after a command, which fall
  // through to this parser. A command's private options never enter o.given, so Refusal does not
  // test them.
  for (const CLI::Option* opt : app->get_options())
    if (!opt->get_positional() && opt->count() > 0) o.given.push_back(opt->get_name());
  for (const CLI::App* s : app->get_subcommands()) CollectWords(*s, o.command);
  return std::nullopt;
}

int Main(int argc, char** argv) {
  // Skips the program's name, which needs argc to be at least 1.
  std::vector<std::string> args(argv + 1, argv + argc);
  Options o;
  // A line that cannot be parsed exits with 2, as do the combinations that Run refuses; help is a
  // success and goes to standard output.
  if (auto err = Parse(args, o)) {
    std::cerr << "dronehouse: " << *err << "\n";
    return 2;
  }
  if (o.help) {
    std::cout << o.helpText;
    return 0;
  }
  return Run(o, std::cout, std::cerr);
}

}  // namespace eng::app
