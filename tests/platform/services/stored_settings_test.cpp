/*
 * Exercises StoredSettings when several holders write one JSON file. The early tests use two
 * objects in one process, whose views in memory drift apart between saves, and compare the file or
 * a freshly made object with the expected keys. Another makes a save fail and lets the following
 * one make up for it. The last forks real processes, starts them together through a pipe and
 * counts the keys missing at the end.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/log.h"
#include "platform/services/stored_settings.h"
#include "test_support.h"

using namespace plat;
using testing_support::TempDir;

namespace {

// Compares as parsed JSON, so key order and spacing do not matter. A missing or malformed file
// makes parse() throw, which fails the test.
nlohmann::json fileJson(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return nlohmann::json::parse(text.str());
}

// Two settings objects on one file stand for two running games: each keeps
// its own view, as a second process would.
TEST(StoredSettingsSharing, EachSaveKeepsWhatTheOtherGameWroteForOtherKeys) {
  struct Step {
    char who;  // 'A' or 'B'
    const char* key;
    std::optional<int> value;  // none: the key is deleted
  };
  struct Case {
    const char* name;
    const char* before;  // the file both games start from
    std::vector<Step> steps;
    const char* after;
  };
  const Case cases[] = {
      {"different keys", "{}", {{'A', "k1", 1}, {'B', "k2", 2}}, R"({"k1": 1, "k2": 2})"},
      {"a delete while the other sets another key",
       R"({"k": 1, "other": 2})",
       {{'A', "k", std::nullopt}, {'B', "more", 3}},
       R"({"other": 2, "more": 3})"},
      {"the same key: the last writer wins", "{}", {{'A', "k", 1}, {'B', "k", 2}}, R"({"k": 2})"},
      {"the same key, written back", "{}", {{'B', "k", 2}, {'A', "k", 1}}, R"({"k": 1})"},
      {"a delete after the other's set", R"({"k": 1})", {{'A', "k", 5}, {'B', "k", std::nullopt}}, "{}"},
      {"a set after the other's delete", R"({"k": 1})", {{'B', "k", std::nullopt}, {'A', "k", 5}}, R"({"k": 5})"},
      {"many turns", "{}",
       {{'A', "a1", 1}, {'B', "b1", 1}, {'A', "a2", 2}, {'B', "b2", 2}, {'A', "a1", std::nullopt}, {'B', "b3", 3}},
       R"({"a2": 2, "b1": 1, "b2": 2, "b3": 3})"},
      {"a refused value stays as it was", R"({"odd": "seven", "k": 1})", {{'A', "x", 1}, {'B', "y", 2}},
       R"({"odd": "seven", "k": 1, "x": 1, "y": 2})"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    const auto file = dir.path() / "settings.json";
    dir.write("settings.json", c.before);
    log::Capture quiet;  // the refused value's line
    // Both objects exist before the first step, so in the first case B's view lacks k1 when it
    // stores k2. The key k1 survives only if B's save takes in what the file holds by then.
    StoredSettings a(file), b(file);
    for (const Step& s : c.steps) {
      StoredSettings& who = s.who == 'A' ? a : b;
      EXPECT_TRUE(s.value ? who.setInt(s.key, *s.value) : who.deleteKey(s.key)) << c.name;
    }
    EXPECT_EQ(fileJson(file), nlohmann::json::parse(c.after)) << c.name;
  }
}

TEST(StoredSettingsSharing, AGameSeesWhatTheOtherStoredOnceItSavesAgain) {
  TempDir dir;
  const auto file = dir.path() / "settings.json";
  StoredSettings a(file), b(file);
  ASSERT_TRUE(a.setInt("unlock_a", 1));
  ASSERT_TRUE(b.setInt("unlock_b", 1));
  EXPECT_FALSE(a.hasKey("unlock_b")) << "a game's view changes only when it loads or saves";
  // Storing a key of its own is what brings unlock_b into a's view.
  ASSERT_TRUE(a.setInt("unlock_c", 1));
  EXPECT_EQ(a.getInt("unlock_b"), 1);
  EXPECT_EQ(StoredSettings(file).getInt("unlock_a"), 1);
}

TEST(StoredSettingsSharing, AFailedSaveIsTriedAgainWithTheNextOne) {
  TempDir dir;
  const auto file = dir.path() / "data" / "settings.json";
  dir.write("data", "a file where the data folder should be");
  StoredSettings s(file);
  {
    log::Capture cap;
    EXPECT_FALSE(s.setInt("unlock_1", 1));
    EXPECT_EQ(cap.errors().size(), 1u);
  }
  EXPECT_EQ(s.getInt("unlock_1"), 1);
  std::filesystem::remove(dir.path() / "data");
  std::filesystem::create_directories(dir.path() / "data");
  // Sets unlock_2 alone, yet the file must end up with both keys: the change still waiting in
  // memory goes out with this save.
  EXPECT_TRUE(s.setInt("unlock_2", 1));
  const StoredSettings again(file);
  EXPECT_EQ(again.getInt("unlock_1"), 1) << "the change that failed to save was dropped";
  EXPECT_EQ(again.getInt("unlock_2"), 1);
}

// Waits for a child, killing it when it outlives the limit.
bool exitedCleanly(pid_t pid, std::chrono::seconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  int status = 0;
  // WNOHANG makes waitpid return 0 at once while the child runs, so the loop can check the time
  // limit instead of blocking.
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > end) {
      testing_support::killNow(pid);
      ADD_FAILURE() << "child " << pid << " still running after " << limit.count() << " s";
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // A child ended by a signal fails WIFEXITED, so a crash counts as a failure too.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Two real processes on one data folder, each earning its own unlocks as
// fast as it can: afterwards every unlock is there.
TEST(StoredSettingsSharing, TwoProcessesStoringUnlocksAtOnceLoseNone) {
  constexpr int kGames = 2, kUnlocks = 150;
  TempDir dir;
  const auto file = dir.path() / "settings.json";
  int gate[2];
  ASSERT_EQ(pipe(gate), 0);
  std::vector<pid_t> games;
  for (int g = 0; g < kGames; ++g) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      log::setStderr(false);
      // The child has to close its own copy of the write end, or the read below would never see
      // the end of the pipe.
      close(gate[1]);
      StoredSettings s(file);
      char go = 0;
      if (read(gate[0], &go, 1) != 0) _exit(2);  // both start when the gate closes
      for (int i = 0; i < kUnlocks; ++i)
        if (!s.setInt("unlock_" + std::to_string(g) + "_" + std::to_string(i), 1)) _exit(1);
      // Leaving by _exit keeps the child from running the rest of the test and its destructors a
      // second time.
      _exit(0);
    }
    games.push_back(pid);
  }
  close(gate[0]);
  // Closed after both forks: a child's read returns 0 only when no process holds the write end any
  // more.
  close(gate[1]);
  for (pid_t pid : games) EXPECT_TRUE(exitedCleanly(pid, std::chrono::seconds(40))) << "a save failed";
  const StoredSettings after(file);
  int lost = 0;
  for (int g = 0; g < kGames; ++g)
    for (int i = 0; i < kUnlocks; ++i) lost += after.hasKey("unlock_" + std::to_string(g) + "_" + std::to_string(i)) ? 0 : 1;
  EXPECT_EQ(lost, 0) << "of " << kGames * kUnlocks << " unlocks";
}

}  // namespace
