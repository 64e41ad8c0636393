/*
 * Runs the built game twice as a separate headless process, first to photograph the untouched
 * scene and then to play the outfit script, and compares the two pictures pixel by pixel before
 * searching the log.
 */
#include <gtest/gtest.h>

#include "game_fixture.h"
#include "platform/media/image_codec.h"

namespace {

std::vector<uint8_t> readBytes(const std::filesystem::path& p) {
  const std::string bytes = testing_support::readFile(p);
  return {bytes.begin(), bytes.end()};
}

// The scripted full outfit plays to its end on the real scene and leaves
// photographs in which Rozo's parts differ from her starting look.
TEST(DressScript, AFullOutfitPlaysToItsEndAndIsPhotographed) {
  testing_support::TempDir dir;
  const std::string script = std::string(POMPLET_TEST_DIR) + "/scripts/dress_rozo.txt";
  dir.write("start.txt", "wait 2.5\nscreenshot undressed.png\n");
  const std::string start = (dir.path() / "start.txt").string();
  auto run = [&](const std::string& s) {
    // The cd makes the relative data, log and screenshot names land in the temporary directory, so
    // the script path itself must be absolute. SDL's dummy audio driver lets the game run without
    // a sound device.
    const std::string cmd = "cd " + dir.path().string() + " && SDL_AUDIODRIVER=dummy " + POMPLET_BINARY +
                            " --headless --seed 2 --scene 2.0.Gameplay --data-dir data --log game.log --script " + s +
                            " 2>/dev/null";
    return testing_support::runCommand(cmd);
  };
  ASSERT_EQ(run(start), 0);
  ASSERT_EQ(run(script), 0);
  const plat::Picture before = plat::decodeImage(readBytes(dir.path() / "undressed.png"));
  const plat::Picture after = plat::decodeImage(readBytes(dir.path() / "both_dressed.png"));
  ASSERT_EQ(after.width, 720);
  ASSERT_EQ(after.height, 1280);
  ASSERT_EQ(before.rgb.size(), after.rgb.size());
  // Rozo stands at x 330..650, y 180..780 of the photograph: most of her changed.
  size_t changed = 0, total = 0;
  for (int y = 180; y < 780; y += 4)
    for (int x = 330; x < 650; x += 4) {
      // Three bytes per pixel, row by row; the width and size checks above keep this index inside
      // both pictures.
      const size_t i = (static_cast<size_t>(y) * 720 + static_cast<size_t>(x)) * 3;
      ++total;
      // Small differences, up to 30 summed over the three channels, count as unchanged.
      if (std::abs(before.rgb[i] - after.rgb[i]) + std::abs(before.rgb[i + 1] - after.rgb[i + 1]) +
              std::abs(before.rgb[i + 2] - after.rgb[i + 2]) > 30)
        ++changed;
    }
  // Every fourth pixel each way gives 150 * 80 = 12000 samples, so more than 2400 must differ.
  EXPECT_GT(changed, total / 5);
  const std::string log = testing_support::readFile(dir.path() / "game.log");
  EXPECT_EQ(log.find("\nE "), std::string::npos) << log;
}

}  // namespace
