/*
 * Checks that a lock over an item disappears once its unlock is stored, and that the stored unlock
 * outlasts restarts, scene switches and a killed process. Most tests build a scene of locks as
 * text and start an engine on a temporary folder whose settings.json carries the state from one
 * engine to the next. Values stored beforehand must be written before the engine starts. The
 * late-reward test uses the advertisement fixture instead, and the last test runs the game in a
 * child process and reads the file from the parent.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "ads/RewardedButton.h"
#include "ads_fixture.h"
#include "platform/base/log.h"
#include "platform/core/object.h"
#include "platform/services/stored_settings.h"
#include "platform/ui/ui_controls.h"
#include "test_support.h"

using namespace plat;
using testing_support::TempDir;

namespace {

// Locks named Lock<N> over items, each with its own key.
std::string locksScene(int count, const std::string& extra = "") {
  std::string s = "[node name=\"Canvas\"]\n[component type=\"Canvas\"]\n";
  for (int i = 0; i < count; ++i) {
    s += "[node name=\"Lock" + std::to_string(i) + "\" parent=\"Canvas\"]\n[component type=\"RectTransform\"]\n"
         "[component type=\"Button\"]\n[component type=\"RewardedButton\"]\nprefName = \"item_" +
         std::to_string(i) + "\"\n";
    // The extra text follows Lock0's prefName directly, so its settings land in that lock's
    // RewardedButton; the other locks never get them.
    if (i == 0) s += extra;
  }
  return s;
}

class RewardedUnlock : public ::testing::Test {
 protected:
  // Each call makes a new engine on the same folder, so a second call acts as a restart with the
  // settings kept.
  std::unique_ptr<Engine> start(const std::string& scene) {
    auto e = std::make_unique<Engine>(testing_support::configIn(dir));
    EXPECT_TRUE(e->loadSceneFromText(scene, "locks.scene", "Locks"));
    return e;
  }
  TempDir dir;
};

TEST_F(RewardedUnlock, AStoredUnlockHidesTheLockTheMomentItIsEnabled) {
  // A temporary that is gone by the end of the statement, so the engine started next reads the
  // file with nobody else holding it.
  StoredSettings(dir.path() / "data" / "settings.json").setInt("item_1", 1);
  auto e = start(locksScene(3));
  EXPECT_NE(e->find("Lock0"), nullptr);
  EXPECT_EQ(e->find("Lock1"), nullptr);
  EXPECT_NE(e->find("Lock2"), nullptr);
  // find passes over a hidden object, so the lock is reached through its parent, which still lists
  // it.
  auto* lock1 = e->findByPath("Canvas")->findChild("Lock1");
  ASSERT_NE(lock1, nullptr);
  EXPECT_TRUE(lock1->getComponent<RewardedButton>()->isItemUnlocked);
  EXPECT_FALSE(lock1->getComponent<Button>()->press()) << "it never asks for an advertisement";
}

// The stored number under the lock's key, and whether it counts as unlocked.
struct StoredUnlock {
  int value;
  bool unlocked;
};

void PrintTo(const StoredUnlock& c, std::ostream* os) { *os << "stored " << c.value; }

class StoredUnlockValue : public RewardedUnlock, public ::testing::WithParamInterface<StoredUnlock> {};

// The rule is one or more, not simply other than zero: 2 and 9 unlock, 0 and -1 do not.
TEST_P(StoredUnlockValue, AnyNumberFromOneUpUnlocks) {
  StoredSettings(dir.path() / "data" / "settings.json").setInt("item_0", GetParam().value);
  auto e = start(locksScene(1));
  auto* lock = e->findByPath("Canvas")->findChild("Lock0");
  ASSERT_NE(lock, nullptr);
  EXPECT_EQ(lock->activeSelf(), !GetParam().unlocked);
  EXPECT_EQ(lock->getComponent<RewardedButton>()->isItemUnlocked, GetParam().unlocked);
}

INSTANTIATE_TEST_SUITE_P(Values, StoredUnlockValue,
                         ::testing::Values(StoredUnlock{0, false}, StoredUnlock{1, true}, StoredUnlock{2, true},
                                           StoredUnlock{9, true}, StoredUnlock{-1, false}));

TEST_F(RewardedUnlock, AnUnlockPresetInTheSceneHidesTheLockWithoutTouchingTheSettings) {
  auto e = start(locksScene(1, "isItemUnlocked = true\n"));
  EXPECT_EQ(e->find("Lock0"), nullptr);
  // The preset belongs to the scene alone; storing it would keep the item unlocked even after the
  // scene dropped the preset.
  EXPECT_FALSE(e->service<StoredSettings>().hasKey("item_0"));
}

TEST_F(RewardedUnlock, AnUnlockIsStoredAsOneAndSurvivesARestart) {
  {
    // The inner block ends the first engine before the second starts, so the second can know of
    // the unlock only from the file.
    auto e = start(locksScene(2));
    e->find("Lock1")->getComponent<RewardedButton>()->UnlockItem("Reward received");
    EXPECT_EQ(e->find("Lock1"), nullptr);
    EXPECT_EQ(e->service<StoredSettings>().getInt("item_1"), 1);
  }
  auto again = start(locksScene(2));
  EXPECT_NE(again->find("Lock0"), nullptr);
  EXPECT_EQ(again->find("Lock1"), nullptr);
}

// A scene switch while the advertisement is up takes the lock away; the
// reward that comes after it still unlocks its item.
class LateReward : public testing_support::AdsTest {};

TEST_F(LateReward, ARewardAfterTheLockIsGoneStillStoresTheUnlock) {
  start(testing_support::kNoAppOpen, {}, locksScene(2));
  ASSERT_TRUE(runUntil([&] { return sdk().isRewardedAdLoaded(); }, 3, "a rewarded ad"));
  ASSERT_TRUE(e.find("Lock1")->getComponent<Button>()->press());
  ASSERT_TRUE(runUntil([&] { return covered(); }, 1, "the rewarded ad"));
  ASSERT_TRUE(e.loadSceneFromText("[node name=\"Elsewhere\"]\n", "other.scene", "Other"));
  e.frame(1.0 / 60.0);
  ASSERT_EQ(e.find("Lock1"), nullptr) << "the lock went with its scene";
  ASSERT_TRUE(runUntil([&] { return sdk().screen().rewardEarned; }, 10, "the reward"));
  // One more frame hands the earned reward on to the code that stores the unlock.
  e.frame(1.0 / 60.0);
  EXPECT_EQ(e.service<StoredSettings>().getInt("item_1"), 1);
  EXPECT_FALSE(e.service<StoredSettings>().hasKey("item_0"));
  EXPECT_TRUE(cap.errors().empty());
}

// A child unlocks one item, says so, then keeps unlocking others until it is
// killed at a random moment: the first unlock is never lost.
TEST_F(RewardedUnlock, AKillDuringAnUnlockWriteLosesNoEarlierUnlock) {
  // All rounds share this file, so each kill puts the unlocks of every earlier round at risk as
  // well.
  const auto file = dir.path() / "data" / "settings.json";
  for (int round = 0; round < 6; ++round) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      log::setStderr(false);
      close(ready[0]);
      Engine e(testing_support::configIn(dir));
      const std::string key = "round_" + std::to_string(round);
      e.loadSceneFromText(locksScene(40) + "[node name=\"First\"]\n[component type=\"RewardedButton\"]\nprefName = \"" +
                              key + "\"\n",
                          "locks.scene", "Locks");
      e.find("First")->getComponent<RewardedButton>()->UnlockItem("Reward received");
      (void)!write(ready[1], "x", 1);
      // Goes round the 40 locks without end, so the file keeps being written until the kill and
      // the child never reaches the parent's code. The locks are already hidden after one round,
      // hence the way through the parent object.
      for (int i = 0;; i = (i + 1) % 40)
        e.findByPath("Canvas")->findChild("Lock" + std::to_string(i))->getComponent<RewardedButton>()->UnlockItem("");
    }
    // With the parent's write end closed, a child that dies early makes the read return 0 and fail
    // the test instead of blocking it for good.
    close(ready[1]);
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    close(ready[0]);
    // The kill comes 1, 6, 11, 16, 21 and 26 ms after the signal, to hit different points of the
    // writing.
    std::this_thread::sleep_for(std::chrono::milliseconds(1 + round * 5));
    testing_support::killNow(pid);
    log::Capture cap;
    StoredSettings after(file);
    EXPECT_TRUE(cap.errors().empty()) << "round " << round;
    // Round 0 checks one key and round 5 checks six: what an earlier round stored must survive the
    // later kills too.
    for (int earlier = 0; earlier <= round; ++earlier)
      EXPECT_EQ(after.getInt("round_" + std::to_string(earlier)), 1) << "round " << round << " unlock " << earlier;
  }
}

}  // namespace
