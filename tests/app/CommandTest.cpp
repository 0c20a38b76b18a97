// The subcommand table: a command registered in its own file gets its words
// parsed by the command line, with the program-wide options around it.
#include <gtest/gtest.h>

#include <CLI/CLI.hpp>

#include <sstream>

#include "engine/app/App.h"
#include "engine/app/Command.h"
#include "engine/app/Runner.h"

using namespace eng::app;

namespace {

class EchoCommand : public Command {
 public:
  void Define(CLI::App& cmd) override {
    cmd.add_option("WORD", words_, "words to print");
    cmd.add_flag("--loud", loud_, "in capitals");
  }
  std::vector<std::string> Uses() const override { return {"--content"}; }
  int Run(const Options& o, std::ostream& out, std::ostream&) override {
    // With --loud each word gets a "!" prefix, so "a" and "b" print as "!a !b ".
    for (const auto& w : words_) out << (loud_ ? "!" : "") << w << " ";
    out << o.contentDir;
    // An empty word list gives 3, a code distinct from the 2 of a parse error.
    return words_.empty() ? 3 : 0;
  }

 private:
  std::vector<std::string> words_;
  bool loud_ = false;
};
DH_COMMAND(EchoCommand, "echo-test", "prints its words");

}  // namespace

TEST(CommandTable, ARegisteredCommandParsesItsWordsAndRunsWithTheProgramOptions) {
  // The DH_COMMAND line above has already taken the name by the time a test runs, so this second
  // entry must be refused.
  EXPECT_FALSE(RegisterCommand({"echo-test", "again", [] { return std::make_unique<EchoCommand>(); }}))
      << "a second command of one name";
  Options o;
  // Parse returns an error message or nothing, so false means success. The flag between the two
  // words must not end the word list.
  ASSERT_FALSE(Parse({"--content", "c", "echo-test", "a", "--loud", "b"}, o));
  EXPECT_EQ(o.command, (std::vector<std::string>{"echo-test", "a", "b"}));
  ASSERT_TRUE(o.subcommand);
  std::ostringstream out, err;
  EXPECT_EQ(eng::app::Run(o, out, err), 0) << err.str();
  EXPECT_EQ(out.str(), "!a !b c");

  // The same words without the whole command line.
  Options program;
  program.contentDir = "d";
  std::ostringstream out2, err2;
  EXPECT_EQ(RunCommandWords("echo-test", {"x"}, program, out2, err2), 0);
  EXPECT_EQ(out2.str(), "x d");
  // An unknown flag is refused with 2 here too, and the message names it.
  EXPECT_EQ(RunCommandWords("echo-test", {"--quiet"}, program, out2, err2), 2);
  EXPECT_NE(err2.str().find("--quiet"), std::string::npos) << err2.str();

  Options help;
  ASSERT_FALSE(Parse({"echo-test", "--help"}, help));
  EXPECT_TRUE(help.help);
  EXPECT_NE(help.helpText.find("--loud"), std::string::npos) << help.helpText;
  EXPECT_NE(HelpText().find("prints its words"), std::string::npos);
}
