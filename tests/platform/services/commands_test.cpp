/*
 * Runs small shell scripts through the engine's command service and checks what its callback
 * reports. A command is started with run(), and its result is delivered by the next engine frame,
 * never from inside run() itself. The fixture turns headless mode off so that the scripts really
 * execute; the headless test leaves it as configured and expects a log line in place of a process.
 * Scripts leave their traces as files in a temporary directory, which the tests then read back or
 * expect to be absent.
 */
#include "platform/services/commands.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <optional>
#include <string>

#include "platform/base/log.h"
#include "platform/base/read_file.h"
#include "test_support.h"

using namespace plat;
using testing_support::TempDir;

namespace {

constexpr double kStep = 1.0 / 60.0;

// Programs given as shell scripts; the engine steps a fixed clock, so each
// outcome must be there the frame after the start.
class CommandsTest : public ::testing::Test {
 protected:
  CommandsTest() : engine(config()) {}
  EngineConfig config() {
    EngineConfig c = testing_support::configIn(dir);
    // Without this the service would only record the command, as the headless test below shows.
    c.headless = false;
    c.fixedStep = true;
    return c;
  }
  // Writes an executable script and returns its full path; the mode must be set because the file
  // is started as a program through its #! line.
  std::string program(const std::string& name, const std::string& body) {
    dir.write(name, "#!/bin/sh\n" + body + "\n");
    const std::string p = (dir.path() / name).string();
    ::chmod(p.c_str(), 0755);
    return p;
  }
  Commands& commands() { return engine.service<Commands>(); }
  // Runs it and returns what the first frame after tells.
  std::optional<CommandResult> outcome(std::vector<std::string> argv, std::filesystem::path input = {}) {
    // The callback writes to this local by reference, so the result has to arrive within the
    // single frame stepped here.
    std::optional<CommandResult> got;
    commands().run(std::move(argv), std::move(input), [&](const CommandResult& r) { got = r; });
    EXPECT_FALSE(got) << "told before a frame";
    engine.frame(kStep);
    return got;
  }

  // Must stay above the engine: members are built in this order, and config() reads the directory
  // while the engine is being constructed.
  TempDir dir;
  Engine engine;
};

// The status is the exit code for a program that ended, the signal number for one that was killed,
// and 0 for one still running, which also counts as succeeded.
struct Ending {
  const char* label;
  std::string body;
  CommandResult::Kind kind;
  int status;
  bool succeeded;
};
// Found by GoogleTest when it prints a parameter, so that a failure shows the label.
void PrintTo(const Ending& e, std::ostream* os) { *os << e.label; }
class CommandEndings : public CommandsTest, public ::testing::WithParamInterface<Ending> {};

TEST_P(CommandEndings, AreToldTheFrameAfterTheStart) {
  // Long enough for the scripts that end at once, and well short of the one second sleep, which is
  // therefore reported as still running.
  commands().setWaitLimit(std::chrono::milliseconds(300));
  const auto r = outcome({program("tool", GetParam().body)});
  ASSERT_TRUE(r);
  EXPECT_EQ(r->kind, GetParam().kind) << r->describe();
  EXPECT_EQ(r->status, GetParam().status);
  EXPECT_EQ(r->succeeded(), GetParam().succeeded);
  // Holds for the sleeping program too: once reported, it is no longer waited for.
  EXPECT_EQ(commands().pending(), 0u);
}
// The labels become part of the test names, so they may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandEndings,
    ::testing::Values(Ending{"Success", "exit 0", CommandResult::Kind::Ended, 0, true},
                      Ending{"ExitStatus", "exit 7", CommandResult::Kind::Ended, 7, false},
                      Ending{"Signal", "kill -9 $$", CommandResult::Kind::Killed, 9, false},
                      // An opener that stays (a file manager it became) is left running.
                      Ending{"Stays", "exec /bin/sleep 1", CommandResult::Kind::StillRunning, 0, true}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(CommandsTest, ArgumentsArriveAsTheyAreAndTheInputIsTheFile) {
  // The script writes each argument in brackets to out.args and copies its standard input to
  // out.in.
  const auto out = dir.path() / "out";
  const std::string tool =
      program("tool", "for a in \"$@\"; do printf '[%s]' \"$a\"; done > '" + out.string() + ".args'\n/bin/cat > '" +
                          out.string() + ".in'");
  // The length is given because the text starts with a zero byte, at which a plain C string would
  // end.
  dir.write("input.bin", std::string("\x00\x01 two\nlines", 12));
  // Were this passed through a shell, the substitution would create the file "ran" and the spaces
  // would split the argument. The empty last argument must still arrive, as [].
  const std::string tricky = "$(touch " + (dir.path() / "ran").string() + "); a b";
  const auto r = outcome({tool, tricky, "--x", ""}, dir.path() / "input.bin");
  ASSERT_TRUE(r && r->succeeded()) << (r ? r->describe() : "nothing told");
  EXPECT_EQ(*plat::readFile(dir.path() / "out.args"), "[" + tricky + "][--x][]");
  EXPECT_EQ(*plat::readFile(dir.path() / "out.in"), std::string("\x00\x01 two\nlines", 12));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "ran"));
}

TEST_F(CommandsTest, AMissingProgramOrInputIsToldWithALogLine) {
  log::Capture log;
  auto r = outcome({"no-such-program-here"});
  ASSERT_TRUE(r);
  EXPECT_EQ(r->kind, CommandResult::Kind::Missing);
  EXPECT_EQ(r->describe(), "no-such-program-here is not installed");
  // Here the program exists and only its input is gone, which gives a different kind from a
  // missing program; each of the two failures logs one error.
  r = outcome({program("tool", "exit 0")}, dir.path() / "gone.jpg");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->kind, CommandResult::Kind::NotStarted);
  EXPECT_EQ(log.errors().size(), 2u) << ::testing::PrintToString(log.texts());
}

TEST(CommandsHeadless, OnlyLogsWhatItWouldRun) {
  TempDir dir;
  Engine engine(testing_support::configIn(dir));
  dir.write("tool", "#!/bin/sh\ntouch '" + (dir.path() / "ran").string() + "'\n");
  ::chmod((dir.path() / "tool").c_str(), 0755);
  log::Capture log;
  std::optional<CommandResult> got;
  // Returns false as nothing is started, yet the callback is still told on the next frame.
  EXPECT_FALSE(engine.service<Commands>().run({(dir.path() / "tool").string(), "x"}, {},
                                              [&](const CommandResult& r) { got = r; }));
  engine.frame(kStep);
  ASSERT_TRUE(got);
  EXPECT_EQ(got->kind, CommandResult::Kind::Recorded);
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "ran"));
  EXPECT_EQ(log.count("Headless run: would run \"" + (dir.path() / "tool").string() + "\" \"x\""), 1u)
      << ::testing::PrintToString(log.texts());
}

}  // namespace
