// The window's size and place between runs: what is kept, and that a broken
// record is ignored with one line instead of opening a window out of reach.
#include <gtest/gtest.h>

#include "platform/app/window_place.h"
#include "platform/base/log.h"
#include "test_support.h"

using namespace testing_support;

namespace {

TEST(WindowPlace, ASavedPlaceReadsBackAsItWas) {
  TempDir dir;
  const auto file = dir.path() / "window.json";
  for (const plat::WindowPlace p : {plat::WindowPlace{-300, 20, 405, 720, false}, plat::WindowPlace{0, 0, 40, 16384, true}}) {
    ASSERT_TRUE(plat::saveWindowPlace(file, p));
    plat::log::Capture log;
    const auto back = plat::readWindowPlace(file);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->x, p.x);
    EXPECT_EQ(back->y, p.y);
    EXPECT_EQ(back->width, p.width);
    EXPECT_EQ(back->height, p.height);
    EXPECT_EQ(back->fullscreen, p.fullscreen);
    EXPECT_TRUE(log.lines().empty());
  }
}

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
    ASSERT_EQ(log.errors().size(), 1u) << c.text;
    EXPECT_EQ(log.errors()[0].rfind("Window place " + (dir.path() / "window.json").string() + " ignored (", 0), 0u)
        << log.errors()[0];
    EXPECT_NE(log.errors()[0].find(c.why), std::string::npos) << log.errors()[0];
  }
}

TEST(WindowPlace, AFolderInThePlaceOfTheRecordIsIgnoredAndCannotBeSavedOver) {
  TempDir dir;
  std::filesystem::create_directories(dir.path() / "window.json");
  plat::log::Capture log;
  EXPECT_FALSE(plat::readWindowPlace(dir.path() / "window.json"));
  EXPECT_FALSE(plat::saveWindowPlace(dir.path() / "window.json", {1, 2, 360, 640, false}));
  EXPECT_EQ(log.errors().size(), 2u);
}

}  // namespace
