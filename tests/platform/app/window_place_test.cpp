// The window's size and place between runs: what is kept, and that a broken
// record is ignored with one line instead of opening a window out of reach.
#include <gtest/gtest.h>

#include "platform/app/window_place.h"
#include "platform/base/log.h"
#include "test_support.h"

#include <string>
#include <vector>

using namespace testing_support;

namespace {

// Each record must come back field by field with nothing logged. The three cover a position left
// of the screen, sizes from 40 up to 16384, drawing fields left at their defaults, and quotes
// inside a string, which the JSON has to escape and restore.
TEST(WindowPlace, ASavedPlaceReadsBackAsItWas) {
  TempDir dir;
  const auto file = dir.path() / "window.json";
  for (const plat::WindowPlace& p :
       {plat::WindowPlace{-300, 20, 405, 720, false}, plat::WindowPlace{0, 0, 40, 16384, true, "software", "a \"display\""},
        plat::WindowPlace{5, 6, 360, 640, false, "accelerated", "pomplet 1.0.0 on x11 DISPLAY=:1 /dev/dri/card0"}}) {
    ASSERT_TRUE(plat::saveWindowPlace(file, p));
    // Opened after the save, so the check for no lines covers the read alone.
    plat::log::Capture log;
    const auto back = plat::readWindowPlace(file);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->x, p.x);
    EXPECT_EQ(back->y, p.y);
    EXPECT_EQ(back->width, p.width);
    EXPECT_EQ(back->height, p.height);
    EXPECT_EQ(back->fullscreen, p.fullscreen);
    EXPECT_EQ(back->drawing, p.drawing);
    EXPECT_EQ(back->drawingFor, p.drawingFor);
    EXPECT_TRUE(log.lines().empty());
  }
}

// A missing file is the normal state before the first save, so unlike a broken record it must not
// cost a log line.
TEST(WindowPlace, NoRecordIsNoPlaceAndNoLine) {
  TempDir dir;
  plat::log::Capture log;
  EXPECT_FALSE(plat::readWindowPlace(dir.path() / "window.json"));
  EXPECT_TRUE(log.lines().empty());
}

TEST(WindowPlace, ABrokenOrImpossibleRecordIsIgnoredWithOneLine) {
  struct Case {
    const char* text;
    const char* why;
  };
  // Each text breaks one rule: cut-off JSON, a wrong top-level type, a missing width, sizes of 0
  // and 99999, a position of 1e12 that no 32-bit int holds, a fraction where a whole number is
  // needed, and 1 where a boolean is.
  for (const Case& c : {Case{"{\"x\": 10, \"y\": 10, \"width\": 3", "window.json"},
                        Case{"[1, 2, 3, 4]", "expected an object"},
                        Case{"{\"x\": 1, \"y\": 2, \"height\": 640}", "width"},
                        Case{"{\"x\": 1, \"y\": 2, \"width\": 360, \"height\": 0}", "height"},
                        Case{"{\"x\": 1, \"y\": 2, \"width\": 99999, \"height\": 640}", "width"},
                        Case{"{\"x\": 1e12, \"y\": 2, \"width\": 360, \"height\": 640}", "x"},
                        Case{"{\"x\": 1, \"y\": 2, \"width\": 360.5, \"height\": 640}", "width"},
                        Case{"{\"x\": 1, \"y\": 2, \"width\": 360, \"height\": 640, \"fullscreen\": 1}", "fullscreen"}}) {
    TempDir dir;
    dir.write("window.json", c.text);
    plat::log::Capture log;
    EXPECT_FALSE(plat::readWindowPlace(dir.path() / "window.json")) << c.text;
    // Stops the test on any other count, since the checks below index the first error.
    ASSERT_EQ(log.errors().size(), 1u) << c.text;
    // Searching backwards from position 0 can match only at the start, so a result of 0 means the
    // line begins with this text.
    EXPECT_EQ(log.errors()[0].rfind("Window place " + (dir.path() / "window.json").string() + " ignored (", 0), 0u)
        << log.errors()[0];
    EXPECT_NE(log.errors()[0].find(c.why), std::string::npos) << log.errors()[0];
  }
}

// The read and the save each log one error, which makes the two counted at the end. The place
// passed to the save is a valid one, so its failure comes from the folder.
TEST(WindowPlace, AFolderInThePlaceOfTheRecordIsIgnoredAndCannotBeSavedOver) {
  TempDir dir;
  std::filesystem::create_directories(dir.path() / "window.json");
  plat::log::Capture log;
  EXPECT_FALSE(plat::readWindowPlace(dir.path() / "window.json"));
  EXPECT_FALSE(plat::saveWindowPlace(dir.path() / "window.json", {1, 2, 360, 640, false}));
  EXPECT_EQ(log.errors().size(), 2u);
}

// A record larger than every display opened a window that took minutes to
// draw and was written back as large; it is held to the largest display.
TEST(WindowPlace, AStoredSizeIsHeldToTheLargestDisplay) {
  using plat::DisplayArea;
  // Largest goes by area: 1920x1050 is 2,016,000 pixels against 1,792,000 for the taller
  // 1280x1400.
  const std::vector<DisplayArea> twoScreens{{0, 0, 1920, 1050}, {1920, 0, 1280, 1400}};
  struct Case {
    int width, height;
    std::vector<DisplayArea> displays;
    int wantWidth, wantHeight;
  };
  // Each side is cut on its own, without keeping the proportions: 1921x700 becomes 1920x700. An
  // 800x1400 window would fit the second screen, yet is still held to 1050 high. With no displays
  // known the size passes unchanged.
  for (const Case& c : {Case{16384, 16384, twoScreens, 1920, 1050},
                        Case{405, 720, twoScreens, 405, 720},
                        Case{1920, 1050, twoScreens, 1920, 1050},
                        Case{1921, 700, twoScreens, 1920, 700},
                        Case{800, 1400, twoScreens, 800, 1050},
                        Case{3000, 1000, {{0, 0, 800, 600}, {800, 0, 1024, 768}}, 1024, 768},
                        Case{16384, 16384, {}, 16384, 16384}}) {
    plat::log::Capture log;
    const plat::WindowPlace p = plat::fitToDisplays({-300, 20, c.width, c.height, true}, c.displays);
    EXPECT_EQ(p.width, c.wantWidth) << c.width << "x" << c.height;
    EXPECT_EQ(p.height, c.wantHeight) << c.width << "x" << c.height;
    // The place and the full-screen flag are the record's.
    EXPECT_EQ(p.x, -300);
    EXPECT_EQ(p.y, 20);
    EXPECT_TRUE(p.fullscreen);
    const bool shrunk = p.width != c.width || p.height != c.height;
    EXPECT_EQ(log.lines().size(), shrunk ? 1u : 0u) << c.width << "x" << c.height;
    // The count check above does not stop the test, so the emptiness test guards the indexing.
    if (shrunk && !log.lines().empty()) {
      EXPECT_NE(log.lines()[0].text.find(std::to_string(c.width) + "x" + std::to_string(c.height)), std::string::npos)
          << log.lines()[0].text;
    }
  }
}

}  // namespace
