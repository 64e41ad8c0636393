/*
 * Checks that a wait shorter than a frame, even one of zero, lasts until the next frame. Waiter
 * notes the frame in which its routine starts and every frame in which it resumes, and the test
 * compares the two. The routine is started either from update or from another routine, since the
 * two happen at different points of a frame.
 */
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "test_support.h"

using namespace plat;
using testing_support::runFrames;

namespace {

// Notes the frame of every resumption after a wait.
class Waiter : public Component {
  PLAT_COMPONENT(Waiter)
 public:
  double seconds = 0;  // set by the test, not by scenes
  int waits = 3;
  bool startInUpdate = false;
  bool nestInRoutine = false;
  uint64_t startedIn = 0;
  std::vector<uint64_t> resumedIn;

  PLAT_ROUTINE(waiting)() {
    for (int i = 0; i < waits; ++i) {
      co_await plat::wait(seconds);
      resumedIn.push_back(engine().frameCount());
    }
  }
  // Starts `waiting` from inside the routine pass of a frame.
  PLAT_ROUTINE(outer)() {
    // Moves the rest of this body into a later frame, where it runs as a resumed routine and not
    // within update.
    co_await plat::wait(0);
    startedIn = engine().frameCount();
    startRoutine(waiting());
  }

 protected:
  void update() override {
    // Reads and clears the flag in one step, so the routine is started once and not in every
    // frame.
    if (!std::exchange(startInUpdate, false)) return;
    startedIn = engine().frameCount();
    if (nestInRoutine) startRoutine(outer());
    else startRoutine(waiting());
  }
};
PLAT_REGISTER(Waiter);

struct WaitCase {
  const char* name;
  double seconds;  // the wait
  double step;     // the frame's length
  bool nested;     // started by another routine rather than by update
};
void PrintTo(const WaitCase& c, std::ostream* os) { *os << c.name; }

class ShortWait : public ::testing::TestWithParam<WaitCase> {};

TEST_P(ShortWait, ResumesInTheNextFrameAndNeverInTheFrameItWaitedIn) {
  Engine e;
  Waiter& w = e.createObject("W").addComponent<Waiter>();
  w.seconds = GetParam().seconds;
  w.nestInRoutine = GetParam().nested;
  // These frames make the frame count nonzero, so a `startedIn` of 0 can later mean that the
  // routine never started.
  runFrames(e, 2, GetParam().step);
  w.startInUpdate = true;
  runFrames(e, 1, GetParam().step);
  // The outer routine spends one frame in its own wait before it starts the inner one.
  if (GetParam().nested) runFrames(e, 1, GetParam().step);
  ASSERT_NE(w.startedIn, 0u);
  // The message is built only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(w.resumedIn.empty()) << "resumed in frame " << w.resumedIn.front() << ", the frame it started in";
  runFrames(e, 5, GetParam().step);
  const uint64_t s = w.startedIn;
  // Started from update, the routine begins in frame 3, after the two frames above, and its three
  // waits end in frames 4, 5 and 6.
  EXPECT_EQ(w.resumedIn, (std::vector<uint64_t>{s + 1, s + 2, s + 3})) << "one frame per wait";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ShortWait,
    ::testing::Values(WaitCase{"zero_from_update", 0, 1.0 / 60, false},
                      WaitCase{"zero_from_a_routine", 0, 1.0 / 60, true},
                      WaitCase{"zero_in_long_frames", 0, 1.0, false},
                      WaitCase{"shorter_than_a_frame", 0.001, 1.0 / 60, false},
                      WaitCase{"shorter_than_a_frame_from_a_routine", 0.001, 1.0 / 60, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
