// On the fixed-step clock every service settles its off-thread work before
// the clock moves and before any service hands work back; a window's clock
// never waits for it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine.h"

using namespace plat;

namespace {

std::vector<std::string>& journal() {
  static std::vector<std::string> j;
  return j;
}

// Notes each hook with the frame number and game time it saw.
template <int N>
class Noting : public Service {
 public:
  explicit Noting(Engine& e) : e_(e) {}
  void settle() override { note("settle"); }
  void beforeUpdate() override { note("before"); }

 private:
  void note(const char* what) {
    journal().push_back(std::to_string(N) + what + "@" + std::to_string(e_.frameCount()) + "/" +
                        std::to_string(static_cast<int>(e_.time() * 4)));
  }
  Engine& e_;
};

struct ClockCase {
  const char* name;
  bool fixedStep;
  std::vector<std::string> expected;
};

class EngineSettling : public ::testing::TestWithParam<ClockCase> {};

TEST_P(EngineSettling, ServicesSettleBeforeTheClockMovesOnlyOnTheFixedStep) {
  const ClockCase& c = GetParam();
  journal().clear();
  EngineConfig config;
  config.fixedStep = c.fixedStep;
  Engine e(config);
  e.service<Noting<1>>();
  e.service<Noting<2>>();
  e.frame(0.25);
  e.frame(0.25);
  EXPECT_EQ(journal(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Clocks, EngineSettling,
    ::testing::Values(ClockCase{"FixedStep",
                                true,
                                {"1settle@0/0", "2settle@0/0", "1before@1/1", "2before@1/1", "1settle@1/1",
                                 "2settle@1/1", "1before@2/2", "2before@2/2"}},
                      ClockCase{"Window", false, {"1before@1/1", "2before@1/1", "1before@2/2", "2before@2/2"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
