// Keyframe clips and particle bursts on the game clock.
#include <gtest/gtest.h>

#include "platform/anim/animator.h"
#include "platform/base/log.h"
#include "platform/core/object.h"
#include "platform/render/particles.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/ui_graphics.h"
#include "render_fixture.h"

using namespace testing_support;

namespace {
// Builds the scene around one Animator on Rozo. The extra text goes in front of the clips line, so
// it must be whole lines ending in a newline. The result ends inside Badge's Image, so a component
// appended to it also lands on Badge.
std::string animated(const std::string& clips, const std::string& extra = "") {
  return "[node name=\"Rozo\"]\n[component type=\"Animator\"]\n" + extra + "clips = " + clips +
         "\n[node name=\"Eyes\" parent=\"Rozo\"]\n[component type=\"SpriteRenderer\"]\nsprite = res(\"red.svg\")\n"
         "[node name=\"Canvas\"]\n[component type=\"Canvas\"]\n[node name=\"Badge\" parent=\"Canvas\"]\n"
         "[component type=\"Image\"]\n";
}

// Each key is a time followed by its values, so (1, 2, 4) puts x = 2 and y = 4 at one second. An
// empty path targets the Animator's own object. The first clip plays when no defaultClip is named,
// and "blink" leaves loop out, which makes it repeat.
const char* kMove =
    "[{name = \"move\", loop = false, tracks = [{path = \"\", property = \"position\", keys = [(0, 0, 0), (1, 2, 4)]},"
    "{path = \"Eyes\", property = \"rotation\", keys = [(0, 0), (1, 90)]}]},"
    "{name = \"blink\", tracks = [{path = \"Eyes\", property = \"enabled\", keys = [(0, 1), (0.5, 0), (1, 1)]}]}]";

class AnimatorTest : public RenderTest {
 protected:
  plat::Object& rozo() { return engine.require("Rozo"); }
  plat::Animator& animator() { return rozo().require<plat::Animator>(); }
  void run(double seconds) { runSeconds(engine, seconds); }
};
}  // namespace

struct PoseCase {
  double at;
  plat::Vec3 position;
  float eyesAngle;
};
void PrintTo(const PoseCase& c, std::ostream* os) { *os << "at " << c.at << " s"; }
class OnceClip : public AnimatorTest, public ::testing::WithParamInterface<PoseCase> {};

TEST_P(OnceClip, InterpolatesBetweenKeysAndHoldsTheLastPose) {
  load(animated(kMove));
  run(GetParam().at);
  const plat::Vec3 p = rozo().localPosition();
  EXPECT_NEAR(p.x, GetParam().position.x, 1e-3);
  EXPECT_NEAR(p.y, GetParam().position.y, 1e-3);
  EXPECT_NEAR(engine.require("Eyes").localEulerAngles().z, GetParam().eyesAngle, 1e-2);
  EXPECT_EQ(animator().playing(), GetParam().at < 1);
}

INSTANTIATE_TEST_SUITE_P(Times, OnceClip,
                         ::testing::Values(PoseCase{0.25, {0.5f, 1, 0}, 22.5f}, PoseCase{0.5, {1, 2, 0}, 45},
                                           PoseCase{2, {2, 4, 0}, 90}));

// A flag has no values between its keys: at 0.25 s the renderer is still on, held by the key at 0
// until the one at 0.5. The reading at 1.1 s falls 0.1 s into the second pass, so it is on again,
// and 1.7 s is off.
TEST_F(AnimatorTest, ALoopingClipStepsTheRenderersEnabledFlag) {
  load(animated(kMove, "defaultClip = \"blink\"\n"));
  auto& eyes = engine.require("Eyes").require<plat::SpriteRenderer>();
  for (auto [until, shown] : {std::pair{0.25, true}, {0.6, false}, {1.1, true}, {1.7, false}}) {
    // The table holds absolute times while run() takes a duration, hence the subtraction.
    run(until - engine.time());
    EXPECT_EQ(eyes.enabled(), shown) << until;
  }
}

TEST_F(AnimatorTest, DisablingFreezesThePoseAndEnablingResumes) {
  load(animated(kMove));
  run(0.5);
  animator().setEnabled(false);
  // This second passes with the animator off and must not count: the clip resumes from 0.5 s, so a
  // further 0.25 s gives x = 2 * 0.75 = 1.5.
  run(1);
  EXPECT_NEAR(rozo().localPosition().x, 1, 1e-3);
  animator().setEnabled(true);
  run(0.25);
  EXPECT_NEAR(rozo().localPosition().x, 1.5, 1e-3);
  EXPECT_TRUE(animator().playing());
}

TEST_F(AnimatorTest, WithRestartOnEnableAnObjectShownAgainPlaysItsClipFromTheBeginning) {
  load(animated(kMove, "restartOnEnable = true\n"));
  plat::Object& r = rozo();
  plat::Animator& a = animator();
  run(0.5);
  r.setActive(false);
  run(1);
  EXPECT_NEAR(r.localPosition().x, 1, 1e-3) << "hidden, it holds its pose";
  r.setActive(true);
  // No frame runs between setActive and this check, so activation itself has to apply the first
  // key. Otherwise the old pose would show for a frame.
  EXPECT_NEAR(r.localPosition().x, 0, 1e-3) << "the first key at once";
  run(0.25);
  EXPECT_NEAR(r.localPosition().x, 0.5, 1e-3);

  // A once-clip that has ended plays again too.
  run(2);
  // Without this the replay below could pass simply because the clip had not ended yet.
  ASSERT_FALSE(a.playing());
  r.setActive(false);
  r.setActive(true);
  EXPECT_TRUE(a.playing());
  EXPECT_EQ(a.currentClip(), "move");
  EXPECT_NEAR(r.localPosition().x, 0, 1e-3);
}

// playOnStart = false keeps the fade idle, so alpha is still 1 after half a second. Started by
// hand, it reads 1 - 0.75 = 0.25 after 0.75 s. Playing the running clip again applies its first
// key at once, without a frame, and an unknown clip name is logged as one error.
TEST_F(AnimatorTest, AlphaActsOnUiGraphicsAndPlayRestarts) {
  // The fader sits on the badge, after its Image.
  load(animated(kMove) + "[component type=\"Animator\"]\nplayOnStart = false\n"
       "clips = [{name = \"fade\", loop = false, tracks = [{path = \"\", property = \"alpha\", keys = [(0, 1), (1, 0)]}]}]\n");
  auto& badge = engine.require("Badge");
  auto& fader = badge.require<plat::Animator>();
  run(0.5);
  EXPECT_FLOAT_EQ(badge.require<plat::Image>().color().a, 1);
  fader.play("fade");
  run(0.75);
  EXPECT_NEAR(badge.require<plat::Image>().color().a, 0.25, 1e-3);
  fader.play("fade");
  EXPECT_FLOAT_EQ(badge.require<plat::Image>().color().a, 1);
  plat::log::Capture log;
  fader.play("spin");
  EXPECT_EQ(log.errors().size(), 1u);
}

TEST_F(AnimatorTest, AnUnknownPropertyRefusesTheScene) {
  plat::log::Capture log;
  EXPECT_FALSE(engine.loadSceneFromText(
      animated("[{name = \"x\", tracks = [{path = \"\", property = \"colour\", keys = [(0, 1)]}]}]"), "bad.scene", "Bad"));
  ASSERT_EQ(log.errors().size(), 1u);
  EXPECT_NE(log.errors()[0].find("unknown choice \"colour\""), std::string::npos) << log.errors()[0];
}

namespace {
// With no variation in lifetime all sixteen particles end together at 0.5 s, which lets the test
// name a moment when the burst is over.
const char* kBurst = R"(
[node name="Hit_03"]
position = (0, 1, 0)
[component type="ParticleSystem"]
count = 16
speed = 2
lifetime = 0.5
lifetimeVariation = 0
sprites = [res("white.svg")]
colors = ["#ffd0f0", "#ffffff"]
size = 0.3
sortingOrder = 10
)";
}

TEST_F(RenderTest, AParticleBurstFliesOutFadesAndEnds) {
  load(std::string(kCameraNode) + kBurst);
  auto& ps = engine.require("Hit_03").require<plat::ParticleSystem>();
  EXPECT_FALSE(ps.isPlaying());
  const auto before = frame();
  ps.play();
  // play() emits the burst itself, so the particles exist before the next frame runs.
  EXPECT_EQ(ps.aliveCount(), 16u);
  runSeconds(engine, 0.1);
  const auto during = frame();
  int lit = 0;
  // Counts the pixels that differ from the background in a 140 by 140 box centred on column 360,
  // where the burst is drawn.
  for (int y = 440; y < 580; ++y)
    for (int x = 290; x < 430; ++x) lit += !(pixel(during, x, y) == kBackground);
  EXPECT_GT(lit, 200);
  EXPECT_EQ(pixel(before, 360, 512), kBackground);
  // Brings the burst to 0.55 s, just past its 0.5 s lifetime. The picture must then match the one
  // from before it, byte for byte.
  runSeconds(engine, 0.45);
  EXPECT_FALSE(ps.isPlaying());
  const auto after = frame();
  EXPECT_EQ(after.rgb, before.rgb);
}
