// Scripted play: reading scripts, playing them, and the binary's exit codes.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include "platform/base/log.h"
#include "platform/base/sdl/sdl_handles.h"
#include "platform/core/object.h"
#include "platform/play/script.h"
#include "platform/ui/input.h"
#include "game_fixture.h"

using namespace testing_support;
using Kind = plat::ScriptCommand::Kind;

namespace {
// Receives what a played script causes in the game. The test scene's button calls clicked, update
// polls the back key, and onAppFocus records the changes in order, so a test can compare counts
// and sequence afterwards.
class ScriptTestProbe : public plat::Component {
  PLAT_COMPONENT(ScriptTestProbe)
 public:
  PLAT_HANDLER(clicked)() { ++clicks; }
  int clicks = 0, backKeys = 0;
  std::vector<bool> focus;

 protected:
  // Adds one for each frame in which the key reads as down, so a press that stayed down over
  // several frames would count more than once.
  void update() override { backKeys += engine().service<plat::Input>().backKeyDown(); }
  void onAppFocus(bool f) override { focus.push_back(f); }
};
}  // namespace

PLAT_REGISTER(ScriptTestProbe);

struct BadLine {
  const char* line;
  const char* reason;
};
// GoogleTest finds this by argument lookup, so it has to stay in BadLine's own namespace; without
// it a failing case is printed as raw bytes.
void PrintTo(const BadLine& c, std::ostream* os) { *os << '"' << c.line << '"'; }
class MalformedScript : public ::testing::TestWithParam<BadLine> {};

TEST_P(MalformedScript, IsRefusedNamingTheLine) {
  // The bad line is always the fourth: a command, a comment and an empty line come before it. The
  // expected ":4:" therefore holds only if skipped lines are counted too.
  const std::string text = std::string("wait 1\n# a comment\n\n") + GetParam().line + "\nquit\n";
  try {
    plat::parseScript(text, "play.txt");
    FAIL() << "accepted: " << GetParam().line;
  } catch (const plat::ScriptError& e) {
    const std::string msg = e.what();
    // Searching backwards from position 0 can match only at the very start, so this is a "starts
    // with" check.
    EXPECT_EQ(msg.rfind("play.txt:4: ", 0), 0u) << msg;
    EXPECT_NE(msg.find(GetParam().reason), std::string::npos) << msg;
  }
}

// Each reason is only a fragment of the message. The cases cover missing, malformed, negative and
// surplus arguments as well as an unknown command.
INSTANTIATE_TEST_SUITE_P(Lines, MalformedScript,
                         ::testing::Values(BadLine{"wait", "seconds"}, BadLine{"wait soon", "seconds"},
                                           BadLine{"wait -1", "seconds"}, BadLine{"tap", "name"},
                                           BadLine{"tap-at 10", "two numbers"}, BadLine{"tap-at x 5", "two numbers"},
                                           BadLine{"key home", "escape"}, BadLine{"key Enter", "escape"},
                                           BadLine{"key tab tab", "escape"}, BadLine{"hover", "two numbers"},
                                           BadLine{"hover 10", "two numbers"}, BadLine{"hover away", "or off"},
                                           BadLine{"focus away", "lost or gained"},
                                           BadLine{"hide now", "hide takes nothing"}, BadLine{"show 2", "show takes nothing"},
                                           BadLine{"screenshot", "file"}, BadLine{"quit now", "quit"},
                                           BadLine{"jump 3", "unknown command jump"}));

TEST(ScriptReading, CommandsCommentsAndNamesWithSpaces) {
  // Eleven lines give ten commands, as the second is wholly a comment. The text also mixes in
  // leading and trailing spaces, a comment after a command and one Windows line ending, none of
  // which may end up in the values.
  const auto cmds = plat::parseScript(
      "  wait 0.5   # the splash\n#tap Hidden\ntap Main Menu Button\ntap-at 100 200.5\nkey escape\n"
      "focus lost\r\nfocus gained\nscreenshot out/shot 1.png\nhide\nshow  \nquit\n",
      "play.txt");
  ASSERT_EQ(cmds.size(), 10u);
  EXPECT_EQ(cmds[0].kind, Kind::Wait);
  EXPECT_DOUBLE_EQ(cmds[0].seconds, 0.5);
  EXPECT_EQ(cmds[1].kind, Kind::Tap);
  EXPECT_EQ(cmds[1].text, "Main Menu Button");
  EXPECT_EQ(cmds[1].line, 3);
  EXPECT_EQ(cmds[2].kind, Kind::TapAt);
  EXPECT_EQ(cmds[2].point, (plat::Vec2{100, 200.5f}));
  EXPECT_EQ(cmds[3].kind, Kind::KeyEscape);
  EXPECT_EQ(cmds[4].kind, Kind::Focus);
  EXPECT_FALSE(cmds[4].focused);
  EXPECT_TRUE(cmds[5].focused);
  EXPECT_EQ(cmds[6].kind, Kind::Screenshot);
  EXPECT_EQ(cmds[6].text, "out/shot 1.png");
  EXPECT_EQ(cmds[7].kind, Kind::Hide);
  EXPECT_EQ(cmds[8].kind, Kind::Show);
  EXPECT_EQ(cmds[9].kind, Kind::Quit);
}

class ScriptPlay : public RenderTest {
 protected:
  // Two objects are there to be refused: "Just Art" is active but has no Button, while "Hidden"
  // has a Button but is inactive. "Play Now" is the one that reports to the probe.
  void SetUp() override {
    load(std::string(kCameraNode) +
         "[node name=\"Probe\"]\n[component type=\"ScriptTestProbe\"]\n[node name=\"Canvas\"]\n"
         "[component type=\"Canvas\"]\n[node name=\"Play Now\" parent=\"Canvas\"]\n[component type=\"RectTransform\"]\n"
         "sizeDelta = (200, 100)\n[component type=\"Image\"]\n[component type=\"Button\"]\n"
         "onClick = [call(\"Probe\", \"ScriptTestProbe.clicked\")]\n[node name=\"Just Art\" parent=\"Canvas\"]\n"
         "[node name=\"Hidden\" parent=\"Canvas\" active=false]\n[component type=\"Button\"]\n");
  }
  // Parses and plays the text on the fixture's engine and returns the exit code. The callback runs
  // one frame and returns false once quitting was requested. The same step goes to the player and
  // to the engine, so that waits in the script and engine time agree.
  int play(const std::string& text) {
    const double step = 1.0 / 60;
    return plat::playScript(engine, plat::parseScript(text, "play.txt"), "play.txt", step, [&] {
      engine.frame(step);
      return !engine.quitRequested();
    });
  }
  ScriptTestProbe& probe() { return engine.require("Probe").require<ScriptTestProbe>(); }
};

TEST_F(ScriptPlay, RunsEveryCommandOnTheFixedClockAndStopsAtQuit) {
  const auto shot = dir.path() / "shot.png";
  EXPECT_EQ(play("wait 0.5\ntap Play Now\ntap-at 360 640\nkey escape\nwait 0.1\nfocus lost\nfocus gained\n"
                 "hide\nshow\nscreenshot " + shot.string() + "\nwait 0.25\nquit\nwait 100\n"),
            0);
  // Waits of 0.5, 0.1 and 0.25 s make 0.85 s, or 51 frames of 1/60 s. The taps, the key, the focus
  // changes and the screenshot add no time, and the wait of 100 s after quit is not played.
  EXPECT_NEAR(engine.time(), 0.85, 1e-6);
  EXPECT_EQ(probe().clicks, 2);
  // The 0.1 s wait after the key lasts several frames, yet just one of them may see the press.
  EXPECT_EQ(probe().backKeys, 1);
  // Keyboard focus moving between windows is not the app leaving the
  // foreground: only the window going and coming back reaches the game.
  EXPECT_EQ(probe().focus, (std::vector<bool>{false, true}));
  plat::sdl::SurfacePtr png(IMG_Load(shot.string().c_str()));
  ASSERT_TRUE(png) << IMG_GetError();
  EXPECT_EQ(png->w, 720);
  EXPECT_EQ(png->h, 1280);
}

TEST_F(ScriptPlay, ATapWithoutItsObjectOrControlStopsWithExitCode2) {
  // Only the first entry spells out std::pair; the element type is deduced from it and the other
  // braces convert to it. The line numbers in the messages count empty lines, as in the third
  // script.
  for (auto [script, message] :
       {std::pair{"wait 0.1\ntap Play Later\n", "play.txt:2: no active object named \"Play Later\""},
        {"tap Hidden\n", "play.txt:1: no active object named \"Hidden\""},
        {"wait 0\n\ntap Just Art\n", "play.txt:3: \"Just Art\" has no button"}}) {
    // A new capture for each script keeps a message of an earlier run from satisfying a later
    // check.
    plat::log::Capture log;
    EXPECT_EQ(play(script), 2) << script;
    EXPECT_TRUE(log.contains(message)) << script;
  }
  EXPECT_EQ(probe().clicks, 0);
}

// Both failures exit with 2 but are reported in different places: a line that cannot be parsed on
// stderr, a tap that finds no object as an error in the log.
TEST(PompletBinary, AMalformedScriptLineExitsWith2NamingIt) {
  TempDir dir;
  writeTinyGame(dir);
  EXPECT_EQ(runGame(dir, "wait 0.1\nwiggle\n", ""), 2);
  EXPECT_NE(readFile(dir.path() / "stderr.txt").find("play.txt:2: unknown command wiggle"), std::string::npos);
  EXPECT_EQ(runGame(dir, "wait 0.1\ntap Nobody\n", ""), 2);
  EXPECT_NE(readFile(dir.path() / "log.txt").find("E " + (dir.path() / "play.txt").string() +
                                                  ":2: no active object named \"Nobody\""),
            std::string::npos);
}

// Exit code 0 also shows that the tap found its button, since a failed tap ends with 2. The
// screenshot proves that frames are still drawn without a display.
TEST(PompletBinary, WithoutADisplaySaysSoAndPlaysHeadless) {
  TempDir dir;
  writeTinyGame(dir);
  const auto shot = dir.path() / "shot.png";
  EXPECT_EQ(runGame(dir, "wait 0.2\ntap Play Button\nscreenshot " + shot.string() + "\nquit\n",
                    "-u DISPLAY -u WAYLAND_DISPLAY", ""),
            0);
  EXPECT_NE(readFile(dir.path() / "log.txt").find("I No display found: running headless"), std::string::npos);
  plat::sdl::SurfacePtr png(IMG_Load(shot.string().c_str()));
  ASSERT_TRUE(png) << IMG_GetError();
  EXPECT_EQ(png->w, 720);
}
