// The whole game from launch, played by tests/scripts/full_game.txt through
// the real binary: it must end well, say nothing wrong, photograph every step
// and leave exactly one photo of the dressed scene.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "game_fixture.h"
#include "platform/media/image_codec.h"
#include "platform/play/script.h"

namespace {

std::vector<uint8_t> bytesOf(const std::filesystem::path& p) {
  const std::string s = testing_support::readFile(p);
  return {s.begin(), s.end()};
}

// The file names of the script's screenshot lines, in order.
std::vector<std::string> screenshotsIn(const std::string& script) {
  std::vector<std::string> out;
  std::istringstream in(script);
  for (std::string line; std::getline(in, line);)
    if (line.rfind("screenshot ", 0) == 0) out.push_back(line.substr(11));
  return out;
}

size_t count(const std::string& log, const std::string& line) {
  size_t n = 0;
  for (size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1)) ++n;
  return n;
}

TEST(FullGame, PlaysFromLaunchToTheMenuAgainAndLeavesOnePhoto) {
  testing_support::TempDir dir;
  const std::string script = std::string(POMPLET_TEST_DIR) + "/scripts/full_game.txt";
  // Started the way a player starts it: no scene named, so build index 0.
  const std::string cmd = "cd " + dir.path().string() + " && SDL_AUDIODRIVER=dummy " + POMPLET_BINARY +
                          " --headless --seed 3 --data-dir data --log game.log --script " + script + " 2>stderr.txt";
  const int status = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  const std::string log = testing_support::readFile(dir.path() / "game.log");
  ASSERT_EQ(WEXITSTATUS(status), 0) << log;
  EXPECT_EQ(log.rfind("E ", 0), std::string::npos) << log;
  EXPECT_EQ(log.find("\nE "), std::string::npos) << log;
  // Every tap reached its control: none was under an ad or refused.
  EXPECT_EQ(log.find("full_game.txt:"), std::string::npos) << log;

  // Each step was photographed at the design size.
  const std::vector<std::string> shots = screenshotsIn(testing_support::readFile(script));
  ASSERT_GE(shots.size(), 25u);
  for (const std::string& shot : shots) {
    ASSERT_TRUE(std::filesystem::exists(dir.path() / shot)) << shot;
    const plat::Picture p = plat::decodeImage(bytesOf(dir.path() / shot));
    EXPECT_EQ(p.width, 720) << shot;
    EXPECT_EQ(p.height, 1280) << shot;
  }

  // The pacing and the share screen as the log tells them.
  for (const char* line : {"I Yes Ads : 3\n", "I Yes Ads : 6\n", "I Yes Ads : 9\n", "I Yes Ads : 12\n"})
    EXPECT_EQ(count(log, line), 1u) << line;
  EXPECT_EQ(count(log, "I Ad\n"), 4u);
  EXPECT_EQ(count(log, "I Result - Texture resolution: 1024 x 1280\nI Saved at: "), 1u);
  EXPECT_EQ(count(log, "I Share (recorded, no share sheet here): subject \"Dressup Your Pomplet Girl\""), 1u);
  // Return goes straight to the menu: no loading screen, no interstitial after the share.
  const std::string afterShare = log.substr(log.find("I Share (recorded"));
  EXPECT_EQ(afterShare.find("Loading The Desired Scene"), std::string::npos) << afterShare;
  EXPECT_EQ(afterShare.find("Interstitial Showed"), std::string::npos) << afterShare;
  EXPECT_EQ(afterShare.find("OnInterstitialAdOpenedEvent"), std::string::npos) << afterShare;

  // One photo, a real picture of the scene at the photo's size.
  std::vector<std::filesystem::path> photos;
  for (const auto& e : std::filesystem::directory_iterator(dir.path() / "data")) {
    const std::string name = e.path().filename().string();
    if (name.rfind("Photo_", 0) == 0) photos.push_back(e.path());
  }
  ASSERT_EQ(photos.size(), 1u);
  const std::string name = photos[0].filename().string();
  EXPECT_EQ(name.size(), std::string("Photo_2026-12-23-14-50-26-419.jpg").size()) << name;
  EXPECT_EQ(name.substr(name.size() - 4), ".jpg");
  EXPECT_NE(log.find("file " + photos[0].string()), std::string::npos) << "the share carried another file";
  const plat::Picture photo = plat::decodeImage(bytesOf(photos[0]));
  EXPECT_EQ(photo.width, 1024);
  EXPECT_EQ(photo.height, 1280);
  const auto [lo, hi] = std::minmax_element(photo.rgb.begin(), photo.rgb.end());
  EXPECT_GT(*hi - *lo, 150) << "the photo is blank";
  // The done control, green at the top middle while it was offered, is not
  // in the photo (whose middle is a little right of the screen's).
  auto greenAtDone = [](const plat::Picture& p, int x0, int y0) {
    int n = 0;
    for (int y = y0; y < y0 + 80; ++y)
      for (int x = x0; x < x0 + 80; ++x) {
        const uint8_t* px = &p.rgb[(static_cast<size_t>(y) * p.width + x) * 3];
        if (px[1] > px[0] + 40 && px[1] > px[2] + 40) ++n;
      }
    return n;
  };
  const plat::Picture offered = plat::decodeImage(bytesOf(dir.path() / "22_done_offered.png"));
  EXPECT_GT(greenAtDone(offered, 320, 60), 1000);
  EXPECT_EQ(greenAtDone(photo, 460, 56), 0);
}

}  // namespace

// The same round with the keys alone: tests/scripts/keys_only.txt has no
// tap and no pointer line, and still reaches the photo, the share and the menu.
TEST(FullGame, TheKeysAloneFinishARound) {
  const std::string script = std::string(POMPLET_TEST_DIR) + "/scripts/keys_only.txt";
  const std::string text = testing_support::readFile(script);
  int keys = 0;
  for (const plat::ScriptCommand& c : plat::parseScript(text, script)) {
    using Kind = plat::ScriptCommand::Kind;
    EXPECT_TRUE(c.kind == Kind::Wait || c.kind == Kind::KeyEscape || c.kind == Kind::GameKey ||
                c.kind == Kind::Screenshot)
        << "line " << c.line << " is not a key: " << plat::formatCommand(c);
    keys += c.kind == Kind::GameKey;
  }
  EXPECT_GT(keys, 50);
  testing_support::TempDir dir;
  const std::string cmd = "cd " + dir.path().string() + " && SDL_AUDIODRIVER=dummy " + POMPLET_BINARY +
                          " --headless --seed 5 --data-dir data --log game.log --script " + script + " 2>stderr.txt";
  const int status = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  const std::string log = testing_support::readFile(dir.path() / "game.log");
  ASSERT_EQ(WEXITSTATUS(status), 0) << log;
  EXPECT_EQ(log.find("\nE "), std::string::npos) << log;
  // Ten categories, an ad break on every third, each ad closed from the keyboard.
  for (const char* line : {"I Yes Ads : 3\n", "I Yes Ads : 6\n", "I Yes Ads : 9\n", "I 10\n"})
    EXPECT_EQ(count(log, line), 1u) << line;
  EXPECT_EQ(count(log, "OnInterstitialAdOpenedEvent"), 4u) << "the loading screen's and three breaks'";
  EXPECT_EQ(count(log, "AdOpenedEvent"), 5u) << "and the start-up ad; no lock was pressed";
  EXPECT_EQ(count(log, "AdOpenedEvent"), count(log, "AdClosedEvent")) << "every ad was closed";
  EXPECT_EQ(count(log, "I Result - Texture resolution: "), 1u);
  EXPECT_EQ(count(log, "\nI Saved at: "), 1u);
  // The share card's email choice.
  EXPECT_EQ(count(log, "I Share (recorded, no share sheet here): subject \"Dressup Your Pomplet Girl\""), 1u);
  // Return took the keyboard back to the menu, whose promotions load again.
  const std::string afterShare = log.substr(std::min(log.size(), log.find("I Share (recorded")));
  EXPECT_NE(afterShare.find("CrossPromotion: File Found!"), std::string::npos) << afterShare;
  for (const std::string& shot : screenshotsIn(text)) EXPECT_TRUE(std::filesystem::exists(dir.path() / shot)) << shot;
}
