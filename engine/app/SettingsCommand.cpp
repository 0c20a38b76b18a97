/*
 * Parses the words after "settings" and carries them out on the player's store. The parse only
 * records the verb and its arguments; Run then opens the store, checks that it can be used and
 * acts on the verb. Values go to out, while errors and the reset question go to err, so a script
 * reading the output gets values alone. Both changing verbs end in Flush, whose result decides the
 * exit code. RunSettingsCommand offers the same command to callers that hold a list of words.
 */
#include "engine/app/SettingsCommand.h"

#include <CLI/CLI.hpp>

#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <unistd.h>

#include "engine/app/App.h"
#include "engine/app/Command.h"
#include "engine/settings/Settings.h"

namespace eng::app {

namespace fs = std::filesystem;

namespace {

// Run returns 0 on success, 1 when the store cannot be used, the key is absent, the flush fails or
// the question is not answered with yes, and 2 for a bad type or value or a reset with no terminal
// to ask on.
class SettingsCommand : public Command {
 public:
  void Define(CLI::App& cmd) override {
    // Exactly one verb must be given, which lets Run treat whatever is not list, get or set as
    // reset.
    cmd.require_subcommand(1, 1);
    cmd.add_subcommand("list", "every key with its type and value, one a line")->callback([this] { verb_ = "list"; });
    CLI::App* get = cmd.add_subcommand("get", "one key's value alone (exit 1 when it is not stored)");
    get->add_option("KEY", key_, "the key")->required();
    get->callback([this] { verb_ = "get"; });
    CLI::App* set = cmd.add_subcommand("set", "store a value under a key");
    set->add_option("KEY", key_, "the key")->required();
    set->add_option("TYPE", type_, "int, float or string")->required();
    set->add_option("VALUE", value_, "the value")->required();
    set->callback([this] { verb_ = "set"; });
    CLI::App* reset = cmd.add_subcommand("reset", "remove every key (asks first on a terminal)");
    reset->add_flag("--yes", yes_, "do not ask");
    reset->callback([this] { verb_ = "reset"; });
  }

  std::vector<std::string> Uses() const override { return {"--data-dir"}; }

  int Run(const Options& o, std::ostream& out, std::ostream& err) override {
    SettingsStore store(PrepareSettingsFile(o.dataDir.empty() ? DefaultDataDir() : fs::path(o.dataDir)));
    // A store that cannot be written (a full disk) can still be listed; a
    // change to it would be lost, so it is refused.
    const bool changes = verb_ == "set" || verb_ == "reset";
    // A store that was read but cannot be written passes for list and get. One that was not read
    // either is refused for every verb, since it would otherwise look like a store without keys.
    if (!store.persistent() && (changes || !store.readFromFile())) {
      err << "settings: cannot " << (changes ? "write " : "open ") << store.file().string() << "\n";
      return 1;
    }
    if (verb_ == "list") {
      for (auto& e : store.All()) Show(e, out);
      return 0;
    }
    if (verb_ == "get") {
      // The value alone, so a script can take it as it is.
      for (auto& e : store.All())
        if (e.key == key_) {
          out << ValueText(e) << "\n";
          return 0;
        }
      err << "settings: no key '" << key_ << "' is stored\n";
      return 1;
    }
    if (verb_ == "set") {
      if (type_ == "int") {
        char* end = nullptr;
        // strtoll reports overflow through errno but does not clear it on success, so an older
        // error would be taken for this one.
        errno = 0;
        long long v = std::strtoll(value_.c_str(), &end, 10);
        // The empty text needs its own test because strtoll leaves end on the terminator there, as
        // it does after a good number. "12x" fails on *end, and 2147483648 fits a long long but
        // fails the range test.
        if (value_.empty() || *end || errno || v < INT32_MIN || v > INT32_MAX) {
          err << "settings: '" << value_ << "' is not a 32-bit int\n";
          return 2;
        }
        store.SetInt(key_, static_cast<std::int32_t>(v));
      } else if (type_ == "float") {
        char* end = nullptr;
        errno = 0;
        float v = std::strtof(value_.c_str(), &end);
        // strtof accepts "inf" and "nan" without an error, so isfinite has to refuse them; "1e39"
        // overflows and sets ERANGE.
        if (value_.empty() || *end || errno == ERANGE || !std::isfinite(v)) {
          err << "settings: '" << value_ << "' is not a finite 32-bit float\n";
          return 2;
        }
        store.SetFloat(key_, v);
      } else if (type_ == "string") {
        store.SetString(key_, value_);
      } else {
        err << "settings: TYPE must be int, float or string, not '" << type_ << "'\n";
        return 2;
      }
      return store.Flush() ? 0 : 1;
    }
    // reset
    if (!yes_) {
      const bool terminal = ResetConfirmation::terminal.value_or(::isatty(STDIN_FILENO) == 1);
      if (!terminal) {
        err << "settings: reset removes every stored key; give --yes to do it without a terminal to ask on\n";
        return 2;
      }
      err << "Remove every stored key from " << store.file().string() << "? [y/N] " << std::flush;
      std::string answer;
      // End of input leaves the answer empty, which counts as no.
      std::getline(ResetConfirmation::answers ? *ResetConfirmation::answers : std::cin, answer);
      if (answer != "y" && answer != "Y" && answer != "yes") {
        err << "settings: nothing removed\n";
        return 1;
      }
    }
    store.DeleteAll();
    return store.Flush() ? 0 : 1;
  }

 private:
  static void Show(const SettingsStore::Entry& e, std::ostream& out) {
    // Indexed by the value of SettingsStore::Type, so the order here must follow that enum.
    static const char* typeName[] = {"int", "float", "string"};
    out << e.key << "\t" << typeName[static_cast<int>(e.type)] << "\t" << ValueText(e) << "\n";
  }
  static std::string ValueText(const SettingsStore::Entry& e) {
    switch (e.type) {
      case SettingsStore::Type::Int: return std::to_string(e.i);
      case SettingsStore::Type::Float: return FloatText(e.f);
      case SettingsStore::Type::String: return e.s;
    }
    return {};
  }
  // The shortest text that reads back as the same float.
  static std::string FloatText(float f) {
    // The longest shortest-form float, such as -1.17549435e-38, takes 15 characters, so the
    // conversion fits and its error code is not looked at.
    char buf[32];
    auto end = std::to_chars(buf, buf + sizeof buf, f).ptr;
    return std::string(buf, end);
  }

  // The parser writes into these through the references given in Define, so the command must
  // outlive the parse.
  std::string verb_, key_, type_, value_;
  bool yes_ = false;
};

DH_COMMAND(SettingsCommand, "settings", "look at or change the stored progress: list, get KEY, set KEY TYPE VALUE, reset");

}  // namespace

}  // namespace eng::app

namespace eng {
std::istream* ResetConfirmation::answers = nullptr;
std::optional<bool> ResetConfirmation::terminal;

int RunSettingsCommand(const std::vector<std::string>& args, const std::filesystem::path& dataDir, std::ostream& out,
                       std::ostream& err) {
  // Only the data folder is set; the other options keep their defaults.
  app::Options o;
  o.dataDir = dataDir.string();
  return app::RunCommandWords("settings", args, o, out, err);
}
}  // namespace eng
