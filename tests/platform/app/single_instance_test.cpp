#include "platform/app/single_instance.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <optional>
#include <sstream>

#include "platform/base/log.h"
#include "test_support.h"

using namespace plat;
using testing_support::TempDir;

namespace {

// Each SingleInstance opens the lock file anew, and flock conflicts between
// separate opens even in one process: two here stand for two games.
TEST(SingleInstance, ALaterStartFindsTheFirstAndCallsItForward) {
  TempDir dir;
  std::optional<SingleInstance> first(std::in_place, dir.path());
  ASSERT_TRUE(first->first());
  EXPECT_FALSE(first->calledAgain()) << "no one called yet";
  {
    SingleInstance second(dir.path());
    EXPECT_FALSE(second.first());
    EXPECT_TRUE(second.callFirst());
    EXPECT_TRUE(second.callFirst());
  }
  EXPECT_TRUE(first->calledAgain());
  EXPECT_FALSE(first->calledAgain()) << "two calls waiting are taken in one look";
  first.reset();
  // Once the first game ends, the next start is the first again.
  EXPECT_TRUE(SingleInstance(dir.path()).first());
}

// What the folder holds under the FIFO's name is not the game's to trust:
// the game runs, never writes through it, and a later start still ends.
TEST(SingleInstance, SomethingElseWhereTheFifoShouldBeIsLeftAlone) {
  const struct {
    const char* name;
    bool link;
  } cases[] = {{"a file", false}, {"a link to a file", true}};
  for (const auto& c : cases) {
    TempDir dir;
    dir.write("victim.txt", "keep me");
    if (c.link)
      std::filesystem::create_symlink(dir.path() / "victim.txt", dir.path() / "instance.fifo");
    else
      dir.write("instance.fifo", "keep me");
    log::Capture cap;
    SingleInstance first(dir.path());
    EXPECT_TRUE(first.first()) << c.name;
    EXPECT_TRUE(cap.contains("A later start cannot call this game forward: " + (dir.path() / "instance.fifo").string() +
                             " is not a FIFO"))
        << c.name;
    SingleInstance second(dir.path());
    EXPECT_FALSE(second.first()) << c.name;
    EXPECT_FALSE(second.callFirst()) << c.name;
    EXPECT_FALSE(first.calledAgain()) << c.name;
    std::ifstream in(dir.path() / "victim.txt");
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "keep me") << c.name;
  }
}

}  // namespace
