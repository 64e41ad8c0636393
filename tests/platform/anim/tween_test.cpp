/*
 * Checks the easing curves, the tweens built on them and the spline path, mostly by running an
 * exact number of frames and reading the object. A call such as tween::move registers a tween and
 * returns it by reference, so ease and completion are set on it before the first frame. Engine
 * frames then advance it, write the value and finally run the completion, after which the tween is
 * released. The flow tests cover what a completion may do while that step is under way: start
 * tweens, kill them or throw. The easing function and CatmullRomPath are also called directly,
 * without an engine.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "platform/anim/easing.h"
#include "platform/anim/path.h"
#include "platform/anim/tween.h"
#include "test_support.h"

using namespace plat;
using testing_support::runFrames;

namespace {

void expectNear(Vec3 a, Vec3 b, float tol = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

// Includes curves that leave the range on the way, such as OutBack and Spring: they too must meet
// both ends, or a tween would jump at its start or finish.
TEST(TweenEase, EveryCurveStartsAtZeroAndEndsAtOne) {
  for (Ease e : {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, Ease::OutCubic, Ease::InOutSine,
                 Ease::OutBack, Ease::OutBounce, Ease::Spring}) {
    SCOPED_TRACE(static_cast<int>(e));
    EXPECT_NEAR(easeValue(e, 0), 0, 1e-6);
    EXPECT_NEAR(easeValue(e, 1), 1, 1e-6);
  }
  EXPECT_EQ(easeFromName("outBounce"), Ease::OutBounce);
  EXPECT_EQ(easeFromName("spring"), Ease::Spring);
  // An unknown name gives an empty optional, so callers have to check the result before using it.
  EXPECT_FALSE(easeFromName("wobbly").has_value());
}

// A move from x = 0 to x = 10 over one second, read after some frames.
TEST(TweenEase, ValueAtAGivenTimeFollowsTheCurve) {
  struct Case {
    std::optional<Ease> ease;  // nothing: the default
    int frames;
    float expected;  // fraction of the way
  };
  // The fraction of time t is frames / 60. OutQuad at 15 frames is 1 - 0.75² = 0.4375. InOutQuad
  // at 15 is 2 * 0.25² = 0.125 and mirrors to 0.875 at 45. OutCubic at 30 is 1 - 0.5³ = 0.875.
  const Case cases[] = {
      {std::nullopt, 30, 0.75f},            // out-quad
      {Ease::Linear, 15, 0.25f},
      {Ease::InQuad, 30, 0.25f},
      {Ease::OutQuad, 15, 0.4375f},
      {Ease::InOutQuad, 15, 0.125f},
      {Ease::InOutQuad, 45, 0.875f},
      {Ease::OutCubic, 30, 0.875f},
      {Ease::InOutSine, 15, 0.1464466f},   // (1 - cos 45°) / 2
      {Ease::OutBack, 30, 1.0876975f},     // past the end on the way
      {Ease::OutBounce, 30, 0.765625f},
      {Ease::OutBounce, 12, 0.3025f},      // first fall: 7.5625 t²
      {Ease::Spring, 15, 1.2148786f},      // 1 + 0.75 e^-1.25: first overshoot
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "ease " << (c.ease ? static_cast<int>(*c.ease) : -1) << " frames "
                                    << c.frames);
    Engine e;
    Object& o = e.createObject("Mover");
    Tween& t = tween::move(o, {10, 0, 0}, 1.0f);
    // The ease is left unset for the first row, so that one measures the tween's own default.
    if (c.ease) t.ease(*c.ease);
    runFrames(e, c.frames);
    EXPECT_NEAR(o.position().x, 10 * c.expected, 1e-3);
  }
}

TEST(TweenEnds, EachKindReachesItsEndExactlyAfterItsDuration) {
  struct Case {
    const char* name;
    // The lambdas spell out -> Tween& because plain deduction would drop the reference, and
    // onComplete below has to reach the very tween the engine runs.
    std::function<Tween&(Object&)> make;
    std::function<Vec3(const Object&)> read;
    Vec3 end;
    // Duration times 60, so 0.25 s is 15 frames. A zero duration still takes one frame, because
    // the end is reached in a step and not at creation.
    int frames;  // frames until the end
  };
  auto pos = [](const Object& o) { return o.position(); };
  auto local = [](const Object& o) { return o.localPosition(); };
  const Case cases[] = {
      {"move", [](Object& o) -> Tween& { return tween::move(o, {3, 4, 0}, 0.5f); }, pos, {3, 4, 0}, 30},
      {"localMove", [](Object& o) -> Tween& { return tween::localMove(o, {2, 0, 1}, 0.25f); }, local, {2, 0, 1}, 15},
      {"localMoveX keeps y and z", [](Object& o) -> Tween& { return tween::localMoveX(o, 5, 1.0f); }, local,
       {5, 7, -1}, 60},
      {"scale", [](Object& o) -> Tween& { return tween::scale(o, 2.5f, 0.5f); },
       [](const Object& o) { return o.localScale(); }, {2.5f, 2.5f, 2.5f}, 30},
      {"jump", [](Object& o) -> Tween& { return tween::jump(o, {-4, 1, 0}, 2, 3, 1.0f); }, pos, {-4, 1, 0}, 60},
      {"zero duration", [](Object& o) -> Tween& { return tween::move(o, {9, 9, 9}, 0); }, pos, {9, 9, 9}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine e;
    Object& parent = e.createObject("Parent");
    // Moves the parent off the origin, so a world move and a local move to the same numbers end in
    // different places.
    parent.setLocalPosition({1, 1, 0});
    Object& o = e.createObject("Child", &parent);
    o.setLocalPosition({0, 7, -1});
    int completed = 0;
    c.make(o).onComplete([&] { ++completed; });
    EXPECT_EQ(completed, 0);  // never at creation, even for a zero duration
    runFrames(e, c.frames - 1);
    EXPECT_EQ(completed, 0);
    // A zero duration has no frame before its last one, so there is no in-between value to
    // compare.
    if (c.frames > 1) {
      const Vec3 before = c.read(o);
      EXPECT_GT((before - c.end).length(), 1e-3f);
    }
    runFrames(e, 1);
    EXPECT_EQ(completed, 1);
    expectNear(c.read(o), c.end);
    // Half a second more shows that the completion runs once and that the finished tween is
    // dropped while its end value stays.
    runFrames(e, 30);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(e.service<Tweens>().count(), 0u);
    expectNear(c.read(o), c.end);
  }
}

TEST(TweenEnds, TheStartValueIsTheOneAtCreation) {
  Engine e;
  Object& o = e.createObject("Mover");
  o.setPosition({2, 0, 0});
  tween::move(o, {4, 0, 0}, 1.0f).ease(Ease::Linear);
  o.setPosition({100, 0, 0});  // a jump after creation does not move the start
  runFrames(e, 30);
  // Half-way from 2 to 4. Had the start been read at the first frame, this would be 52.
  EXPECT_NEAR(o.position().x, 3, 1e-4);
}

// The height is added to the straight line. Within one hop it is 4 * p * (1 - p) * power, where p
// is the fraction of that hop. Three hops at frame 10 of 60 are half-way through the first, so at
// its peak. With OutQuad at frame 30 the line is already at 0.75, giving (3, 1.5), while the hop
// still follows the clock and peaks at half-time.
TEST(TweenJump, HopsRiseJumpPowerAboveTheStraightLine) {
  struct Case {
    float power;
    int jumps;
    Ease ease;
    int frame;        // of 60
    float lineX, lineY;  // the straight line's point at that moment
    float hop;
  };
  // From (0, 0, 0) to (4, 2, 0) in one second.
  const Case cases[] = {
      {1.5f, 1, Ease::Linear, 30, 2, 1, 1.5f},      // single hop: peak at half-way
      {1.5f, 1, Ease::Linear, 15, 1, 0.5f, 1.125f},  // parabola: 4 * 0.25 * 0.75
      {1.0f, 2, Ease::Linear, 15, 1, 0.5f, 1.0f},    // two hops: peaks at a quarter and ...
      {1.0f, 2, Ease::Linear, 45, 3, 1.5f, 1.0f},    // ... three quarters
      {1.0f, 2, Ease::Linear, 30, 2, 1, 0.0f},       // back on the line between them
      {0.5f, 3, Ease::Linear, 10, 4.f / 6, 1.f / 3, 0.5f},
      {2.0f, 1, Ease::OutQuad, 30, 3, 1.5f, 2.0f},   // the line follows the ease, hops the clock
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.jumps << " jumps, frame " << c.frame);
    Engine e;
    Object& o = e.createObject("Rurav");
    tween::jump(o, {4, 2, 0}, c.power, c.jumps, 1.0f).ease(c.ease);
    runFrames(e, c.frame);
    expectNear(o.position(), {c.lineX, c.lineY + c.hop, 0}, 1e-3f);
  }
}

class TweenFlow : public ::testing::Test {
 protected:
  Engine e;
  // Both objects come from e, which therefore has to be declared first.
  Object& a = e.createObject("A");
  Object& b = e.createObject("B");
};

// Both tweens on a share one counter, so either of them completing would show. The tween on b is
// the control: it must finish untouched by the kill.
TEST_F(TweenFlow, KillStopsEveryTweenOnTheTargetWithoutCompleting) {
  int doneA = 0, doneB = 0;
  tween::move(a, {10, 0, 0}, 1.0f).ease(Ease::Linear).onComplete([&] { ++doneA; });
  tween::scale(a, 3, 1.0f).ease(Ease::Linear).onComplete([&] { ++doneA; });
  tween::move(b, {10, 0, 0}, 1.0f).onComplete([&] { ++doneB; });
  runFrames(e, 30);
  tween::kill(a);
  const Vec3 where = a.position();
  const Vec3 size = a.localScale();
  EXPECT_NEAR(where.x, 5, 1e-3);
  runFrames(e, 60);
  EXPECT_EQ(doneA, 0);
  EXPECT_EQ(a.position(), where);
  EXPECT_EQ(a.localScale(), size);
  EXPECT_EQ(doneB, 1);
  EXPECT_EQ(b.position().x, 10);
}

TEST_F(TweenFlow, ATweenOnADestroyedObjectIsDroppedWithoutCompleting) {
  int done = 0;
  tween::move(a, {10, 0, 0}, 0.5f).onComplete([&] { ++done; });
  // Same length as the tween on a, so it shows that dropping one leaves its neighbour to finish.
  tween::move(b, {10, 0, 0}, 0.5f);
  runFrames(e, 10);
  e.destroy(&a);
  runFrames(e, 60);
  EXPECT_EQ(done, 0);
  EXPECT_EQ(e.service<Tweens>().count(), 0u);
  EXPECT_EQ(b.position().x, 10);
}

TEST_F(TweenFlow, CompletionRunsInTheEndFrameAfterTheFinalValue) {
  uint64_t frameSeen = 0;
  Vec3 seen{};
  tween::move(a, {1, 2, 3}, 0.5f).onComplete([&] {
    frameSeen = e.frameCount();
    seen = a.position();
  });
  runFrames(e, 40);
  // Half a second is 30 frames, so the action sees the very frame in which the tween ends, with
  // the exact final position already written.
  EXPECT_EQ(frameSeen, 30u);
  EXPECT_EQ(seen, (Vec3{1, 2, 3}));
}

TEST_F(TweenFlow, CompletionMayChainANewTweenOnItsTarget) {
  int second = 0;
  tween::move(a, {2, 0, 0}, 0.5f).onComplete([&] {
    // Adds a tween while the step that called this action is still running. The new one does not
    // advance in that step: after frame 30 the object stands exactly at the first end, and 15
    // frames later it is half-way up, at y = 3.
    tween::move(a, {2, 6, 0}, 0.5f).ease(Ease::Linear).onComplete([&] { ++second; });
  });
  runFrames(e, 30);
  EXPECT_EQ(a.position(), (Vec3{2, 0, 0}));
  runFrames(e, 15);
  expectNear(a.position(), {2, 3, 0});  // the chained one starts where the first ended
  runFrames(e, 15);
  EXPECT_EQ(second, 1);
  EXPECT_EQ(a.position(), (Vec3{2, 6, 0}));
}

// Both half-second moves would end at frame 30. The completion on a comes first, and the kill must
// take effect inside the same step, so b keeps its value from frame 29 and does not complete. The
// action also removes tweens on its own target while its own tween is being finished.
TEST_F(TweenFlow, CompletionMayKillTweensThatWouldEndInTheSameStep) {
  int doneB = 0, doneLongA = 0;
  tween::move(a, {1, 0, 0}, 0.5f).onComplete([&] {
    tween::kill(b);
    tween::kill(a);  // its own target, including a longer tween on it
  });
  tween::scale(a, 2, 1.0f).onComplete([&] { ++doneLongA; });
  tween::move(b, {1, 0, 0}, 0.5f).onComplete([&] { ++doneB; });
  // Runs past the one second the scale tween needed, so a missed kill would show in doneLongA.
  runFrames(e, 90);
  EXPECT_EQ(doneB, 0);
  EXPECT_EQ(doneLongA, 0);
  EXPECT_LT(b.position().x, 1);  // killed before its last value
  EXPECT_LT(a.localScale().x, 2);
  EXPECT_EQ(e.service<Tweens>().count(), 0u);
}

TEST_F(TweenFlow, AThrowingCompletionIsLoggedAndTheOthersStillRun) {
  // Has to exist before the frames run, as it collects what is logged during its lifetime.
  log::Capture cap;
  int doneB = 0;
  tween::move(a, {1, 0, 0}, 0.25f).onComplete([] { throw std::runtime_error("no hat"); });
  tween::move(b, {1, 0, 0}, 0.25f).onComplete([&] { ++doneB; });
  runFrames(e, 20);
  EXPECT_EQ(doneB, 1);
  ASSERT_EQ(cap.errors().size(), 1u);
  // The logged line must name both the target object and the exception's message, so the failing
  // action can be found.
  EXPECT_NE(cap.errors()[0].find("\"A\""), std::string::npos);
  EXPECT_NE(cap.errors()[0].find("no hat"), std::string::npos);
}

TEST_F(TweenFlow, ZeroDurationMadeDuringAFrameCompletesInThatFramesStep) {
  // Made before any frame: the first frame's step is the next one.
  int done = 0;
  tween::move(a, {5, 0, 0}, 0).onComplete([&] {
    ++done;
    // Zero duration again, made inside a completion. If it could finish in the same step, actions
    // that restart themselves would keep that step from ending.
    tween::move(b, {5, 0, 0}, 0).onComplete([&] { ++done; });
  });
  runFrames(e, 1);
  EXPECT_EQ(done, 1);  // the one made by the action waits for the next step
  EXPECT_EQ(b.position().x, 0);
  runFrames(e, 1);
  EXPECT_EQ(done, 2);
  EXPECT_EQ(b.position().x, 5);
}

TEST(CatmullRomPath, PassesThroughItsPointsAndWalksByDistance) {
  const std::vector<Vec3> pts{{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 1}};
  CatmullRomPath p(pts);
  for (size_t i = 0; i < pts.size(); ++i) {
    SCOPED_TRACE(i);
    // The parameter counts points, so the whole number i is exactly point i. atFraction measures
    // by distance along the curve instead, which is what gives a tween an even pace.
    expectNear(p.atParam(static_cast<float>(i)), pts[i], 1e-5f);
  }
  EXPECT_EQ(p.atFraction(0), pts.front());
  EXPECT_EQ(p.atFraction(1), pts.back());
  // Longer than the straight legs' chord, shorter than a wide detour.
  EXPECT_GT(p.length(), 2 + 2 + std::sqrt(5.f));
  EXPECT_LT(p.length(), 8);
  // Equal fractions cover equal distances.
  const int n = 50;
  Vec3 prev = p.atFraction(0);
  for (int i = 1; i <= n; ++i) {
    const Vec3 cur = p.atFraction(static_cast<float>(i) / n);
    // Fifty equal fractions should each cover a fiftieth of the length. Straight-line distances
    // stand in for arc lengths, hence the five percent of slack.
    EXPECT_NEAR((cur - prev).length(), p.length() / n, p.length() / n * 0.05f) << i;
    prev = cur;
  }
  // An empty list has no point to return, so construction refuses it.
  EXPECT_THROW(CatmullRomPath({}), std::invalid_argument);
}

}  // namespace
