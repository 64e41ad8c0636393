// A full round played in a small window (under Xvfb): the photo is still at
// least the design size and frames both characters whole with little
// floor, and the share card's choices reach the desktop's programs
// (stand-ins on PATH) and say so.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include "game_fixture.h"
#include "platform/media/image_codec.h"
#include "virtual_display.h"

using namespace testing_support;

namespace {

// The characters' outlines are the one dark colour in the picture: the
// room's lines are drawn much lighter.
bool outline(const uint8_t* px) { return px[0] + px[1] + px[2] < 3 * 100; }

struct Box {
  int left, top, right, bottom;  // inclusive
};
Box darkBox(const plat::Picture& p) {
  Box b{p.width, p.height, -1, -1};
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x)
      if (outline(&p.rgb[(static_cast<size_t>(y) * p.width + x) * 3])) {
        b.left = std::min(b.left, x);
        b.right = std::max(b.right, x);
        b.top = std::min(b.top, y);
        b.bottom = std::max(b.bottom, y);
      }
  return b;
}

TEST(PhotoInASmallWindow, IsFullSizeFramesThePairAndTheCardsChoicesWork) {
  if (!haveXvfb()) GTEST_SKIP() << "Xvfb is not installed";
  VirtualDisplay x;
  ASSERT_FALSE(x.display().empty()) << "Xvfb did not start";
  TempDir dir;
  for (const char* tool : {"xdg-open", "xclip", "xdg-email"}) {
    dir.write(std::string("bin/") + tool, "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + (dir.path() / tool).string() +
                                              ".args'\n/bin/cat > /dev/null\nexit 0\n");
    ::chmod((dir.path() / "bin" / tool).c_str(), 0755);
  }
  // The window plays the script on the fixed clock, as headless runs do.
  const std::string cmd = "cd " + dir.path().string() + " && env PATH=" + (dir.path() / "bin").string() +
                          " DISPLAY=" + x.display() + " WAYLAND_DISPLAY= SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 " + POMPLET_BINARY +
                          " --scale 0.375 --seed 3 --data-dir data --log log.txt --script " + POMPLET_TEST_DIR +
                          "/scripts/full_game.txt 2>stderr.txt";
  ASSERT_EQ(runCommand(cmd, 80), 0) << readFile(dir.path() / "stderr.txt");
  const std::string log = readFile(dir.path() / "log.txt");
  ASSERT_EQ(log.find("running headless"), std::string::npos) << "no window was opened";

  // The log gives the photo's real size.
  std::smatch m;
  ASSERT_TRUE(std::regex_search(log, m, std::regex("Result - Texture resolution: (\\d+) x (\\d+)\nI Saved at: (.*)\n")))
      << log;
  const plat::Picture photo = [&] {
    const std::string bytes = readFile(m[3].str());
    return plat::decodeImage(std::vector<uint8_t>(bytes.begin(), bytes.end()));
  }();
  EXPECT_EQ(std::to_string(photo.width), m[1].str());
  EXPECT_EQ(std::to_string(photo.height), m[2].str());
  EXPECT_GE(photo.width, 720);
  EXPECT_GE(photo.height, 1280);

  // Both characters whole: their outlines keep clear of every edge.
  const Box b = darkBox(photo);
  ASSERT_GE(b.right, 0) << "no character in the photo";
  const int margin = photo.width / 40;
  EXPECT_GE(b.left, margin);
  EXPECT_LE(b.right, photo.width - 1 - margin);
  EXPECT_GE(b.top, margin);
  EXPECT_LE(b.bottom, photo.height - 1 - margin);
  // Framed on the pair: they fill most of the picture, and what lies below
  // their feet is a strip, not half the photo.
  EXPECT_GT(b.right - b.left, photo.width * 8 / 10);
  EXPECT_GT(b.bottom - b.top, photo.height * 7 / 10);
  EXPECT_LT(photo.height - 1 - b.bottom, photo.height / 10);
  // Rurav on the left, Rozo on the right: outlines in both halves' middles.
  auto darkIn = [&](int x0, int x1) {
    int n = 0;
    for (int y = b.top; y <= b.bottom; y += 2)
      for (int xx = x0; xx < x1; xx += 2) n += outline(&photo.rgb[(static_cast<size_t>(y) * photo.width + xx) * 3]);
    return n;
  };
  EXPECT_GT(darkIn(photo.width / 8, photo.width * 3 / 8), 200);
  EXPECT_GT(darkIn(photo.width * 5 / 8, photo.width * 7 / 8), 200);

  // The card's choices, each with its own word on how it went.
  for (const char* said : {"I Share card, Folder Status: Opened the photos folder\n",
                           "I Share card, Copy Status: Copied to the clipboard\n",
                           "I Share card, Email Status: Opened in the mail program\n"})
    EXPECT_NE(log.find(said), std::string::npos) << said << log;
  EXPECT_EQ(readFile(dir.path() / "xdg-open.args"), std::filesystem::path(m[3].str()).parent_path().string() + "\n");
  EXPECT_EQ(readFile(dir.path() / "xclip.args"), "-selection\nclipboard\n-target\nimage/jpeg\n");
  EXPECT_NE(readFile(dir.path() / "xdg-email.args").find("--attach\n" + m[3].str() + "\n"), std::string::npos);
}

}  // namespace
