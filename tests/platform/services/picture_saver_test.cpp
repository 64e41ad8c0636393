/*
 * Follows pictures handed to PictureSaver from the save call to the file on disk. Saves are queued
 * on a running engine, one frame settles them and logs the failures, and the end of the engine
 * finishes what is still waiting.
 */
#include "platform/services/picture_saver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/base/log.h"
#include "platform/base/read_file.h"
#include "test_support.h"

using namespace plat;
using testing_support::TempDir;

namespace {

Picture grey(int w, int h) {
  Picture p;
  p.width = w;
  p.height = h;
  p.rgb.assign(static_cast<size_t>(w) * h * 3, 90);
  return p;
}

TEST(PictureSaver, SavesInTheBackgroundAndAFailureIsLoggedByTheNextFrame) {
  TempDir dir;
  // With a plain file at this path no folder `taken` can be made, so saving taken/b.png has to
  // fail.
  dir.write("taken", "a file, not a folder");
  log::Capture log;
  {
    Engine e(testing_support::configIn(dir));
    auto& saver = e.service<PictureSaver>();
    saver.save(dir.path() / "pics/a.png", grey(6, 4));
    saver.save(dir.path() / "taken/b.png", grey(2, 2));
    saver.save(dir.path() / "pics/c.png", Picture{});  // nothing to encode
    e.frame(1.0 / 60);  // settled before the step, reported in it
    EXPECT_EQ(saver.pending(), 0u);
    const auto bytes = readFile(dir.path() / "pics/a.png");
    ASSERT_TRUE(bytes);
    EXPECT_EQ(decodeImage(std::vector<uint8_t>(bytes->begin(), bytes->end())).width, 6);
    // The errors keep the order of the save calls, b.png before c.png, and a.png adds none.
    ASSERT_EQ(log.errors().size(), 2u);
    EXPECT_NE(log.errors()[0].find("taken/b.png"), std::string::npos) << log.errors()[0];
    EXPECT_NE(log.errors()[1].find("pics/c.png"), std::string::npos) << log.errors()[1];
    // A picture handed over as the engine goes is still saved.
    saver.save(dir.path() / "pics/d.png", grey(3, 3));
  }
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "pics/d.png"));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "pics/c.png"));
}

}  // namespace
