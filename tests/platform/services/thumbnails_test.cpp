#include "platform/services/thumbnails.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/log.h"
#include "test_support.h"

using namespace plat;
using testing_support::TempDir;

namespace {

constexpr double kStep = 1.0 / 60.0;

std::string jpeg(int w, int h) {
  Picture p{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h * 3, 120)};
  const std::vector<uint8_t> bytes = encodeJpeg(p, 90);
  return {bytes.begin(), bytes.end()};
}

// On the fixed clock a thumbnail asked for in one frame is there in the
// next, whatever the worker's pace; a file that cannot be read is broken,
// said once, and stays so until forgotten.
TEST(Thumbnails, AreMadeOnTheWorkerAndThereTheNextFrame) {
  TempDir dir;
  dir.write("wide.jpg", jpeg(600, 300));
  dir.write("small.jpg", jpeg(50, 80));
  dir.write("broken.jpg", "no picture");
  Engine engine(testing_support::configIn(dir));
  Thumbnails& t = engine.service<Thumbnails>();
  log::Capture log;
  EXPECT_EQ(t.get(dir.path() / "wide.jpg").state, Thumbnails::State::Making);
  t.get(dir.path() / "small.jpg");
  t.get(dir.path() / "broken.jpg");
  engine.frame(kStep);
  EXPECT_EQ(t.pending(), 0u);
  const auto& wide = t.get(dir.path() / "wide.jpg");
  ASSERT_EQ(wide.state, Thumbnails::State::Ready);
  EXPECT_EQ(wide.picture.width, Thumbnails::kSize);
  EXPECT_EQ(wide.picture.height, Thumbnails::kSize / 2);
  // Never made larger than the photo.
  EXPECT_EQ(t.get(dir.path() / "small.jpg").picture.width, 50);
  EXPECT_EQ(t.get(dir.path() / "broken.jpg").state, Thumbnails::State::Broken);
  for (int i = 0; i < 5; ++i) {
    t.get(dir.path() / "broken.jpg");
    engine.frame(kStep);
  }
  EXPECT_EQ(log.errors().size(), 1u) << ::testing::PrintToString(log.texts());

  // Replaced on disk: forgotten, it is made anew.
  dir.write("broken.jpg", jpeg(100, 100));
  t.forget(dir.path() / "broken.jpg");
  EXPECT_EQ(t.get(dir.path() / "broken.jpg").state, Thumbnails::State::Making);
  engine.frame(kStep);
  EXPECT_EQ(t.get(dir.path() / "broken.jpg").state, Thumbnails::State::Ready);
}

}  // namespace
