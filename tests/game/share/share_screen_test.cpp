// The share screen on a small scene: the timeline from the enable step, the
// picture and its file, the counter, sharing and the way back.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "config/BuildSettings.h"
#include "game_fixture.h"
#include "platform/anim/tween.h"
#include "platform/base/log.h"
#include "platform/core/object.h"
#include "platform/services/photo_album.h"
#include "platform/services/share_sheet.h"
#include "platform/ui/ui_controls.h"
#include "share/MinimumDemo.h"

using namespace testing_support;

namespace {

// Red in the middle of the world, a blue control at the top that must stay
// out of the picture, and the share canvas (inactive) with the card at x 800.
const char* kShareScene = R"(
[node name="Main Camera"]
[component type="Camera"]
backgroundColor = "#202020"
[node name="Body"]
[component type="SpriteRenderer"]
sprite = res("red.svg")
[node name="Control"]
position = (0, 4, 0)
[component type="SpriteRenderer"]
sprite = res("blue.svg")
[node name="ShareCanvas" active=false]
[component type="Canvas"]
sortOrder = 5
[node name="Card" parent="ShareCanvas"]
[component type="RectTransform"]
anchoredPosition = (800, 0)
sizeDelta = (400, 600)
[component type="MinimumDemo"]
m_Camera = node("Main Camera")
container = node("ShareCanvas/Card/Photo")
ToHideObjs = [node("Control")]
numbers = node("ShareCanvas/Card/Likes")
shadow = node("ShareCanvas/Shadow")
ShareBtn = node("ShareCanvas/Card/ShareButton")
[node name="Photo" parent="ShareCanvas/Card"]
[component type="RawImage"]
[node name="Likes" parent="ShareCanvas/Card"]
[component type="Text"]
text = "0"
[node name="ShareButton" parent="ShareCanvas/Card"]
[component type="Image"]
[component type="Button"]
onClick = [call("ShareCanvas/Card", "MinimumDemo.Sharing")]
[node name="ReturnButton" parent="ShareCanvas/Card"]
[component type="Image"]
[component type="Button"]
onClick = [call("ShareCanvas/Card", "MinimumDemo.Reload")]
[node name="Shadow" parent="ShareCanvas" active=false]
[component type="Image"]
color = "#00000080"
)";

constexpr double kStep = 1.0 / 60.0;

plat::EngineConfig shareConfig(const TempDir& dir, uint64_t seed = 1) {
  dir.write("scenes/build_list.txt", "Share\nMenu\nLoadingScene\n");
  dir.write("scenes/Share.scene", kShareScene);
  dir.write("scenes/Menu.scene", "[node name=\"Menu Marker\"]\n");
  dir.write("scenes/LoadingScene.scene", "[node name=\"Loading Marker\"]\n");
  plat::EngineConfig c = flatAssets(dir);
  c.seed = seed;
  return c;
}

class ShareScreen : public ::testing::Test {
 protected:
  ShareScreen() : engine(shareConfig(dir)) {}
  void SetUp() override {
    ASSERT_TRUE(engine.loadSceneNow("Share"));
    demo = engine.findByPath("ShareCanvas/Card")->getComponent<MinimumDemo>();
    ASSERT_NE(demo, nullptr);
  }
  plat::Object& at(const std::string& path) { return *engine.findByPath(path); }
  void open() { at("ShareCanvas").setActive(true); }
  void run(double seconds) { runSeconds(engine, seconds, kStep); }
  // Runs frames until the picture is saved (at most 2 s).
  void runUntilSaved() {
    for (int i = 0; i < 120 && demo->Path.empty(); ++i) engine.frame(kStep);
    ASSERT_FALSE(demo->Path.empty()) << "no picture was saved";
  }
  const std::string& likes() { return at("ShareCanvas/Card/Likes").require<plat::Text>().text(); }
  std::vector<std::string> photos() {
    std::vector<std::string> names;
    if (std::filesystem::exists(dir.path() / "data"))
      for (const auto& e : std::filesystem::directory_iterator(dir.path() / "data"))
        names.push_back(e.path().filename().string());
    return names;
  }
  plat::ShareSheet& sheet() { return engine.service<plat::ShareSheet>(); }

  TempDir dir;
  plat::Engine engine;
  MinimumDemo* demo = nullptr;
};

TEST_F(ShareScreen, ShadowThenHiddenControlsThenACaptureAFrameLaterThatShowsNeither) {
  plat::log::Capture log;
  open();
  EXPECT_TRUE(at("ShareCanvas/Shadow").activeSelf());
  run(0.5 - kStep);
  EXPECT_TRUE(at("ShareCanvas/Shadow").activeSelf());
  EXPECT_TRUE(at("Control").activeSelf());
  run(kStep);
  EXPECT_FALSE(at("ShareCanvas/Shadow").activeSelf());
  EXPECT_FALSE(at("Control").activeSelf());
  // Asked for in this frame, delivered in the next.
  EXPECT_TRUE(demo->Path.empty());
  engine.frame(kStep);
  ASSERT_FALSE(demo->Path.empty());

  const auto* photo = at("ShareCanvas/Card/Photo").require<plat::RawImage>().texture().get();
  ASSERT_NE(photo, nullptr);
  const plat::Picture saved = plat::decodeImage([&] {
    const std::string b = readFile(demo->Path);
    return std::vector<uint8_t>(b.begin(), b.end());
  }());
  ASSERT_EQ(saved.width, 720);
  ASSERT_EQ(saved.height, 1280);
  EXPECT_EQ(photo->width(), 720);
  EXPECT_EQ(photo->height(), 1280);
  // No blue anywhere: the control was hidden before the capture.
  for (size_t i = 0; i < saved.rgb.size(); i += 3)
    ASSERT_FALSE(saved.rgb[i + 2] > 100 && saved.rgb[i] < 100) << "blue at pixel " << i / 3;
  const Rgb middle = pixel(saved, 360, 640);
  EXPECT_GT(middle.r, 230);
  EXPECT_LT(middle.g, 30);

  EXPECT_EQ(log.count("Result - Texture resolution: 720 x 1280"), 1u) << ::testing::PrintToString(log.texts());
  EXPECT_EQ(log.count("Saved at: " + demo->Path), 1u) << ::testing::PrintToString(log.texts());
  EXPECT_EQ(std::filesystem::path(demo->Path).parent_path(), std::filesystem::absolute(dir.path() / "data"));
  EXPECT_EQ(log.count("Photos are kept in " + std::filesystem::absolute(dir.path() / "data").string()), 1u)
      << ::testing::PrintToString(log.texts());
  EXPECT_EQ(photos().size(), 1u);
  EXPECT_TRUE(log.errors().empty()) << ::testing::PrintToString(log.errors());
}

TEST_F(ShareScreen, TheCardSlidesLinearlyToZeroInOneSecond) {
  open();
  runUntilSaved();
  const float start = at("ShareCanvas/Card").localPosition().x;
  // The slide starts in the frame of the save, from where the scene put the card.
  EXPECT_EQ(start, 800);
  const double t0 = engine.time();
  std::vector<std::pair<double, float>> samples;
  while (engine.time() < t0 + 1.2) {
    engine.frame(kStep);
    samples.emplace_back(engine.time() - t0, at("ShareCanvas/Card").localPosition().x);
  }
  for (auto [t, x] : samples) {
    const float expected = t >= 1.0 ? 0.0f : static_cast<float>(800 * (1 - t));
    EXPECT_NEAR(x, expected, 2.0f) << "at " << t << " s";
  }
  EXPECT_EQ(samples.back().second, 0.0f);
}

TEST_F(ShareScreen, TheCounterClimbsThroughAHundredValuesAndStaysAtTheLast) {
  open();
  std::vector<std::string> seen{likes()};
  // About five seconds; give it twenty, so the stop request has fired too.
  for (int i = 0; i < 60 * 20; ++i) {
    engine.frame(kStep);
    if (likes() != seen.back()) seen.push_back(likes());
  }
  // The scene's "0", then 0 again is no change: 0, s, 2s ... 99s.
  ASSERT_EQ(seen.size(), 100u) << ::testing::PrintToString(seen);
  const int step = std::stoi(seen[1]);
  EXPECT_GE(step, 5);
  EXPECT_LE(step, 49);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(seen[static_cast<size_t>(i)], std::to_string(i * step));
  EXPECT_EQ(likes(), std::to_string(99 * step));
}

TEST_F(ShareScreen, TheCountUpTakesAboutFiveSecondsAtAnUnevenPace) {
  const double opened = engine.time();
  open();
  run(0.1 - kStep / 2);
  EXPECT_EQ(likes(), "0");
  std::vector<double> changes;
  std::string last = likes();
  for (int i = 0; i < 60 * 12; ++i) {
    engine.frame(kStep);
    if (likes() != last) changes.push_back(engine.time());
    last = likes();
  }
  ASSERT_EQ(changes.size(), 99u);
  // The climb starts 0.1 s in: the first step shows after that and one wait.
  EXPECT_GT(changes.front() - opened, 0.1);
  EXPECT_LT(changes.front() - opened, 0.1 + 0.1 + 2 * kStep);
  // 99 waits of 0.001 to 0.1 s, each at least a frame: between 1.6 and 11 s.
  const double span = changes.back() - changes.front();
  EXPECT_GT(span, 98 * kStep - 1e-9);
  EXPECT_LT(span, 99 * (0.1 + kStep));
  std::set<long> gaps;
  for (size_t i = 1; i < changes.size(); ++i) gaps.insert(std::lround((changes[i] - changes[i - 1]) / kStep));
  EXPECT_GT(gaps.size(), 3u) << "the pace is even";
}

TEST_F(ShareScreen, TheShuffleWritesANumberEveryHalfSecond) {
  open();
  // Alone on the label: no count-up, and the stop request comes seconds later.
  demo->stopRoutines("UpdateScore");
  const double started = engine.time();
  demo->startRoutine("co_UpdateNumbers");
  std::vector<double> changes;
  std::string last = likes();
  while (engine.time() < started + 3 - kStep / 2) {
    engine.frame(kStep);
    if (likes() != last) changes.push_back(engine.time() - started);
    last = likes();
  }
  ASSERT_EQ(changes.size(), 6u) << ::testing::PrintToString(changes);
  for (size_t i = 0; i < changes.size(); ++i) EXPECT_NEAR(changes[i], 0.5 * static_cast<double>(i + 1), kStep) << i;
  const int n = std::stoi(likes());
  EXPECT_GE(n, 0);
  EXPECT_LE(n, 9998);
}

TEST_F(ShareScreen, TheStopRequestEndsAShuffleStartedByTheSceneWithinFiveToFourteenSeconds) {
  open();
  runUntilSaved();
  const double captured = engine.time();
  demo->startRoutine("co_UpdateNumbers");
  // Past the count-up, the shuffle still writes.
  run(5.2);
  const std::string before = likes();
  run(0.6);
  EXPECT_NE(likes(), before) << "the shuffle stopped before five seconds";
  run(captured + 14.6 - engine.time());
  const std::string settled = likes();
  run(3);
  EXPECT_EQ(likes(), settled) << "the shuffle runs on after fourteen seconds";
}

TEST_F(ShareScreen, SharingHidesItsControlAtOnceWithOrWithoutAPicture) {
  const std::string text = std::string("Download Here!") + build_settings::kStorePagePrefix + "com.pomplet.dressup";
  open();
  // Before the picture: the text alone.
  at("ShareCanvas/Card/ShareButton").require<plat::Button>().press();
  EXPECT_FALSE(at("ShareCanvas/Card/ShareButton").activeSelf());
  ASSERT_EQ(sheet().requests().size(), 1u);
  EXPECT_EQ(sheet().requests()[0], (plat::SharedContent{{}, "Dressup Your Pomplet Girl", text}));
  EXPECT_EQ(demo->shareText(), text);
  EXPECT_EQ(demo->shareText().rfind("Download Here!https://", 0), 0u);

  // Once it is saved: the picture goes with them.
  runUntilSaved();
  at("ShareCanvas/Card/ShareButton").setActive(true);
  demo->Sharing();
  EXPECT_FALSE(at("ShareCanvas/Card/ShareButton").activeSelf());
  ASSERT_EQ(sheet().requests().size(), 2u);
  EXPECT_EQ(sheet().requests()[1], (plat::SharedContent{{demo->Path}, "Dressup Your Pomplet Girl", text}));

  // Removed since: the text alone again.
  std::filesystem::remove(demo->Path);
  demo->Sharing();
  EXPECT_EQ(sheet().requests().back().files, std::vector<std::string>{});
}

TEST_F(ShareScreen, APictureThatCannotBeWrittenIsStillShownAndSharingOffersTheTextAlone) {
  dir.write("data", "a file where the folder should be");
  plat::log::Capture log;
  open();
  run(0.5);
  engine.frame(kStep);
  EXPECT_NE(at("ShareCanvas/Card/Photo").require<plat::RawImage>().texture(), nullptr);
  EXPECT_TRUE(demo->Path.empty());
  ASSERT_EQ(log.errors().size(), 1u) << ::testing::PrintToString(log.texts());
  EXPECT_NE(log.errors()[0].find("Cannot save the photo"), std::string::npos);
  for (const std::string& line : log.texts()) EXPECT_NE(line.rfind("Result - Texture resolution: ", 0), 0u) << line;
  run(1.1);
  EXPECT_EQ(at("ShareCanvas/Card").localPosition().x, 0.0f);
  demo->Sharing();
  EXPECT_TRUE(sheet().requests().back().files.empty());
}

TEST_F(ShareScreen, ReturnGoesStraightToTheMenu) {
  open();
  run(1);
  at("ShareCanvas/Card/ReturnButton").require<plat::Button>().press();
  engine.frame(kStep);
  EXPECT_EQ(engine.activeSceneName(), "Menu");
  EXPECT_NE(engine.find("Menu Marker"), nullptr);
  run(6);
  EXPECT_EQ(engine.activeSceneName(), "Menu");
}

TEST_F(ShareScreen, ClosingStopsItsRoutinesAndOpeningAgainTakesANewPicture) {
  open();
  run(1);
  const std::string first = demo->Path;
  ASSERT_FALSE(first.empty());
  at("ShareCanvas").setActive(false);
  const std::string frozen = likes();
  run(6);
  EXPECT_EQ(likes(), frozen);
  open();
  run(1);
  EXPECT_NE(demo->Path, first);
  EXPECT_EQ(photos().size(), 2u);
}


// The share screen opened on an engine of its own, for runs under several
// seeds; `demo` stays null when the scene does not load.
struct SeededShare {
  explicit SeededShare(uint64_t seed) : engine(shareConfig(dir, seed)) {
    if (!engine.loadSceneNow("Share")) return;
    demo = engine.findByPath("ShareCanvas/Card")->getComponent<MinimumDemo>();
    engine.findByPath("ShareCanvas")->setActive(true);
  }
  plat::Text& likes() { return engine.findByPath("ShareCanvas/Card/Likes")->require<plat::Text>(); }

  TempDir dir;
  plat::Engine engine;
  MinimumDemo* demo = nullptr;
};

// From the opening to the last number: 0.1 s, then 99 waits of 0.001 to
// 0.1 s, 5.1 s on average. Fine frames keep the frame length out of it.
TEST(ShareCountUp, TakesAboutFiveSecondsUnderEverySeed) {
  constexpr double kFine = 0.001;
  std::vector<double> spans;
  for (uint64_t seed = 1; seed <= 10; ++seed) {
    SCOPED_TRACE(::testing::Message() << "seed " << seed);
    SeededShare run(seed);
    ASSERT_NE(run.demo, nullptr);
    const double opened = run.engine.time();
    std::string last = run.likes().text();
    int changes = 0;
    double lastChange = opened;
    for (int i = 0; i < 12000 && changes < 99; ++i) {
      run.engine.frame(kFine);
      if (run.likes().text() != last) {
        last = run.likes().text();
        lastChange = run.engine.time();
        ++changes;
      }
    }
    ASSERT_EQ(changes, 99);
    const double span = lastChange - opened;
    // Three and a half spreads of a sum of 99 such waits (0.28 s) either way.
    EXPECT_GT(span, 4.1);
    EXPECT_LT(span, 6.1);
    spans.push_back(span);
  }
  double mean = 0;
  for (double s : spans) mean += s / static_cast<double>(spans.size());
  // The average of ten runs spreads 0.09 s.
  EXPECT_NEAR(mean, 5.1, 0.3) << ::testing::PrintToString(spans);
}

// The stop request comes a whole number of seconds after the capture, drawn
// from 5 to 14: measured as the last write of a shuffle started a quarter
// second after the capture (so its writes fall between whole seconds).
TEST(ShareShuffleStop, ComesFiveToFourteenSecondsAfterTheCaptureCoveringTheWholeRange) {
  constexpr double kQuarter = 0.25;
  std::set<long> delays;
  for (uint64_t seed = 1; seed <= 60; ++seed) {
    SCOPED_TRACE(::testing::Message() << "seed " << seed);
    SeededShare run(seed);
    ASSERT_NE(run.demo, nullptr);
    // The count-up would write on the label too.
    run.demo->stopRoutines("UpdateScore");
    for (int i = 0; i < 8 && run.demo->Path.empty(); ++i) run.engine.frame(kQuarter);
    ASSERT_FALSE(run.demo->Path.empty());
    const double captured = run.engine.time();
    run.engine.frame(kQuarter);
    run.demo->startRoutine("co_UpdateNumbers");
    double lastWrite = -1;
    for (int i = 0; i < 80; ++i) {
      run.likes().setText("");
      run.engine.frame(kQuarter);
      if (!run.likes().text().empty()) lastWrite = run.engine.time();
    }
    ASSERT_GT(lastWrite, captured);
    const double delay = lastWrite + kQuarter - captured;
    const long whole = std::lround(delay);
    EXPECT_NEAR(delay, static_cast<double>(whole), 1e-6);
    EXPECT_GE(whole, 5);
    EXPECT_LE(whole, 14);
    delays.insert(whole);
  }
  ASSERT_FALSE(delays.empty());
  EXPECT_EQ(*delays.begin(), 5) << ::testing::PrintToString(delays);
  EXPECT_EQ(*delays.rbegin(), 14) << ::testing::PrintToString(delays);
}

// Sets the process's time zone for a while and puts the old one back.
class TimeZone {
 public:
  explicit TimeZone(const char* zone) {
    if (const char* old = std::getenv("TZ")) old_ = old;
    setenv("TZ", zone, 1);
    tzset();
  }
  ~TimeZone() {
    if (old_) setenv("TZ", old_->c_str(), 1);
    else unsetenv("TZ");
    tzset();
  }
  TimeZone(const TimeZone&) = delete;
  TimeZone& operator=(const TimeZone&) = delete;

 private:
  std::optional<std::string> old_;
};

// Nine hours ahead of UTC, the photo's name is the clock on the player's
// wall, the date included.
TEST_F(ShareScreen, ThePhotoIsNamedByTheLocalClock) {
  using namespace std::chrono;
  using namespace std::chrono_literals;
  const TimeZone japan("JST-9");
  struct Case {
    system_clock::time_point utc;
    const char* name;
  };
  const Case cases[] = {
      {sys_days{2026y / December / 23} + 4h + 45min + 7s + 42ms, "Photo_2026-12-23-13-45-07-042.jpg"},
      {sys_days{2026y / December / 31} + 15h + 30min, "Photo_2027-01-01-00-30-00-000.jpg"},
      {sys_days{2026y / June / 30} + 23h + 59min + 59s + 999ms, "Photo_2026-07-01-08-59-59-999.jpg"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine.service<plat::PhotoAlbum>().setClock([&c] { return c.utc; });
    demo->Path.clear();
    open();
    runUntilSaved();
    EXPECT_EQ(std::filesystem::path(demo->Path).filename(), c.name);
    at("ShareCanvas").setActive(false);
  }
}

}  // namespace
