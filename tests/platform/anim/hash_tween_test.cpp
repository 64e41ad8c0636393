/*
 * Drives tweens that are requested with a hash of named arguments, and checks where the objects
 * stand after a known number of frames. Requests enter through the htween functions or straight
 * through HashTweens::request, the engine's frames advance them, and count() tells how many still
 * run. A second request of the same operation on an object replaces the first, unless the two are
 * identical. Most timings use a linear ease at 60 frames a second, so thirty frames are half of a
 * one-second tween. Table-driven tests build a fresh Engine per row, so no request or pose leaks
 * into the next one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "platform/anim/hash_tween.h"
#include "platform/anim/tween_path.h"
#include "test_support.h"

using namespace plat;
using htween::Hash;
using Op = HashTweens::Op;
using testing_support::runFrames;

namespace {

class HashTweenTest : public ::testing::Test {
 protected:
  size_t running() { return e.service<HashTweens>().count(); }
  Engine e;
  // Initialised from e, so it has to stay declared after it.
  Object& o = e.createObject("Rozo");
};

TEST_F(HashTweenTest, OneRequestPerOperationReplacedByADifferentOneDroppedWhenIdentical) {
  htween::registerPath("Rise", {{5, 4, 0}});
  struct Req {
    Op op;
    Hash args;
  };
  struct Case {
    const char* name;
    Req second;            // made half-way through a linear one-second move to x = 10
    size_t runningAfter;   // requests acting just after the second one
    Vec3 posAtOneSecond;
    Vec3 finalPos;
    float finalRotZ;
  };
  // All rows start at x = 5, half-way through the first move. Going to -10 in one second gives 5 -
  // 15 / 2 = -2.5 half a second later. Going to 10 in two seconds covers a quarter of the
  // remaining 5, which is 6.25. The path runs from (5, 0, 0) to (5, 4, 0), so it is at y = 2 by
  // then.
  const Case cases[] = {
      {"identical: dropped", {Op::MoveTo, {{"x", 10}, {"time", 1}, {"easetype", "linear"}}}, 1, {10, 0, 0},
       {10, 0, 0}, 0},
      {"other destination: replaces", {Op::MoveTo, {{"x", -10}, {"time", 1}, {"easetype", "linear"}}}, 1,
       {-2.5f, 0, 0}, {-10, 0, 0}, 0},
      {"other time only: replaces", {Op::MoveTo, {{"x", 10}, {"time", 2}, {"easetype", "linear"}}}, 1,
       {6.25f, 0, 0}, {10, 0, 0}, 0},
      {"path move counts as a move", {Op::MoveTo, {{"path", "Rise"}, {"time", 1}, {"easetype", "linear"}}}, 1,
       {5, 2, 0}, {5, 4, 0}, 0},
      {"other operation: both run", {Op::RotateTo, {{"z", 90}, {"time", 1}, {"easetype", "linear"}}}, 2,
       {10, 0, 0}, {10, 0, 0}, 90},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine eng;
    Object& obj = eng.createObject("Rurav");
    HashTweens& s = eng.service<HashTweens>();
    // The same arguments as in the first row, which is what makes that request identical and
    // therefore dropped.
    htween::moveTo(obj, {{"x", 10}, {"time", 1}, {"easetype", "linear"}});
    runFrames(eng, 30);
    s.request(obj, c.second.op, c.second.args);
    EXPECT_EQ(s.count(), c.runningAfter);
    runFrames(eng, 30);
    EXPECT_LT((obj.position() - c.posAtOneSecond).length(), 1e-3f);
    // Long enough for the slowest replacement, which needs two seconds from the moment it is
    // requested.
    runFrames(eng, 120);
    EXPECT_LT((obj.position() - c.finalPos).length(), 1e-3f);
    EXPECT_NEAR(obj.eulerAngles().z, c.finalRotZ, 1e-3);
    EXPECT_EQ(s.count(), 0u);
  }
}

// Identity covers the target as well as the arguments: the same hash on two objects gives two
// running requests.
TEST_F(HashTweenTest, SameRequestOnAnotherObjectIsNotTheSame) {
  Object& other = e.createObject("Rurav");
  const Hash h{{"x", 4}, {"time", 0.5}};
  htween::moveTo(o, h);
  htween::moveTo(other, h);
  EXPECT_EQ(running(), 2u);
  runFrames(e, 30);
  EXPECT_EQ(o.position().x, 4);
  EXPECT_EQ(other.position().x, 4);
}

TEST_F(HashTweenTest, AxesLeftOutKeepTheirValues) {
  struct Case {
    Hash args;
    Vec3 end;
  };
  const Case cases[] = {
      {{{"x", 3}}, {3, 1, 2}},
      {{{"y", -1}, {"z", 4}}, {0, -1, 4}},
      {{{"position", Vec3{5, 6, 7}}}, {5, 6, 7}},
      {{{"position", Vec3{5, 6, 7}}, {"z", 9}}, {5, 6, 9}},  // a single axis beats the whole
  };
  for (const Case& c : cases) {
    Engine eng;
    Object& obj = eng.createObject("Hat");
    obj.setPosition({0, 1, 2});
    htween::moveTo(obj, c.args);
    // These requests name no time, so the default duration has to be over within 61 frames.
    runFrames(eng, 61);
    EXPECT_EQ(obj.position(), c.end);
  }
  // An axis outside the request stays free for others to move.
  htween::moveTo(o, {{"x", 3}, {"time", 1}});
  runFrames(e, 30);
  // Changes y in mid-flight while handing x back as it is. The tween may write x alone, otherwise
  // y would return to 0 on the next frame.
  o.setPosition({o.position().x, 8, 0});
  runFrames(e, 31);
  EXPECT_EQ(o.position(), (Vec3{3, 8, 0}));
}

// The parent is shifted, scaled and turned, so world and local values differ and a mix-up of the
// two would show. Position and angle get a tolerance because they pass through the parent's
// transform, while the local scale is compared exactly.
TEST_F(HashTweenTest, PositionsAndRotationsAreWorldScalesLocal) {
  Object& parent = e.createObject("Stage");
  parent.setLocalPosition({1, 2, 0});
  parent.setLocalScale({2, 2, 2});
  parent.setLocalEulerAngles({0, 0, 30});
  Object& child = e.createObject("Bow", &parent);
  htween::moveTo(child, {{"position", Vec3{-3, 1, 0}}, {"time", 0.5}});
  htween::rotateTo(child, {{"z", 100}, {"time", 0.5}});
  htween::scaleTo(child, {{"scale", Vec3{0.5f, 1.5f, 1}}, {"time", 0.5}});
  runFrames(e, 31);
  EXPECT_LT((child.position() - Vec3{-3, 1, 0}).length(), 1e-3f);
  EXPECT_NEAR(child.eulerAngles().z, 100, 1e-3);
  EXPECT_EQ(child.localScale(), (Vec3{0.5f, 1.5f, 1}));
}

TEST_F(HashTweenTest, RotateToTakesTheShortWayRound) {
  struct Case {
    float start, target, half, end;
  };
  // The end angle is start plus the shortest difference and is not wrapped: 350 to 10 is +20 and
  // ends at 370, while 10 to 350 is -20 and ends at -10. An exact half turn, 0 to 180, goes the
  // positive way.
  const Case cases[] = {{350, 10, 360, 370}, {10, 350, 0, -10}, {0, 180, 90, 180}, {30, -90, -30, -90}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    Engine eng;
    Object& obj = eng.createObject("Wand");
    obj.setEulerAngles({0, 0, c.start});
    htween::rotateTo(obj, {{"z", c.target}, {"time", 1}, {"easetype", "linear"}});
    runFrames(eng, 30);
    EXPECT_NEAR(obj.eulerAngles().z, c.half, 1e-3);
    runFrames(eng, 30);
    EXPECT_NEAR(obj.eulerAngles().z, c.end, 1e-3);
  }
}

TEST_F(HashTweenTest, LoopAndPingPongAfterSeveralPasses) {
  struct Case {
    const char* loop;
    int frames;
    float x;
    bool stillRunning;
  };
  // A linear one-second move from x = 0 to x = 10.
  const Case cases[] = {
      {"loop", 135, 2.5f, true},      {"loop", 225, 7.5f, true},      {"loop", 1230, 5, true},
      {"pingpong", 75, 7.5f, true},   {"pingpong", 135, 2.5f, true},  {"pingpong", 210, 5, true},
      {"pingpong", 1275, 7.5f, true}, {"none", 135, 10, false},
  };
  // The fraction of the current pass gives x. For "loop", 135 frames are 2.25 passes, so x = 2.5.
  // For "pingpong" each second pass runs backwards: 75 frames are 1.25 passes, a quarter of the
  // way back, so x = 7.5, and 1275 frames are 21.25 passes, which is again on the way back.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.loop << " after " << c.frames << " frames");
    Engine eng;
    Object& obj = eng.createObject("Cloud");
    htween::moveTo(obj, {{"x", 10}, {"time", 1}, {"easetype", "linear"}, {"looptype", c.loop}});
    runFrames(eng, c.frames);
    EXPECT_NEAR(obj.position().x, c.x, 1e-3);
    EXPECT_EQ(eng.service<HashTweens>().count(), c.stillRunning ? 1u : 0u);
  }
}

// Amounts are whole turns, and speed sets the duration. At 700 degrees a second, 30 frames give
// 350 degrees, while 31 would give 361.7 and are held at 360. Looping from 45 for 45 frames turns
// 525 degrees, drops one full turn and leaves 45 + 165 = 210. Without a speed, half a turn in two
// seconds is at 90 after one.
TEST_F(HashTweenTest, RotateByPassLastsTurnsTimes360OverSpeed) {
  struct Case {
    Hash args;
    int frames;
    float z;
    bool stillRunning;
    // Kept last with a default, so rows that start at zero can leave it out.
    float startZ = 0;
  };
  // At 700 degrees a second one turn takes 360 / 700 s (30.9 frames), two take 61.7.
  const Case cases[] = {
      {{{"z", 1}, {"speed", 700}}, 30, 350, true},
      {{{"z", 1}, {"speed", 700}}, 31, 360, false},
      {{{"z", 1}, {"speed", 700}}, 31, 405, false, 45},
      {{{"z", -1}, {"speed", 700}}, 31, -360, false},
      {{{"amount", Vec3{0, 0, 2}}, {"speed", 700}}, 61, 720 * (61 / 60.f) / (720 / 700.f), true},
      {{{"amount", Vec3{0, 0, 2}}, {"speed", 700}}, 62, 720, false},
      {{{"z", 1}, {"speed", 700}, {"looptype", "loop"}}, 45, 210, true, 45},  // each pass from the start
      {{{"z", 1}, {"speed", 700}, {"looptype", "loop"}}, 300, 260, true},
      {{{"z", 0.5}, {"time", 2}}, 60, 90, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frames);
    Engine eng;
    Object& obj = eng.createObject("Star");
    obj.setEulerAngles({0, 0, c.startZ});
    // The rows are const, so the ease is added to a copy. Linear makes the angle proportional to
    // the frame count.
    Hash args = c.args;
    args.emplace("easetype", "linear");
    htween::rotateBy(obj, args);
    runFrames(eng, c.frames);
    EXPECT_NEAR(obj.eulerAngles().z, c.z, 0.05);
    EXPECT_EQ(eng.service<HashTweens>().count(), c.stillRunning ? 1u : 0u);
  }
}

TEST_F(HashTweenTest, SpringOvershootsAndSettlesExactlyOnTheEnd) {
  htween::scaleTo(o, {{"x", 3}, {"time", 1}, {"easetype", "spring"}});
  float highest = 0;
  for (int i = 0; i < 60; ++i) {
    runFrames(e, 1);
    // Sampled after each frame, since the overshoot lies somewhere inside the tween and not at a
    // known frame.
    highest = std::max(highest, o.localScale().x);
  }
  EXPECT_GT(highest, 3.3f);
  EXPECT_EQ(o.localScale().x, 3.f);
  EXPECT_EQ(running(), 0u);
  // Shows that nothing writes the scale any more once the request is gone.
  runFrames(e, 10);
  EXPECT_EQ(o.localScale().x, 3.f);
}

// None of these requests ends by itself, so the count can reach zero only through stop(), which
// takes both requests on o, and through destroying the other object.
TEST_F(HashTweenTest, StopAndDestructionEndRequests) {
  Object& other = e.createObject("Rurav");
  htween::moveTo(o, {{"x", 10}, {"looptype", "pingpong"}});
  htween::rotateBy(o, {{"z", 1}, {"looptype", "loop"}});
  htween::moveTo(other, {{"x", 10}, {"looptype", "loop"}});
  runFrames(e, 20);
  htween::stop(o);
  const Vec3 where = o.position();
  e.destroy(&other);
  runFrames(e, 60);
  EXPECT_EQ(o.position(), where);
  EXPECT_EQ(running(), 0u);
}

TEST_F(HashTweenTest, MalformedRequestsAreRefusedAndLeaveTheRunningOneAlone) {
  htween::registerPath("Arch", {{2, 0, 0}, {2, 2, 0}});
  struct Case {
    Op op;
    Hash args;
  };
  // Each row has one fault: an unknown key, a value of the wrong type, an unknown ease or loop
  // name, a negative time, an unknown path, a path mixed with an axis, no destination, zero speed,
  // or an argument that belongs to another operation.
  const Case cases[] = {
      {Op::MoveTo, {{"x", 1}, {"tme", 1}}},
      {Op::MoveTo, {{"x", "far"}}},
      {Op::MoveTo, {{"position", 3}}},
      {Op::MoveTo, {{"x", 1}, {"easetype", "wobbly"}}},
      {Op::MoveTo, {{"x", 1}, {"looptype", "forever"}}},
      {Op::MoveTo, {{"x", 1}, {"time", -1}}},
      {Op::MoveTo, {{"path", "Nowhere"}}},
      {Op::MoveTo, {{"path", "Arch"}, {"x", 1}}},
      {Op::MoveTo, {{"time", 1}}},
      {Op::RotateBy, {{"z", 1}, {"speed", 0}}},
      {Op::ScaleTo, {{"amount", Vec3{1, 1, 1}}}},
      {Op::RotateTo, {{"path", "Arch"}}},
  };
  htween::moveTo(o, {{"x", 10}, {"time", 1}});
  HashTweens& s = e.service<HashTweens>();
  // Several rows are moves on the object that is already moving. The arguments must be checked
  // before the running request is replaced, or a refused call would still stop it.
  for (const Case& c : cases) EXPECT_THROW(s.request(o, c.op, c.args), std::invalid_argument);
  EXPECT_EQ(running(), 1u);
  runFrames(e, 61);
  EXPECT_EQ(o.position(), (Vec3{10, 0, 0}));
}

// Moves along a path in three linear seconds, frame by frame.
std::vector<Vec3> followPath(Engine& e, Object& obj, const char* path) {
  htween::moveTo(obj, {{"path", path}, {"time", 3}, {"easetype", "linear"}});
  // Holds the starting position too, so 180 frames give 181 points and 180 steps.
  std::vector<Vec3> trail{obj.position()};
  for (int i = 0; i < 180; ++i) {
    e.frame(1 / 60.0);
    trail.push_back(obj.position());
  }
  return trail;
}

// Every node is passed, in order, at an even pace, ending on the last one.
void expectThroughNodes(const std::vector<Vec3>& trail, const std::vector<Vec3>& nodes) {
  // Starting at zero with a strict comparison means the first node may not coincide with the
  // starting point.
  size_t lastIndex = 0;
  for (const Vec3& n : nodes) {
    auto closest = std::min_element(trail.begin(), trail.end(),
                                    [&](Vec3 a, Vec3 b) { return (a - n).length() < (b - n).length(); });
    // A frame rarely falls exactly on an inner node, so the nearest sampled point only has to come
    // close. The last node is compared exactly below.
    EXPECT_LT((*closest - n).length(), 0.03f);
    const size_t index = static_cast<size_t>(closest - trail.begin());
    EXPECT_GT(index, lastIndex);
    lastIndex = index;
  }
  EXPECT_EQ(trail.back(), nodes.back());
  float total = 0;
  for (size_t i = 1; i < trail.size(); ++i) total += (trail[i] - trail[i - 1]).length();
  const float pace = total / static_cast<float>(trail.size() - 1);
  // Each step must stay within five percent of the average, so the object neither slows down at
  // nodes nor rushes through bends.
  for (size_t i = 1; i < trail.size(); ++i) EXPECT_NEAR((trail[i] - trail[i - 1]).length(), pace, pace * 0.05f) << i;
}

TEST_F(HashTweenTest, PathMoveRunsThroughRegisteredNodes) {
  const std::vector<Vec3> nodes{{2, 0, 0}, {2, 2, 0}, {0, 2, 1}};
  htween::registerPath("Swoop", nodes);
  // The move begins where the object stands, which is not one of the registered nodes.
  o.setPosition({0, 0, 0});
  expectThroughNodes(followPath(e, o, "Swoop"), nodes);
  EXPECT_EQ(running(), 0u);
}

TEST_F(HashTweenTest, PathMoveRunsThroughTweenPathNodesOfTheScene) {
  ASSERT_TRUE(e.loadSceneFromText(R"(
[node name="Paths"]
position = (1, 1, 0)
[node name="P1" parent="Paths"]
position = (3, 0, 0)
[node name="P2" parent="Paths"]
position = (3, 3, 0)
[node name="P3" parent="Paths"]
position = (0, 4, 0)
[node name="Route"]
[component type="TweenPath"]
pathName = "Garden"
nodes = [node("Paths/P1"), node("Paths/P2"), node("Paths/P3")]
[node name="Bird"]
)", "garden.scene", "Garden"));
  Object& bird = e.require("Bird");
  // Nodes count with their world positions: Paths sits at (1, 1, 0), so P1 at (3, 0, 0) becomes
  // (4, 1, 0).
  expectThroughNodes(followPath(e, bird, "Garden"), {{4, 1, 0}, {4, 4, 0}, {1, 5, 0}});
  // A path whose object is off is no longer known.
  e.require("Route").setActive(false);
  EXPECT_THROW(htween::moveTo(bird, {{"path", "Garden"}}), std::invalid_argument);
}

}  // namespace
