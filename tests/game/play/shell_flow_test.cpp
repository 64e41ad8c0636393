/*
 * Plays the built game once from a script and then judges what that run left behind: its exit
 * status, its log and its screenshots. The suite's setup starts the process in a temporary folder
 * and stores the results in static members. The tests only read these, so they can run in any
 * order. Screens are compared by the colour of single pixels at fixed places, mostly with a
 * tolerance.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "game_fixture.h"
#include "platform/media/image_codec.h"

namespace {

using testing_support::pixel;
using testing_support::Rgb;

plat::Picture picture(const std::filesystem::path& p) {
  const std::string bytes = testing_support::readFile(p);
  return plat::decodeImage(std::vector<uint8_t>(bytes.begin(), bytes.end()));
}

// Sums the differences of the three channels: (10, 20, 30) against (40, 20, 0) gives 30 + 0 + 30 =
// 60.
int distance(Rgb a, Rgb b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

// Moves on by one character after a match, so overlapping matches count: "aa" is found twice in
// "aaa".
size_t countOf(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// The whole shell as a player meets it, from launch to the exit panel's yes,
// on the real scenes.
class MenuFlow : public ::testing::Test {
 protected:
  // The command changes folder first, so the relative data, log and screenshot names land in the
  // temporary folder, while the binary and script paths must be absolute. The dummy audio driver
  // needs no sound device, and the seed is fixed for repeatable runs.
  static void SetUpTestSuite() {
    dir_ = new testing_support::TempDir;
    const std::string cmd = "cd " + dir_->path().string() + " && SDL_AUDIODRIVER=dummy " + POMPLET_BINARY +
                            " --headless --seed 3 --data-dir data --log game.log --script " + POMPLET_TEST_DIR +
                            "/scripts/menu_flow.txt 2>/dev/null";
    const int status = std::system(cmd.c_str());
    // std::system returns a wait status, from which the exit code may be taken only after a normal
    // exit. A run ended by a signal becomes -1, which no exit code can equal.
    exit_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    log_ = testing_support::readFile(dir_->path() / "game.log");
  }
  static void TearDownTestSuite() {
    delete dir_;
    dir_ = nullptr;
  }
  static plat::Picture shot(const char* name) { return picture(dir_->path() / name); }

  static testing_support::TempDir* dir_;
  static int exit_;
  static std::string log_;
};
testing_support::TempDir* MenuFlow::dir_ = nullptr;
int MenuFlow::exit_ = -1;
std::string MenuFlow::log_;

TEST_F(MenuFlow, YesOnTheExitPanelEndsTheGameCleanlyWithNoErrorOnTheWay) {
  EXPECT_EQ(exit_, 0) << log_;
  // Error lines start with "E ". The first check covers the log's first line, which has no line
  // break before it; the next covers the rest.
  EXPECT_EQ(log_.rfind("E ", 0), std::string::npos) << log_;
  EXPECT_EQ(log_.find("\nE "), std::string::npos) << log_;
  EXPECT_FALSE(std::filesystem::exists(dir_->path() / "never_taken.png")) << "the script ran on after yes";
}

TEST_F(MenuFlow, EachVisitToTheLoadingScreenAsksForOneInterstitialAndLeadsOn) {
  const std::string request = ".....................Google Interstitial Showed.....................";
  const std::string leave = ".....................Loading The Desired Scene.....................";
  EXPECT_EQ(countOf(log_, request), 4u) << "play, home, play again, home again";
  EXPECT_EQ(countOf(log_, leave), 4u);
  EXPECT_LT(log_.find(request), log_.find(leave));
  EXPECT_EQ(countOf(log_, "OnInterstitialAdOpenedEvent"), 4u);
}

TEST_F(MenuFlow, TheScreenshotsShowEachScreen) {
  for (const char* name : {"flow_splash.png", "flow_menu.png", "flow_settings.png", "flow_settings_vibration_off.png",
                           "flow_exit.png", "flow_loading.png", "flow_gameplay.png", "flow_menu_again.png"}) {
    const plat::Picture p = shot(name);
    EXPECT_EQ(p.width, 720) << name;
    EXPECT_EQ(p.height, 1280) << name;
  }
  // The loading bar (x 80..640 at y 860) is about half full at 2.5 s.
  const plat::Picture loading = shot("flow_loading.png");
  // Half of the bar ends near x 360, so x 200 lies in the filled part and x 560 in the empty one.
  EXPECT_GT(distance(pixel(loading, 200, 860), pixel(loading, 560, 860)), 60);
  // Vibration off swaps only that row's look: its switch changes, music's does not.
  const plat::Picture on = shot("flow_settings.png"), off = shot("flow_settings_vibration_off.png");
  EXPECT_GT(distance(pixel(on, 490, 725), pixel(off, 490, 725)), 60) << "the vibration switch's tick";
  // Exact equality is possible here because both shots show the same panel and this row was not
  // touched.
  EXPECT_EQ(pixel(on, 490, 465), pixel(off, 490, 465)) << "the music switch";
  // The exit panel's question dims the menu around it.
  const plat::Picture menu = shot("flow_menu.png"), exit = shot("flow_exit.png");
  EXPECT_GT(distance(pixel(menu, 40, 600), pixel(exit, 40, 600)), 40);
  // Home leads back to the same menu, its title settled again.
  const plat::Picture again = shot("flow_menu_again.png");
  EXPECT_LT(distance(pixel(menu, 360, 800), pixel(again, 360, 800)), 30) << "the play control";
  EXPECT_LT(distance(pixel(menu, 640, 80), pixel(again, 640, 80)), 30) << "the settings control";
}

}  // namespace
