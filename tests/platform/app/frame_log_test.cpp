/*
 * Drives a frame log through begin and end pairs, then reads the text file back and compares its
 * columns with what each frame did. The tests that read a file close the log's scope first, so the
 * result does not hang on when lines reach the disk. The failure cases check the captured messages
 * and whether the log is still active.
 */
#include "platform/app/frame_log.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <thread>

#include "platform/base/log.h"
#include "platform/core/engine.h"
#include "platform/render/sprite.h"
#include "render_fixture.h"
#include "test_support.h"

using namespace plat;
using testing_support::TempDir;

namespace {
// One row in column order: game and wall are in seconds, work in milliseconds.
struct Line {
  long frame;
  double game, wall, work;
  int rasters, again;
};

// The first line goes to header unparsed. A row that does not parse fails the test but is still
// added, so the line count stays true.
std::vector<Line> readLines(const std::filesystem::path& file, std::string* header) {
  std::ifstream in(file);
  std::string text;
  std::getline(in, *header);
  std::vector<Line> lines;
  while (std::getline(in, text)) {
    std::istringstream row(text);
    Line l{};
    row >> l.frame >> l.game >> l.wall >> l.work >> l.rasters >> l.again;
    EXPECT_FALSE(row.fail()) << text;
    lines.push_back(l);
  }
  return lines;
}
}  // namespace

TEST(FrameLog, ALinePerFrameGivesItsGameTimeWallTimeAndWorkTime) {
  TempDir dir;
  const auto file = dir.path() / "frames.txt";
  {
    FrameLog log;
    ASSERT_TRUE(log.open(file.string()));
    log.begin();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    log.end(0.25);
    // Time between frames is wall time, not work.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    log.begin();
    log.end(0.5);
  }
  std::string header;
  const std::vector<Line> lines = readLines(file, &header);
  EXPECT_EQ(header, "# frame game_s wall_s work_ms rasters rasters_again");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].frame, 1);
  EXPECT_EQ(lines[1].frame, 2);
  EXPECT_DOUBLE_EQ(lines[0].game, 0.25);
  EXPECT_DOUBLE_EQ(lines[1].game, 0.5);
  // The first sleep lies between begin and end, so it counts as work: 30 ms here, 0.030 s in the
  // wall column.
  EXPECT_GE(lines[0].work, 30.0);
  EXPECT_GE(lines[0].wall, 0.030);
  EXPECT_GE(lines[1].wall, lines[0].wall + 0.030);
  EXPECT_LT(lines[1].work, 30.0);
}

TEST(FrameLog, AFileThatCannotBeWrittenIsSaidOnceAndFramesGoOn) {
  log::Capture said;
  {
    FrameLog log;
    EXPECT_FALSE(log.open("/nonexistent-folder/frames.txt"));
    EXPECT_FALSE(log.active());
    // Frames on a log that did not open must add no message; the count of one below is taken after
    // them.
    log.begin();
    log.end(1.0);
  }
  EXPECT_EQ(said.count("Cannot write the frame log /nonexistent-folder/frames.txt: frames are not logged"), 1u);
  // A full disk: the log stops with one line once writing fails.
  said.clear();
  FrameLog full;
  ASSERT_TRUE(full.open("/dev/full"));
  // Opening /dev/full succeeds and only writing fails, which buffering can delay by many frames,
  // hence the generous bound.
  for (int i = 0; i < 2000 && full.active(); ++i) {
    full.begin();
    full.end(i / 60.0);
  }
  EXPECT_FALSE(full.active());
  ASSERT_EQ(said.errors().size(), 1u);
  EXPECT_TRUE(said.errors()[0].starts_with("Cannot write the frame log /dev/full any more: frames from "))
      << said.errors()[0];
}

TEST(FrameLog, EachLineCountsThePicturesItsFrameWaitedToHaveRasterised) {
  TempDir dir;
  Engine engine(testing_support::configIn(dir));  // SDL for the rasteriser
  const auto file = dir.path() / "frames.txt";
  // All frames share this sprite, so a new size after the first counts as a repeat.
  auto sprite = Sprite::fromSvgText(testing_support::flatSvg("#ff0000", 64, 64), "red");
  {
    FrameLog log;
    ASSERT_TRUE(log.open(file.string()));
    const std::vector<std::pair<int, int>> frames = {{0, 0}, {64, 0}, {0, 0}, {100, 200}};  // sides drawn at
    for (const auto& [a, b] : frames) {
      log.begin();
      for (const int side : {a, b})
        if (side) ASSERT_NE(sprite->raster({side, side}), nullptr);
      log.end(0);
    }
  }
  std::string header;
  const std::vector<Line> lines = readLines(file, &header);
  ASSERT_EQ(lines.size(), 4u);
  // Side 64 is the sprite's first raster, giving {1, 0}; 100 and 200 are both new sizes of a
  // sprite already drawn, giving {2, 2}.
  const std::pair<int, int> expected[] = {{0, 0}, {1, 0}, {0, 0}, {2, 2}};  // all, and those drawn before
  for (size_t i = 0; i < lines.size(); ++i)
    EXPECT_EQ(std::make_pair(lines[i].rasters, lines[i].again), expected[i]) << "frame " << i + 1;
}
