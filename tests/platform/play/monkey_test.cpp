// The monkey: seeded random play that stops at the first fault, naming the
// seed and the event so the run can be played again.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/base/log.h"
#include "platform/core/component.h"
#include "platform/core/registry.h"
#include "platform/play/monkey.h"
#include "test_support.h"

using namespace plat;
using testing_support::TempDir;

namespace {

// What the monkey's presses may reach: each handler goes wrong its own way.
class MonkeyTrap : public Component {
  PLAT_COMPONENT(MonkeyTrap)
 public:
  PLAT_HANDLER(complain)() { log::error("The trap was pressed"); }
  PLAT_HANDLER(spin)() {
    // The volatile flag makes every turn of the loop a real read, so the compiler may not drop the
    // loop; the press never returns and the frame that delivered it never ends.
    for (volatile bool forever = true; forever;) {
    }
  }
  // Raising the signal gives the same fault on each run, with no need for a bad memory access.
  PLAT_HANDLER(crash)() { ::raise(SIGSEGV); }
  PLAT_HANDLER(harmless)() {}
};
PLAT_REGISTER(MonkeyTrap);

// One full-screen button whose press calls the trap's `handler`, and a
// second scene the first one names in the build list.
GameFactory gameIn(const TempDir& dir, const std::string& handler) {
  dir.write("scenes/build_list.txt", "First\nSecond\n");
  dir.write("scenes/First.scene",
            "[node name=\"Trap\"]\n[component type=\"MonkeyTrap\"]\n"
            "[node name=\"Canvas\"]\n[component type=\"Canvas\"]\n"
            "[node name=\"Big\" parent=\"Canvas\"]\n[component type=\"RectTransform\"]\nsizeDelta = (720, 1280)\n"
            "[component type=\"Image\"]\n[component type=\"Button\"]\n"
            "onClick = [call(\"Trap\", \"MonkeyTrap." + handler + "\")]\n");
  dir.write("scenes/Second.scene", "[node name=\"Quiet\"]\n");
  // The factory keeps `dir` by reference, so the TempDir must outlive every run started from it.
  // Each call builds a new engine, which lets two runs begin from the same state; a scene that
  // fails to load gives a null engine.
  return [&dir] {
    auto e = std::make_unique<Engine>(testing_support::configIn(dir));
    if (!e->loadSceneNow("First")) return std::unique_ptr<Engine>();
    return e;
  };
}

// Runs the monkey in a child process; its exit status and what it wrote.
struct Outcome {
  // The raw value from waitpid: take it apart with WIFEXITED first, as WEXITSTATUS means something
  // only after a normal exit.
  int status = 0;
  std::string output;
};
// Forking keeps a hang or a fatal signal out of the test process, which only reads the pipe until
// the child has ended.
Outcome inChild(const GameFactory& start, MonkeyOptions o) {
  int pipeFds[2];
  EXPECT_EQ(pipe(pipeFds), 0);
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(pipeFds[1], STDERR_FILENO);
    dup2(pipeFds[1], STDOUT_FILENO);
    close(pipeFds[0]);
    log::setStderr(false);
    const int code = runMonkey(start, o);
    // _exit neither flushes stdio nor runs exit handlers, so buffered output has to be pushed out
    // first. Returning instead would let the child carry on with the remaining tests.
    std::fflush(nullptr);
    _exit(code);
  }
  // The parent's own write end must be closed before reading: while it is open, read never reports
  // the end and the loop below would wait for ever.
  close(pipeFds[1]);
  Outcome out;
  char buf[4096];
  for (ssize_t n; (n = read(pipeFds[0], buf, sizeof buf)) > 0;) out.output.append(buf, static_cast<size_t>(n));
  close(pipeFds[0]);
  // Reaped only after the pipe is drained, since a child blocked on a full pipe could not exit.
  waitpid(pid, &out.status, 0);
  return out;
}

TEST(Monkey, AnErrorLineStopsItNamingTheSeedAndTheEventAndTheSameSeedStopsAlike) {
  TempDir dir;
  const GameFactory start = gameIn(dir, "complain");
  MonkeyOptions o;
  o.events = 500;
  o.seed = 42;
  const Outcome first = inChild(start, o);
  ASSERT_TRUE(WIFEXITED(first.status)) << first.output;
  EXPECT_EQ(WEXITSTATUS(first.status), 1) << first.output;
  EXPECT_NE(first.output.find("error line: The trap was pressed at event "), std::string::npos) << first.output;
  EXPECT_NE(first.output.find(" of seed 42 "), std::string::npos) << first.output;
  // Whole outputs are compared, so anything that varies between runs, such as a time or a process
  // id, would break this.
  EXPECT_EQ(inChild(start, o).output, first.output) << "a seed replays the same run";
}

TEST(Monkey, AFrameThatNeverEndsIsAHang) {
  TempDir dir;
  MonkeyOptions o;
  o.events = 500;
  o.seed = 3;
  o.hangSeconds = 1;
  const Outcome out = inChild(gameIn(dir, "spin"), o);
  ASSERT_TRUE(WIFEXITED(out.status)) << out.output;
  EXPECT_EQ(WEXITSTATUS(out.status), 3);
  EXPECT_NE(out.output.find("monkey: the frame loop hung at event "), std::string::npos) << out.output;
  EXPECT_NE(out.output.find(" of seed 3"), std::string::npos) << out.output;
}

TEST(Monkey, ACrashSaysWhereBeforeTheProcessEnds) {
  TempDir dir;
  MonkeyOptions o;
  o.events = 500;
  o.seed = 5;
  const Outcome out = inChild(gameIn(dir, "crash"), o);
  // Either end will do, death by the signal or a non-zero exit; only a clean exit with 0 fails.
  EXPECT_FALSE(WIFEXITED(out.status) && WEXITSTATUS(out.status) == 0) << out.output;
  EXPECT_NE(out.output.find(" at event "), std::string::npos) << out.output;
  EXPECT_NE(out.output.find(" of seed 5"), std::string::npos) << out.output;
}

TEST(Monkey, AQuietGamePlaysEveryEventAndReachesTheBuildListsScenes) {
  TempDir dir;
  MonkeyOptions o;
  o.events = 3000;
  o.seed = 11;
  const Outcome out = inChild(gameIn(dir, "harmless"), o);
  ASSERT_TRUE(WIFEXITED(out.status)) << out.output;
  EXPECT_EQ(WEXITSTATUS(out.status), 0) << out.output;
  EXPECT_NE(out.output.find("monkey: 3000 events of seed 11"), std::string::npos) << out.output;
  EXPECT_NE(out.output.find("scenes: First, Second"), std::string::npos) << out.output;
}

}  // namespace
