/*
 * Runs over the game's real scene files instead of made-up ones. One test loads each scene in an
 * engine of its own and wants no error logged through the first frame; the other parses the files
 * and wants every part and generated file used by at least one of them. New files are picked up
 * from the folders without a change here.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/engine.h"
#include "platform/read_file.h"
#include "platform/scene_file.h"
#include "test_support.h"

using namespace plat;
using testing_support::TempDir;

namespace {

const std::filesystem::path kScenes = std::filesystem::path(POMPLET_TEST_DIR) / ".." / "scenes";

std::vector<std::filesystem::path> sceneFiles(const std::filesystem::path& dir) {
  std::vector<std::filesystem::path> files;
  for (const auto& f : std::filesystem::directory_iterator(dir))
    if (f.path().extension() == ".scene") files.push_back(f.path());
  // Directory order is unspecified, so sorting keeps the runs and their messages in a stable
  // order.
  std::sort(files.begin(), files.end());
  return files;
}

TEST(GameScenes, EverySceneOfTheGameLoadsWithoutAnErrorLineAndRunsAFrame) {
  const auto scenes = sceneFiles(kScenes);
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

TEST(GameScenes, EveryPartAndGeneratedFileIsInstancedBySomeScene) {
  std::set<std::string> instanced;
  std::vector<std::filesystem::path> all = sceneFiles(kScenes);
  for (const char* sub : {"parts", "generated"})
    for (const auto& f : sceneFiles(kScenes / sub)) all.push_back(f);
  // Parts and generated files are searched as well as scenes, so a file instanced only by another
  // part still counts as used.
  for (const auto& f : all)
    for (const NodeDesc& n : parseScene(*readFile(f), f.string()).nodes)
      if (!n.instance.empty()) instanced.insert(n.instance);
  for (const char* sub : {"parts", "generated"})
    for (const auto& f : sceneFiles(kScenes / sub)) {
      const std::string name = std::string(sub) + "/" + f.filename().string();
      EXPECT_TRUE(instanced.count(name)) << name << " is instanced by no scene";
    }
}

}  // namespace
