// The window leaving the screen and coming back, from the window system's
// events: each change once, however many events tell of it, and keyboard
// focus is not among them.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/app/window_visibility.h"
#include "test_support.h"

namespace {

using C = plat::WindowChange;

struct Sequence {
  const char* name;
  std::vector<C> events;
  // An empty string means no event in the row may report a change.
  std::string changes;  // "-" gone, "+" back, in order
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name when a case fails,
// not its raw bytes.
void PrintTo(const Sequence& c, std::ostream* os) { *os << c.name; }

// In "minimised and hidden is one going", Minimized gives "-", Hidden adds nothing as the window
// is already gone, Shown gives "+" and Restored adds nothing: "-+".
const Sequence kSequences[] = {
    {"the first showing is no return", {C::Shown, C::Exposed, C::Exposed}, ""},
    {"minimised and restored", {C::Minimized, C::Restored, C::Exposed}, "-+"},
    {"hidden and shown, with all a restore brings", {C::Hidden, C::Shown, C::Exposed, C::Restored}, "-+"},
    {"minimised and hidden is one going", {C::Minimized, C::Hidden, C::Shown, C::Restored}, "-+"},
    {"exposed after hidden is back", {C::Hidden, C::Exposed}, "-+"},
    {"back from the dock straight into maximised", {C::Minimized, C::Maximized}, "-+"},
    {"maximised and restored on screen is no return", {C::Maximized, C::Restored, C::Exposed}, ""},
    {"twice away and back", {C::Minimized, C::Restored, C::Hidden, C::Shown}, "-+-+"},
    {"still away until it comes back", {C::Minimized, C::Hidden, C::Minimized}, "-"},
};

class WindowVisibility : public ::testing::TestWithParam<Sequence> {};

TEST_P(WindowVisibility, EachChangeCountsOnce) {
  plat::WindowVisibility v;
  std::string changes;
  // The condition asks whether the event changed anything at all; only then does *back tell the
  // direction, true for a return.
  for (C e : GetParam().events)
    if (const auto back = v.note(e)) changes += *back ? '+' : '-';
  EXPECT_EQ(changes, GetParam().changes);
  // The last sign must match the final state; with no sign the window still counts as visible.
  // Testing empty() first matters, since back() on an empty string is undefined.
  EXPECT_EQ(v.visible(), changes.empty() || changes.back() == '+');
}

// GoogleTest wants unique test names without spaces or punctuation, so the rows' phrases go
// through caseName.
INSTANTIATE_TEST_SUITE_P(Cases, WindowVisibility, ::testing::ValuesIn(kSequences),
                         [](const ::testing::TestParamInfo<Sequence>& i) { return testing_support::caseName(i.param.name); });

}  // namespace
