// The recorder: a session's input written as a script reads back as the same
// commands, and played again reaches the game at the frames it came.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/base/log.h"
#include "platform/core/object.h"
#include "platform/play/recorder.h"
#include "platform/play/script.h"
#include "platform/ui/input.h"
#include "render_fixture.h"

using namespace testing_support;
using Kind = plat::ScriptCommand::Kind;

namespace {

class RecorderProbe : public plat::Component {
  PLAT_COMPONENT(RecorderProbe)
 public:
  // Called by name from the button's onClick in kScene, so renaming it means changing that string
  // too.
  PLAT_HANDLER(clicked)() { note("click"); }
  std::vector<std::string> trace;

 protected:
  void update() override {
    const plat::Input& input = engine().service<plat::Input>();
    // The assignment inside the condition updates held_ and picks the word at once. Only changes
    // are noted: a press held for many frames leaves one "held", and a press and release that both
    // come before the same update leave neither word.
    if (input.pointerHeld() != held_) note((held_ = input.pointerHeld()) ? "held" : "let go");
    if (input.backKeyDown()) note("back");
  }
  void onAppFocus(bool f) override { note(f ? "focus" : "no focus"); }

 private:
  // The frame number in front makes a comparison of two traces check when things happened as well
  // as what happened.
  void note(const std::string& what) { trace.push_back(std::to_string(engine().frameCount()) + " " + what); }
  bool held_ = false;
};

}  // namespace

PLAT_REGISTER(RecorderProbe);

namespace {

plat::ScriptCommand cmd(Kind kind, plat::Vec2 p = {}, std::string text = {}, double seconds = 0, bool focused = false) {
  plat::ScriptCommand c;
  c.kind = kind;
  c.point = p;
  c.text = std::move(text);
  c.seconds = seconds;
  c.focused = focused;
  return c;
}

::testing::AssertionResult same(const plat::ScriptCommand& a, const plat::ScriptCommand& b) {
  // Exact comparison, floats and doubles included: a command written with too few digits to
  // restore the same value counts as different.
  if (a.kind == b.kind && a.seconds == b.seconds && a.text == b.text && a.point == b.point && a.focused == b.focused &&
      a.away == b.away)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "read back as " << plat::formatCommand(b);
}

// Each kind, with numbers that a short decimal does not hold exactly.
const plat::ScriptCommand kEveryKind[] = {
    cmd(Kind::Wait, {}, {}, 3 * (1.0 / 60)),
    cmd(Kind::Wait, {}, {}, 1.0 / 3),
    cmd(Kind::Wait, {}, {}, 0),
    cmd(Kind::Tap, {}, "Main Menu Button"),
    cmd(Kind::TapAt, {415.27777f, 0.1f}),
    cmd(Kind::Press, {1.0f / 3, 1279.9999f}),
    cmd(Kind::Drag, {-12.5f, 1e-7f}),
    cmd(Kind::Release, {720, 1280}),
    cmd(Kind::KeyEscape),
    cmd(Kind::GameKey, {}, "tab"),
    cmd(Kind::GameKey, {}, "shift+tab"),
    cmd(Kind::GameKey, {}, "enter"),
    cmd(Kind::GameKey, {}, "space"),
    cmd(Kind::GameKey, {}, "left"),
    cmd(Kind::GameKey, {}, "right"),
    cmd(Kind::GameKey, {}, "up"),
    cmd(Kind::GameKey, {}, "down"),
    cmd(Kind::WindowKey, {}, "f11"),
    cmd(Kind::WindowKey, {}, "alt+enter"),
    cmd(Kind::Hover, {100.33333f, 1279.5f}),
    [] {
      // `away` is not among cmd's parameters, so it is set by hand here.
      plat::ScriptCommand off = cmd(Kind::Hover);
      off.away = true;
      return off;
    }(),
    cmd(Kind::Focus, {}, {}, 0, false),
    cmd(Kind::Focus, {}, {}, 0, true),
    cmd(Kind::Hide),
    cmd(Kind::Show),
    cmd(Kind::Screenshot, {}, "shots/step 1.png"),
    cmd(Kind::Quit),
};

TEST(ScriptWriting, EveryCommandReadsBackAsItself) {
  std::string text;
  for (const plat::ScriptCommand& c : kEveryKind) text += plat::formatCommand(c) + "\n";
  const std::vector<plat::ScriptCommand> back = plat::parseScript(text, "written.txt");
  // Must stop the test on a mismatch, because the loop indexes both lists by the size of one.
  ASSERT_EQ(back.size(), std::size(kEveryKind)) << text;
  for (size_t i = 0; i < back.size(); ++i) {
    EXPECT_TRUE(same(kEveryKind[i], back[i])) << plat::formatCommand(kEveryKind[i]);
    // rfind with position 0 looks at the start only, so this checks that the written line begins
    // with its command word.
    EXPECT_EQ(plat::formatCommand(kEveryKind[i]).rfind(plat::commandWord(kEveryKind[i].kind), 0), 0u);
  }
}

// What a recorder writes for frames and inputs: `n` frames, or an input.
struct Step {
  // Zero marks the step as an input, so frames(0) would be taken for a default command rather than
  // for no frames.
  int frames = 0;
  plat::ScriptCommand input;
};
struct Session {
  const char* what;
  double step;
  std::vector<Step> steps;
  std::vector<plat::ScriptCommand> expected;  // read back from what was written
};
// GoogleTest finds this by argument lookup and shows the session's name in place of its bytes.
void PrintTo(const Session& s, std::ostream* os) { *os << s.what; }

Step frames(int n) { return {n, {}}; }
Step input(plat::ScriptCommand c) { return {0, std::move(c)}; }
plat::ScriptCommand wait(double s) { return cmd(Kind::Wait, {}, {}, s); }

class RecordedSession : public ::testing::TestWithParam<Session> {};

TEST_P(RecordedSession, ReadsBackAsTheInputsAndTheFramesBetween) {
  const Session& s = GetParam();
  std::ostringstream out;
  {
    // The inner scope matters: finish() is not called here, so it is the recorder's destruction
    // that writes the last wait and the quit, and this must happen before `out` is read.
    plat::Recorder recorder(out, s.step);
    recorder.note("how to play it again");
    for (const Step& step : s.steps) {
      if (step.frames == 0) recorder.input(step.input);
      for (int i = 0; i < step.frames; ++i) recorder.frame();
    }
  }
  EXPECT_EQ(out.str().rfind("# how to play it again\n", 0), 0u) << out.str();
  const std::vector<plat::ScriptCommand> back = plat::parseScript(out.str(), "recorded.txt");
  ASSERT_EQ(back.size(), s.expected.size()) << out.str();
  for (size_t i = 0; i < back.size(); ++i) EXPECT_TRUE(same(s.expected[i], back[i])) << out.str();
}

// Expected waits are written as a frame count times the step, because same() compares doubles
// exactly. At 1/60 a second is 60 frames, so 150 frames become 60, 60 and 30; at 0.025 it is 40
// frames, so 41 become 40 and 1.
INSTANTIATE_TEST_SUITE_P(
    Sessions, RecordedSession,
    ::testing::Values(
        Session{"nothing played", 1.0 / 60, {}, {cmd(Kind::Quit)}},
        Session{"input before the first frame has no wait before it",
                1.0 / 60,
                {input(cmd(Kind::Focus, {}, {}, 0, true)), frames(2), input(cmd(Kind::Press, {10, 20})),
                 input(cmd(Kind::Release, {10, 20}))},
                {cmd(Kind::Focus, {}, {}, 0, true), wait(2.0 / 60), cmd(Kind::Press, {10, 20}),
                 cmd(Kind::Release, {10, 20}), cmd(Kind::Quit)}},
        Session{"a quiet spell is written a second at a time, the rest at the end",
                1.0 / 60,
                {frames(150), input(cmd(Kind::KeyEscape)), frames(7)},
                {wait(1), wait(1), wait(30.0 / 60), cmd(Kind::KeyEscape), wait(7.0 / 60), cmd(Kind::Quit)}},
        Session{"a held press across frames, at another step",
                0.025,
                {input(cmd(Kind::Press, {100.5f, 200.25f})), frames(3), input(cmd(Kind::Drag, {101, 203})),
                 input(cmd(Kind::Drag, {102, 206})), frames(41), input(cmd(Kind::Release, {102, 206})),
                 input(cmd(Kind::WindowKey, {}, "f11"))},
                {cmd(Kind::Press, {100.5f, 200.25f}), wait(3 * 0.025), cmd(Kind::Drag, {101, 203}),
                 cmd(Kind::Drag, {102, 206}), wait(40 * 0.025), wait(0.025), cmd(Kind::Release, {102, 206}),
                 cmd(Kind::WindowKey, {}, "f11"), cmd(Kind::Quit)}}));

TEST(Recorder, WritesNothingAfterItsEnd) {
  std::ostringstream out;
  plat::Recorder recorder(out, 0.5);
  recorder.frame();
  recorder.finish();
  const std::string ended = out.str();
  EXPECT_EQ(ended, "wait 0.5\nquit\n");
  // Once finished, a frame, an input and a second finish must all leave the text alone; a second
  // quit would show here.
  recorder.frame();
  recorder.input(cmd(Kind::KeyEscape));
  recorder.finish();
  EXPECT_EQ(out.str(), ended);
}

TEST(Recorder, AFileThatCannotTakeMoreCostsOneErrorLine) {
  plat::log::Capture log;
  std::ostringstream full;
  // Set before the recorder exists, so that every write to the stream fails from the first one on.
  full.setstate(std::ios::badbit);
  {
    plat::Recorder recorder(full, 1.0 / 60);
    // At 1/60, 200 frames hold three full seconds and 20 frames over, so there are several
    // commands to write before the key and the quit, yet a single error line may come of them.
    for (int i = 0; i < 200; ++i) recorder.frame();
    recorder.input(cmd(Kind::KeyEscape));
  }
  EXPECT_EQ(log.errors(), std::vector<std::string>{"The recording could not be written in full"});
}

// A full-screen button whose clicks, and the probe's view of the pointer,
// the back key and focus, are noted with their frame.
const std::string kScene = std::string(kCameraNode) +
                           "[node name=\"Probe\"]\n[component type=\"RecorderProbe\"]\n"
                           "[node name=\"Canvas\"]\n[component type=\"Canvas\"]\n"
                           "[node name=\"Everywhere\" parent=\"Canvas\"]\n[component type=\"RectTransform\"]\n"
                           "sizeDelta = (720, 1280)\n[component type=\"Image\"]\n[component type=\"Button\"]\n"
                           "onClick = [call(\"Probe\", \"RecorderProbe.clicked\")]\n";

struct Arrival {
  // The loop index before whose engine frame the input is given. Arrivals must be in ascending
  // order: the loop looks only at the next one, so one listed too late would block itself and all
  // after it.
  int frame;
  plat::ScriptCommand input;
};

class RecordAndReplay : public ::testing::TestWithParam<double> {};

// The session side does what pumpEvents does: record, then give.
TEST_P(RecordAndReplay, EachInputReachesTheGameAtTheFrameItCameIn) {
  const double step = GetParam();
  // The press and release at frame 5 come together, so they give a click with no "held"; the
  // presses at 71 and 201 last over frames and add "held" and "let go" each.
  const std::vector<Arrival> session = {
      {0, cmd(Kind::Focus, {}, {}, 0, true)}, {5, cmd(Kind::Press, {300, 400})},
      {5, cmd(Kind::Release, {300, 400})},    {71, cmd(Kind::Press, {310.3f, 401.7f})},
      {72, cmd(Kind::Drag, {320, 420})},      {130, cmd(Kind::Release, {320, 420})},
      {131, cmd(Kind::KeyEscape)},            {200, cmd(Kind::Focus, {}, {}, 0, false)},
      {201, cmd(Kind::Press, {1, 1})},        {203, cmd(Kind::Release, {1, 1})},
      {220, cmd(Kind::Hide)},                 {240, cmd(Kind::Show)},
  };
  constexpr int kFrames = 260;
  TempDir dir;
  std::ostringstream out;
  std::vector<std::string> played;
  {
    plat::Engine engine(flatAssets(dir));
    ASSERT_TRUE(engine.loadSceneFromText(kScene, "fixture.scene", "Fixture"));
    plat::Recorder recorder(out, step);
    auto next = session.begin();
    for (int f = 0; f < kFrames; ++f) {
      for (; next != session.end() && next->frame == f; ++next) {
        recorder.input(next->input);
        plat::playInput(engine, next->input);
      }
      engine.frame(step);
      // Counted after the frame has run, so an input arriving at frame 5 is written behind a wait
      // of exactly five frames.
      recorder.frame();
    }
    // Copied out while the engine still lives. Leaving this scope also ends the recorder, which
    // completes the script with the 20 frames after the last input.
    played = engine.require("Probe").require<RecorderProbe>().trace;
  }
  // Each input is seen: three clicks, two held presses, the back key, the
  // window going and coming back (keyboard focus reaches nothing).
  EXPECT_EQ(played.size(), 10u) << ::testing::PrintToString(played);

  // A fresh engine with the same scene starts its frame count anew, which makes the frame numbers
  // in both traces comparable.
  plat::Engine engine(flatAssets(dir));
  ASSERT_TRUE(engine.loadSceneFromText(kScene, "fixture.scene", "Fixture"));
  // The script is played with the step it was recorded at, and the callback runs one engine frame
  // of that length; with another step the waits, kept in seconds, would come to different frame
  // counts.
  ASSERT_EQ(plat::playScript(engine, plat::parseScript(out.str(), "recorded.txt"), "recorded.txt", step,
                             [&] {
                               engine.frame(step);
                               return true;
                             }),
            0);
  // Holds only if the wait after the last input is replayed too and nothing adds a frame.
  EXPECT_EQ(engine.frameCount(), static_cast<uint64_t>(kFrames));
  EXPECT_EQ(engine.require("Probe").require<RecorderProbe>().trace, played) << out.str();
}

// A second is not a whole number of 0.013 steps (about 76.9), so that case checks waits that
// cannot come out at exactly one second.
INSTANTIATE_TEST_SUITE_P(Steps, RecordAndReplay, ::testing::Values(1.0 / 60, 1.0 / 30, 0.013));

}  // namespace
