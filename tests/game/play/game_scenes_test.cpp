/*
 * Checks the game's scene files as data, against the real engine rather than a played round. One
 * test loads each top-level scene in an engine of its own and runs a frame, one parses the files
 * to find parts that nothing instances, and one lays out the labels and measures their text as the
 * font renders it. The tests share only the scenes folder and the sorted listing of it, so they
 * can run in any order.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "platform/base/read_file.h"
#include "platform/core/engine.h"
#include "platform/render/fonts.h"
#include "platform/render/sprite.h"
#include "platform/scene/scene_file.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_graphics.h"
#include "test_support.h"

using namespace plat;
using testing_support::TempDir;

namespace {

const std::filesystem::path kScenes = std::filesystem::path(POMPLET_TEST_DIR) / ".." / "scenes";

// Looks in the one folder only, without descending, so files under parts and generated are not
// taken for scenes to load on their own.
std::vector<std::filesystem::path> sceneFiles(const std::filesystem::path& dir) {
  std::vector<std::filesystem::path> files;
  for (const auto& f : std::filesystem::directory_iterator(dir))
    if (f.path().extension() == ".scene") files.push_back(f.path());
  // Directory iteration has no set order; sorting makes runs and their failure traces come out
  // alike.
  std::sort(files.begin(), files.end());
  return files;
}

TEST(GameScenes, EverySceneOfTheGameLoadsWithoutAnErrorLineAndRunsAFrame) {
  const auto scenes = sceneFiles(kScenes);
  // Keeps the test from passing on an empty folder, where the loop would check nothing.
  ASSERT_GE(scenes.size(), 2u);
  for (const auto& file : scenes) {
    SCOPED_TRACE(file.filename().string());
    TempDir dir;
    EngineConfig c = testing_support::configIn(dir);
    c.scenesDir = kScenes;
    Engine e(c);
    log::Capture cap;
    EXPECT_TRUE(e.loadSceneNow(file.stem().string()));
    e.frame(1.0 / 60);
    EXPECT_EQ(cap.errors(), std::vector<std::string>{});
  }
}

// Being instanced by another part or generated file counts too, not just by a top-level scene.
TEST(GameScenes, EveryPartAndGeneratedFileIsInstancedBySomeScene) {
  std::set<std::string> instanced;
  std::vector<std::filesystem::path> all = sceneFiles(kScenes);
  for (const char* sub : {"parts", "generated"})
    for (const auto& f : sceneFiles(kScenes / sub)) all.push_back(f);
  for (const auto& f : all)
    for (const NodeDesc& n : parseScene(*readFile(f), f.string()).nodes)
      if (!n.instance.empty()) instanced.insert(n.instance);
  for (const char* sub : {"parts", "generated"})
    for (const auto& f : sceneFiles(kScenes / sub)) {
      // Instances are compared as text, so a scene has to name the file relative to the scenes
      // folder, with its extension, as in "parts/x.scene".
      const std::string name = std::string(sub) + "/" + f.filename().string();
      EXPECT_TRUE(instanced.count(name)) << name << " is instanced by no scene";
    }
}

// Every label of every scene fits its rectangle as the font draws it: the
// scene's own text, and for the labels the game writes, the longest they get.
TEST(GameScenes, EveryLabelFitsItsRectangle) {
  // Keyed by object path in whichever scene has it; an entry here replaces the scene's own text,
  // even an empty one. A path that matches no label is passed over silently, so renaming an object
  // means renaming its key.
  const std::map<std::string, std::string> longest = {
      {"ConsentDialog/Panel/Age", "99 Year(s) old"},
      {"Canvas/Percent", "100"},
      {"ShareCanvas/Card/Likes", "4851"},  // 99 steps of at most 49
      {"AdPanel/Card/Count", "3"},
  };
  int labels = 0;
  for (const auto& file : sceneFiles(kScenes)) {
    SCOPED_TRACE(file.filename().string());
    TempDir dir;
    EngineConfig c = testing_support::configIn(dir);
    c.scenesDir = kScenes;
    Engine e(c);
    ASSERT_TRUE(e.loadSceneNow(file.stem().string()));
    // Everything shown, so that every rectangle is laid out; no frame runs.
    std::vector<Object*> roots;
    for (const auto& root : e.roots()) roots.push_back(root.get());
    const std::vector<Object*> all = testing_support::showEverything(roots);
    for (Object* o : all) {
      const auto* label = o->getComponent<Text>();
      if (!label) continue;
      const auto found = longest.find(o->path());
      const std::string text = found != longest.end() ? found->second : label->text();
      if (text.empty()) continue;
      const auto hit = e.service<Ui>().locate(*o, {0, 0});
      ASSERT_TRUE(hit) << o->path();
      const Vec2 box = hit->box.size();
      const auto drawn = e.service<Fonts>().render(text, label->fontSize(), static_cast<int>(box.x),
                                                   Fonts::Align::Center, 1, o->path());
      ASSERT_NE(drawn, nullptr) << o->path();
      // One pixel of slack: a box 200 wide accepts a drawing up to 201.
      EXPECT_LE(drawn->width(), box.x + 1) << o->path() << ": \"" << text << "\"";
      EXPECT_LE(drawn->height(), box.y + 1) << o->path() << ": \"" << text << "\"";
      ++labels;
    }
  }
  EXPECT_GE(labels, 25) << "the labels of the menu, its panels, the loading screen, the consent dialog and the dressing room";
}

}  // namespace
