// The settings command, as a player or a script drives it from a shell.
#include <gtest/gtest.h>

#include <optional>
#include <sstream>

#include "common/TempDir.h"
#include "engine/app/SettingsCommand.h"

using namespace eng;

TEST(SettingsCommand, ListGetSetResetAndBadInput) {
  TempDir dir;
  // Runs the command on the one shared folder with fresh streams, so text holds the output of the
  // latest call only, while stored keys carry over from call to call.
  auto run = [&](std::vector<std::string> args, std::string* outText = nullptr) {
    std::ostringstream out, err;
    int rc = RunSettingsCommand(args, dir.path, out, err);
    if (outText) *outText = out.str();
    return rc;
  };
  EXPECT_EQ(run({"set", "LevelSelection", "int", "3"}), 0);
  EXPECT_EQ(run({"set", "VersionNum", "string", "Oppo"}), 0);
  EXPECT_EQ(run({"set", "f", "float", "2.5"}), 0);
  std::string text;
  // get prints the value alone, for scripts; list keeps the table.
  EXPECT_EQ(run({"get", "LevelSelection"}, &text), 0);
  EXPECT_EQ(text, "3\n");
  EXPECT_EQ(run({"get", "VersionNum"}, &text), 0);
  EXPECT_EQ(text, "Oppo\n");
  EXPECT_EQ(run({"list"}, &text), 0);
  // One line per key: name, type and value, separated by tabs. The type given to set is kept with
  // the value.
  EXPECT_EQ(text, "LevelSelection\tint\t3\nVersionNum\tstring\tOppo\nf\tfloat\t2.5\n");
  // A float reads back exactly as it was given.
  EXPECT_EQ(run({"set", "g", "float", "0.1234567"}), 0);
  EXPECT_EQ(run({"get", "g"}, &text), 0);
  EXPECT_EQ(text, "0.1234567\n");
  struct Bad { std::vector<std::string> args; int rc; };
  // Bad usage gives 2 and a missing key gives 1, so a script can tell them apart. 99999999999 does
  // not fit a 32-bit int, 1e999 is beyond the range of a float, and nan and inf are refused
  // although they parse as floating-point text.
  for (const Bad& b : {Bad{{"set", "k", "double", "1"}, 2}, Bad{{"set", "k", "int", "1.5"}, 2},
                       Bad{{"set", "k", "int", "99999999999"}, 2}, Bad{{"set", "k", "float", "abc"}, 2}, Bad{{"set", "k", "float", "1e999"}, 2},
                       Bad{{"set", "k", "float", "nan"}, 2}, Bad{{"set", "k", "float", "inf"}, 2},
                       Bad{{"get", "missing"}, 1}, Bad{{"frobnicate"}, 2}, Bad{{}, 2}}) {
    EXPECT_EQ(run(b.args), b.rc) << b.args.size();
  }
  // With --yes there is no question, so this call needs no ResetConfirmation set up.
  EXPECT_EQ(run({"reset", "--yes"}), 0);
  EXPECT_EQ(run({"list"}, &text), 0);
  EXPECT_EQ(text, "");
}

TEST(SettingsCommand, AKeyNotStoredSaysSoOnStandardErrorOnly) {
  TempDir dir;
  std::ostringstream out, err;
  EXPECT_EQ(RunSettingsCommand({"get", "LevelSelection"}, dir.path, out, err), 1);
  EXPECT_EQ(out.str(), "") << "a script reading the value would take the message for it";
  EXPECT_NE(err.str().find("no key 'LevelSelection' is stored"), std::string::npos) << err.str();
}

// Reset asks on a terminal, unless --yes; with no terminal to ask on it refuses.
TEST(SettingsCommand, ResetAsksFirstOrRefusesWithoutATerminal) {
  TempDir dir;
  // terminal stands in for whether there is a terminal, answer is what gets typed there, and
  // removed says whether the stored key must be gone afterwards.
  struct Case { std::optional<bool> terminal; const char* answer; std::vector<std::string> args; int rc; bool removed; };
  for (const Case& c : {Case{false, "", {"reset"}, 2, false}, Case{true, "n\n", {"reset"}, 1, false},
                        Case{true, "\n", {"reset"}, 1, false}, Case{true, "y\n", {"reset"}, 0, true},
                        Case{false, "", {"reset", "--yes"}, 0, true}}) {
    std::ostringstream out, err, list;
    // Stored anew for each case, because an earlier case may have removed it and an empty list
    // would then prove nothing.
    ASSERT_EQ(RunSettingsCommand({"set", "LevelSelection", "int", "3"}, dir.path, out, err), 0);
    std::istringstream answers(c.answer);
    // These two are static and outlive the case. They are put back right after the call, as
    // answers points to a local stream that ends with this iteration.
    ResetConfirmation::terminal = c.terminal;
    ResetConfirmation::answers = &answers;
    const int rc = RunSettingsCommand(c.args, dir.path, out, err);
    ResetConfirmation::terminal.reset();
    ResetConfirmation::answers = nullptr;
    // Only "y" removes anything: "n" and a bare Enter both decline with 1, while having no
    // terminal to ask on gives 2.
    EXPECT_EQ(rc, c.rc) << c.args.size() << " " << c.answer << err.str();
    RunSettingsCommand({"list"}, dir.path, list, err);
    // The list is empty exactly when the key was removed, so a refusal that still deleted it would
    // show here.
    EXPECT_EQ(list.str().empty(), c.removed) << c.answer;
    // A refusal for want of a terminal must name the option that gets past it.
    if (c.terminal == false && c.rc == 2) { EXPECT_NE(err.str().find("--yes"), std::string::npos) << err.str(); }
  }
}

