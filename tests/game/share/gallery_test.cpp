// The gallery on the real main menu: the saved photos newest first, nine to
// a page, thumbnails made off the main thread (there the frame after they
// are asked for, on the fixed clock), a broken photo among them, the full
// size view, sharing again and deleting exactly one file after a yes.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game_fixture.h"
#include "gameplay_fixture.h"
#include "platform/base/log.h"
#include "platform/media/image_codec.h"
#include "platform/services/share_sheet.h"
#include "platform/ui/input.h"
#include "platform/ui/ui.h"
#include "share/Gallery.h"
#include "share/ShareCard.h"
#include "ui_taps.h"

using namespace plat;

namespace {

constexpr double kStep = 1.0 / 60.0;

// Twelve photos a day apart (the newest last), the fifth newest broken,
// and files that are no photos beside them.
class GalleryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EngineConfig c = testing_support::gameConfig(dir);
    c.fixedStep = true;
    for (int day = 10; day < 22; ++day) {
      Picture p{240, 300, std::vector<uint8_t>(240 * 300 * 3, static_cast<uint8_t>(day * 10))};
      const std::vector<uint8_t> jpeg = encodeJpeg(p, 90);
      names.push_back("Photo_2026-12-" + std::to_string(day) + "-10-00-00-000.jpg");
      dir.write("data/" + names.back(), std::string(jpeg.begin(), jpeg.end()));
    }
    dir.write("data/" + names[7], "not a picture");
    dir.write("data/Photo_2026-12-21-10-00-00-000 2.jpg", testing_support::readFile(dir.path() / ("data/" + names[11])));
    names.push_back("Photo_2026-12-21-10-00-00-000 2.jpg");
    dir.write("data/settings.json", "{}");
    dir.write("data/Photo_notes.txt", "mine");
    engine = std::make_unique<Engine>(c);
    ASSERT_TRUE(engine->loadSceneNow("1.0.Main Menue"));
    engine->frame(kStep);
    gallery = engine->findByPath("Gallery")->getComponent<Gallery>();
    ASSERT_NE(gallery, nullptr);
  }
  Object& at(const std::string& path) {
    Object* o = engine->findByPath(path);
    if (!o) throw MissingObjectError("no object at " + path);
    return *o;
  }
  void tap(const std::string& path) {
    const auto centre = testing_support::designCentre(*engine, at(path));
    ASSERT_TRUE(centre) << path;
    ASSERT_EQ(engine->service<Input>().pressAt(*centre), &at(path)) << path << " is covered";
    engine->frame(kStep);
  }
  std::string note(int slot) {
    return at("Gallery/Panel/Box/Thumb " + std::to_string(slot) + "/Note").require<Text>().text();
  }
  const Sprite* thumb(int slot) {
    return at("Gallery/Panel/Box/Thumb " + std::to_string(slot)).require<RawImage>().texture().get();
  }
  std::map<std::string, std::string> files() {
    std::map<std::string, std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(dir.path() / "data"))
      if (e.is_regular_file()) out[e.path().filename().string()] = testing_support::readFile(dir.path() / ("data/" + e.path().filename().string()));
    return out;
  }

  testing_support::TempDir dir;
  std::unique_ptr<Engine> engine;
  Gallery* gallery = nullptr;
  std::vector<std::string> names;  // oldest first
};

TEST_F(GalleryTest, ShowsThePhotosNewestFirstInPagesWithTheBrokenOneMarked) {
  log::Capture log;
  tap("Canvas/GalleryButton");
  ASSERT_TRUE(at("Gallery/Panel").activeInHierarchy());
  // Newest first: the counter after the same time is the newer one.
  std::vector<std::string> listed;
  for (const auto& p : gallery->photos()) listed.push_back(p.filename().string());
  std::vector<std::string> expected{names[12]};
  for (int i = 11; i >= 0; --i) expected.push_back(names[static_cast<size_t>(i)]);
  EXPECT_EQ(listed, expected);
  EXPECT_EQ(at("Gallery/Panel/Box/Page").require<Text>().text(), "1 / 2");
  EXPECT_FALSE(at("Gallery/Panel/Box/GalleryPrevious").activeSelf());
  // Made on the worker and handed over by the frame after they were asked for.
  for (int slot = 0; slot < 9; ++slot) {
    if (slot == 5) continue;  // names[7], broken
    ASSERT_NE(thumb(slot), nullptr) << slot;
    EXPECT_EQ(thumb(slot)->height(), Thumbnails::kSize) << slot;
    EXPECT_EQ(thumb(slot)->width(), 154) << slot;  // the photo's shape kept
    EXPECT_EQ(note(slot), "") << slot;
  }
  EXPECT_EQ(note(5), "Cannot be read");
  EXPECT_EQ(log.errors().size(), 1u) << ::testing::PrintToString(log.texts());

  tap("Gallery/Panel/Box/GalleryNext");
  EXPECT_EQ(at("Gallery/Panel/Box/Page").require<Text>().text(), "2 / 2");
  for (int slot = 0; slot < 9; ++slot)
    EXPECT_EQ(at("Gallery/Panel/Box/Thumb " + std::to_string(slot)).activeSelf(), slot < 4) << slot;
  EXPECT_FALSE(at("Gallery/Panel/Box/GalleryNext").activeSelf());
  tap("Gallery/Panel/Box/GalleryClose");
  EXPECT_FALSE(at("Gallery/Panel").activeInHierarchy());
}

TEST_F(GalleryTest, DeletingAsksFirstAndThenRemovesThatOneFileAlone) {
  const auto before = files();
  tap("Canvas/GalleryButton");
  tap("Gallery/Panel/Box/Thumb 2");  // names[10]
  ASSERT_TRUE(at("Gallery/Panel/Viewer").activeInHierarchy());
  EXPECT_EQ(gallery->shown().filename(), names[10]);
  tap("Gallery/Panel/Viewer/Box/ViewerDelete");
  ASSERT_TRUE(at("Gallery/Panel/Viewer/Confirm").activeInHierarchy());
  tap("Gallery/Panel/Viewer/Confirm/Box/DeleteNo");
  EXPECT_FALSE(at("Gallery/Panel/Viewer/Confirm").activeInHierarchy());
  EXPECT_EQ(files(), before);

  tap("Gallery/Panel/Viewer/Box/ViewerDelete");
  tap("Gallery/Panel/Viewer/Confirm/Box/DeleteYes");
  auto expected = before;
  expected.erase(names[10]);
  EXPECT_EQ(files(), expected);  // the others as they were, names and bytes
  EXPECT_FALSE(at("Gallery/Panel/Viewer").activeInHierarchy());
  EXPECT_EQ(gallery->photos().size(), names.size() - 1);
  // The page closes up: the place shows the next older photo.
  engine->frame(kStep);
  EXPECT_EQ(gallery->photos()[2].filename(), names[9]);
  ASSERT_NE(thumb(2), nullptr);
}

TEST_F(GalleryTest, AShownPhotoIsSharedAgainThroughTheShareCard) {
  tap("Canvas/GalleryButton");
  tap("Gallery/Panel/Box/Thumb 0");
  tap("Gallery/Panel/Viewer/Box/ViewerShare");
  const auto& requests = engine->service<ShareSheet>().requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].files, std::vector<std::string>{(std::filesystem::absolute(dir.path() / "data") / names[12]).string()});
  EXPECT_EQ(requests[0].subject, "Dressup Your Pomplet Girl");
  ASSERT_TRUE(at("ShareCardHost/Panel").activeInHierarchy());
  tap("ShareCardHost/Panel/Box/ShareCardClose");
  EXPECT_FALSE(at("ShareCardHost/Panel").activeInHierarchy());
  EXPECT_TRUE(at("Gallery/Panel/Viewer").activeInHierarchy());
  tap("Gallery/Panel/Viewer/Box/ViewerClose");
  EXPECT_TRUE(at("Gallery/Panel").activeInHierarchy());
}

// The back key closes the panel on top, one a press: the share card, the
// question (keeping the photo), the full view, the gallery; only then does
// the menu ask whether to leave.
TEST_F(GalleryTest, TheBackKeyClosesItsPanelsTopFirst) {
  const auto before = files();
  tap("Canvas/GalleryButton");
  tap("Gallery/Panel/Box/Thumb 0");
  tap("Gallery/Panel/Viewer/Box/ViewerDelete");
  engine->service<ShareSheet>().open({{gallery->shown().string()}, "S", "T"});
  const std::vector<std::string> panels = {"ShareCardHost/Panel", "Gallery/Panel/Viewer/Confirm", "Gallery/Panel/Viewer",
                                           "Gallery/Panel", "Canvas/Exit Panel"};
  for (size_t closed = 0; closed <= 4; ++closed) {
    std::vector<std::string> open;
    for (const std::string& p : panels)
      if (at(p).activeInHierarchy()) open.push_back(p);
    const std::vector<std::string> expected(panels.begin() + static_cast<long>(closed), panels.begin() + 4);
    EXPECT_EQ(open, expected) << "after back " << closed;
    engine->service<Input>().keyDown(Key::Escape);
    engine->frame(kStep);
  }
  EXPECT_TRUE(at("Canvas/Exit Panel").activeInHierarchy());
  EXPECT_EQ(files(), before);
}

TEST_F(GalleryTest, AnEmptyFolderSaysSo) {
  for (const std::string& n : names) std::filesystem::remove(dir.path() / "data" / n);
  tap("Canvas/GalleryButton");
  EXPECT_TRUE(at("Gallery/Panel/Box/Empty").activeInHierarchy());
  EXPECT_FALSE(at("Gallery/Panel/Box/Thumb 0").activeSelf());
  EXPECT_FALSE(at("Gallery/Panel/Box/GalleryNext").activeSelf());
}

}  // namespace
