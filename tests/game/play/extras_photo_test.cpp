// The extras reach the photo: a scripted play recolours three items and
// moves to the beach before the done control, and its photo differs from
// the same play without them where the items are, and behind the
// characters where the place is.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "game_fixture.h"
#include "platform/media/image_codec.h"

namespace {

namespace fs = std::filesystem;

// The script without the lines that name any of `left_out`.
std::string without(const std::string& script, std::initializer_list<const char*> leftOut) {
  std::istringstream in(script);
  std::string out, line;
  while (std::getline(in, line)) {
    bool keep = true;
    for (const char* word : leftOut) keep = keep && line.find(word) == std::string::npos;
    if (keep) out += line + "\n";
  }
  return out;
}

// Plays a version of the script in a folder of its own; its one photo.
plat::Picture photographed(const testing_support::TempDir& dir, const std::string& name, const std::string& script) {
  const fs::path folder = dir.path() / name;
  fs::create_directories(folder / "data");
  dir.write(name + "/play.txt", script);
  const std::string cmd = "cd " + folder.string() + " && SDL_AUDIODRIVER=dummy " + POMPLET_BINARY +
                          " --headless --seed 2 --scene 2.0.Gameplay --data-dir data --log game.log --ad-network " +
                          POMPLET_TEST_DIR + "/fixtures/no_interstitials.json --script play.txt 2>/dev/null";
  EXPECT_EQ(testing_support::runCommand(cmd), 0) << name;
  const std::string log = testing_support::readFile(folder / "game.log");
  EXPECT_EQ(log.find("\nE "), std::string::npos) << name << ": " << log;
  for (const auto& f : fs::directory_iterator(folder / "data"))
    if (f.path().extension() == ".jpg") {
      const std::string bytes = testing_support::readFile(f.path());
      return plat::decodeImage({bytes.begin(), bytes.end()});
    }
  ADD_FAILURE() << name << " left no photo";
  return {};
}

// The share of pixels that differ clearly between two photos.
double changed(const plat::Picture& a, const plat::Picture& b) {
  if (a.rgb.size() != b.rgb.size() || a.rgb.empty()) return -1;
  size_t n = 0;
  for (size_t i = 0; i + 2 < a.rgb.size(); i += 3)
    n += std::abs(a.rgb[i] - b.rgb[i]) + std::abs(a.rgb[i + 1] - b.rgb[i + 1]) + std::abs(a.rgb[i + 2] - b.rgb[i + 2]) > 40;
  return static_cast<double>(n) / static_cast<double>(a.rgb.size() / 3);
}

TEST(ExtrasPhoto, RecolouredItemsAndTheChosenPlaceAreInThePhoto) {
  testing_support::TempDir dir;
  const std::string script = testing_support::readFile(fs::path(POMPLET_TEST_DIR) / "scripts" / "extras_photo.txt");
  const plat::Picture plain = photographed(dir, "plain", without(script, {"Colour", "Backdrop", "Beach"}));
  const plat::Picture coloured = photographed(dir, "coloured", without(script, {"Backdrop", "Beach"}));
  const plat::Picture wholeLook = photographed(dir, "beach", script);
  ASSERT_GE(plain.width, 720);
  // Three items of one character: a clear part of the photo, far from all of it.
  const double items = changed(plain, coloured);
  EXPECT_GT(items, 0.02);
  EXPECT_LT(items, 0.25);
  // The place fills the picture behind both characters.
  EXPECT_GT(changed(coloured, wholeLook), 0.5);
  // And the same play again gives the same photo: the difference is the extras'.
  EXPECT_LT(changed(plain, photographed(dir, "plain_again", without(script, {"Colour", "Backdrop", "Beach"}))), 0.001);
}

}  // namespace
