// A session played in a real window with pointer events and keys, recorded, then
// played again headless from the recording: the same log, and the same
// items on the characters. And what a recording has of the window being
// hidden and brought back.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <sstream>
#include <string>

#include "platform/media/image_codec.h"
#include "platform/play/script.h"
#include "game_fixture.h"
#include "virtual_display.h"

using namespace testing_support;

namespace {
constexpr int kSeed = 11;
// Above the category buttons, whose chosen one pulses for ever: the room and
// both characters, still once the items have landed.
constexpr int kCharacterRows = 660;

bool haveXdotool() { return std::system("command -v xdotool >/dev/null 2>&1 && command -v xwininfo >/dev/null 2>&1") == 0; }

std::string game(const std::string& env, const std::string& args) {
  return "env " + env + " SDL_AUDIODRIVER=dummy POMPLET_ROOT=" + std::string(POMPLET_TEST_DIR) + "/.. " +
         POMPLET_BINARY + " " + args;
}

// xdotool on the game's window, at design pixels (the window is at scale 1).
int xdo(const VirtualDisplay& x, const std::string& what) {
  return runCommand("DISPLAY=" + x.display() + " xdotool search --name 'Pomplet Dress-Up' " + what, 10);
}

// The game time a recording has reached so far, a second at a time.
double recordedSeconds(const std::filesystem::path& file) {
  double seconds = 0;
  try {
    for (const plat::ScriptCommand& c : plat::parseScript(readFile(file), file.string())) seconds += c.seconds;
  } catch (const plat::ScriptError&) {
    // A line caught half written.
  }
  return seconds;
}

// The up-arrow lines of a recording.
int keysUp(const std::string& recording) {
  int n = 0;
  for (size_t at = recording.find("\nkey up\n"); at != std::string::npos; at = recording.find("\nkey up\n", at + 1)) ++n;
  return n;
}

std::string withoutLines(const std::string& text, const std::string& start) {
  std::istringstream in(text);
  std::string out, line;
  while (std::getline(in, line))
    if (line.rfind(start, 0) != 0) out += line + "\n";
  return out;
}

bool sameRows(const Grab& a, const Grab& b, int rows) {
  return std::equal(a.pixels.begin(), a.pixels.begin() + static_cast<long>(rows) * a.width, b.pixels.begin());
}

// Design pixels of the rows above `rows` that differ.
int differing(const Grab& window, const plat::Picture& shot, int rows) {
  int n = 0;
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < window.width; ++x) n += window.at(x, y) != pixel(shot, x, y);
  return n;
}

// The window was grabbed a few frames before it was closed, and the
// characters blink, so the replay is compared frame by frame over its last
// second: the script's last kShotFrames frames each end in a screenshot,
// shot-0.png the earliest, shot-N.png the last.
constexpr int kShotFrames = 60;

std::string withFinalShots(const std::string& script, const std::filesystem::path& folder) {
  std::vector<plat::ScriptCommand> commands = plat::parseScript(script, "recording");
  EXPECT_EQ(commands.back().kind, plat::ScriptCommand::Kind::Quit);
  commands.pop_back();
  constexpr double kStep = 1.0 / 60;
  double cut = kShotFrames * kStep;
  while (cut > 1e-9 && !commands.empty() && commands.back().kind == plat::ScriptCommand::Kind::Wait) {
    const double take = std::min(cut, commands.back().seconds);
    commands.back().seconds -= take;
    cut -= take;
    if (commands.back().seconds < 1e-9) commands.pop_back();
  }
  EXPECT_LT(cut, 1e-9) << "the recording ends less than a second after its last input";
  std::string out;
  for (const plat::ScriptCommand& c : commands) out += plat::formatCommand(c) + "\n";
  plat::ScriptCommand wait;
  wait.kind = plat::ScriptCommand::Kind::Wait;
  wait.seconds = kStep;
  for (int i = 0; i <= kShotFrames; ++i) {
    if (i > 0) out += plat::formatCommand(wait) + "\n";
    out += "screenshot " + (folder / ("shot-" + std::to_string(i) + ".png")).string() + "\n";
  }
  return out + "quit\n";
}

plat::Picture png(const std::filesystem::path& file) {
  const std::string bytes = readFile(file);
  return plat::decodePng(std::vector<uint8_t>(bytes.begin(), bytes.end()));
}
}  // namespace

TEST(RecordReplay, AWindowSessionPlaysAgainHeadlessWithTheSameLogAndItems) {
  if (!haveXvfb() || !haveXwd() || !haveXdotool()) GTEST_SKIP() << "Xvfb, xwd, xwininfo or xdotool is not installed";
  VirtualDisplay x;
  ASSERT_FALSE(x.display().empty()) << "Xvfb did not start";
  TempDir dir;
  // No app-open ad over the room, so the first tap reaches it.
  dir.write("data/ad_network.json", "{\"appOpen\": {\"fill\": false}}");
  std::filesystem::copy(dir.path() / "data", dir.path() / "before", std::filesystem::copy_options::recursive);
  const auto session = dir.path() / "session.txt", windowLog = dir.path() / "window.log";

  std::optional<Grab> grab;
  {
    Background window("exec timeout 80 " +
                      game("DISPLAY=" + x.display() + " ASAN_OPTIONS=detect_leaks=0",
                           "--scene 2.0.Gameplay --seed " + std::to_string(kSeed) + " --scale 1 --data-dir " +
                               (dir.path() / "data").string() + " --log " + windowLog.string() + " --record " +
                               session.string() + " 2>" + (dir.path() / "stderr.txt").string()));
    // The game's clock, not the wall's, says when the room is ready for
    // each tap: a slow machine plays fewer frames a second.
    double played = 0;
    auto until = [&](double seconds) {
      for (int i = 0; i < 600 && (played = recordedSeconds(session)) < seconds; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
      return played >= seconds;
    };
    // The room's panels have come in by then.
    ASSERT_TRUE(until(4)) << readFile(dir.path() / "stderr.txt");
    // The dress category, a dress, and a second one held across frames and moved a little.
    ASSERT_EQ(xdo(x, "mousemove --window %1 415 720 click 1"), 0);
    ASSERT_TRUE(until(played + 1.2));
    ASSERT_EQ(xdo(x, "mousemove --window %1 90 960 click 1"), 0);
    ASSERT_TRUE(until(played + 1.2));
    ASSERT_EQ(xdo(x, "mousemove --window %1 225 960 mousedown 1 sleep 0.3 mousemove --window %1 232 966 mouseup 1"), 0);
    ASSERT_TRUE(until(played + 0.5));
    // The keyboard's ring: shown on the dress just pressed, then up past both
    // rows of categories to a control high in the compared rows.
    ASSERT_EQ(xdo(x, "windowfocus --sync %1 key Up Up Up Up"), 0);
    // The game has the keys, so the frames grabbed show the ring.
    for (int i = 0; i < 200 && keysUp(readFile(session)) < 4; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // Still once the dress has landed.
    std::optional<Grab> last;
    grab = grabWhen(x.display(), dir, [&](const Grab& g) {
      const bool still = last && g.width == 720 && g.height == 1280 && sameRows(g, *last, kCharacterRows);
      last = g;
      return still;
    });
    EXPECT_EQ(window.stop(), 0) << readFile(dir.path() / "stderr.txt");
  }
  const std::string recorded = readFile(session);
  EXPECT_NE(recorded.find("\npress 90 960\n"), std::string::npos) << recorded;
  EXPECT_NE(recorded.find("\ndrag 232 966\n"), std::string::npos) << recorded;
  EXPECT_NE(recorded.find("\nhover 415 720\n"), std::string::npos) << recorded;
  EXPECT_EQ(keysUp(recorded), 4) << recorded;
  ASSERT_EQ(recorded.substr(recorded.size() - 6), "\nquit\n") << recorded;

  // The replay as the recording's header gives it, with a screenshot at the end.
  const std::string header = "#   pomplet ", dataArg = " --data-dir COPY";
  const size_t at = recorded.find(header);
  ASSERT_NE(at, std::string::npos) << recorded;
  std::string replay = recorded.substr(at + header.size(), recorded.find('\n', at) - at - header.size());
  ASSERT_TRUE(replay.ends_with(dataArg)) << replay;
  replay.resize(replay.size() - dataArg.size());
  EXPECT_NE(replay.find("--seed " + std::to_string(kSeed)), std::string::npos) << replay;
  auto playAgain = [&](const std::string& name, const std::string& script) {
    const auto folder = dir.path() / name;
    std::filesystem::create_directories(folder);
    std::filesystem::copy(dir.path() / "before", folder / "data", std::filesystem::copy_options::recursive);
    dir.write(name + "/session.txt", withFinalShots(script, folder));
    const std::string args = replay.substr(0, replay.find(session.string())) + (folder / "session.txt").string() +
                             replay.substr(replay.find(session.string()) + session.string().size());
    EXPECT_EQ(runCommand(game("", args + " --data-dir " + (folder / "data").string() + " --log " +
                                      (folder / "log.txt").string() + " 2>" + (folder / "stderr.txt").string()),
                         60),
              0)
        << readFile(folder / "stderr.txt");
    return folder;
  };
  const auto again = playAgain("again", recorded);

  // Only the window's own line is not the game's.
  const std::string windowLines = withoutLines(readFile(windowLog), "I Window drawing: ");
  EXPECT_EQ(readFile(again / "log.txt"), windowLines);
  EXPECT_NE(windowLines.find("\nI 1\n"), std::string::npos) << windowLines;
  ASSERT_TRUE(grab) << "the window never stood still";
  // The grabbed frame is one the replay drew.
  int fewest = std::numeric_limits<int>::max();
  for (int i = 0; i <= kShotFrames && fewest > 0; ++i) {
    const plat::Picture shot = png(again / ("shot-" + std::to_string(i) + ".png"));
    ASSERT_EQ(shot.width, grab->width);
    fewest = std::min(fewest, differing(*grab, shot, kCharacterRows));
  }
  EXPECT_EQ(fewest, 0);

  // The same frames without the pointer leave the characters undressed, so
  // the comparison above sees the items.
  std::string quiet = recorded;
  for (const char* pointer : {"press ", "drag ", "release "}) quiet = withoutLines(quiet, pointer);
  EXPECT_GT(differing(*grab, png(playAgain("quiet", quiet) / ("shot-" + std::to_string(kShotFrames) + ".png")), kCharacterRows),
            1000);
}

// The window taken off the screen and brought back reaches the game once
// each way, however many events the window system sends for it; its opening
// is no return.
TEST(WindowReturn, HidingAndShowingTheWindowAreRecordedOnceEach) {
  if (!haveXvfb() || !haveXdotool()) GTEST_SKIP() << "Xvfb, xwininfo or xdotool is not installed";
  VirtualDisplay x;
  ASSERT_FALSE(x.display().empty()) << "Xvfb did not start";
  TempDir dir;
  const auto session = dir.path() / "session.txt";
  Background window("exec timeout 60 " +
                    game("DISPLAY=" + x.display() + " ASAN_OPTIONS=detect_leaks=0",
                         "--scene '1.0.Main Menue' --scale 0.375 --data-dir " + (dir.path() / "data").string() +
                             " --record " + session.string() + " 2>" + (dir.path() / "stderr.txt").string()));
  double played = 0;
  auto until = [&](double seconds) {
    for (int i = 0; i < 600 && (played = recordedSeconds(session)) < seconds; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return played >= seconds;
  };
  ASSERT_TRUE(until(2)) << readFile(dir.path() / "stderr.txt");
  // Without a window manager nothing minimises; taking the window off the
  // screen is what minimising does to it. The renderer's making the window
  // again as it opens is no return: that would be two lines more.
  for (const char* step : {"windowunmap --sync %1", "windowmap --sync %1", "windowunmap --sync %1",
                           "windowmap --sync %1"}) {
    ASSERT_EQ(xdo(x, step), 0) << step;
    ASSERT_TRUE(until(played + 1.2)) << step;
  }
  EXPECT_EQ(window.stop(), 0) << readFile(dir.path() / "stderr.txt");
  std::string returns;
  for (const plat::ScriptCommand& c : plat::parseScript(readFile(session), session.string()))
    if (c.kind == plat::ScriptCommand::Kind::Hide || c.kind == plat::ScriptCommand::Kind::Show)
      returns += plat::formatCommand(c) + " ";
  EXPECT_EQ(returns, "hide show hide show ") << readFile(session);
}
