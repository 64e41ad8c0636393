// The one-call motion and feedback kit, on small scenes of named objects.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "feedback/mavrel.h"
#include "platform/anim/easing.h"
#include "platform/anim/hash_tween.h"
#include "platform/audio/audio_source.h"
#include "platform/base/log.h"
#include "platform/core/scene_walk.h"
#include "platform/render/particles.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/sprite_button.h"
#include "test_support.h"

using namespace plat;
using mavrel_namespace::mavrel;
using testing_support::runFrames;
using testing_support::runSeconds;
using testing_support::TempDir;

namespace {

// ---- Scenes -------------------------------------------------------------

struct SceneNode {
  std::string name;
  // Empty for a root node; otherwise the parent's name, whose node is listed earlier in these
  // scenes.
  std::string parent;
  std::string body;  // transform lines and components
  bool active = true;
};
using Nodes = std::vector<SceneNode>;

// Writes the nodes in list order, which the tests depend on: the inactive Rozo has to precede the
// active one. An entry {"Target", "Stage", ...} becomes [node name="Target" parent="Stage"]
// followed by its body.
std::string sceneText(const Nodes& nodes) {
  std::string s;
  for (const SceneNode& n : nodes) {
    s += "[node name=\"" + n.name + "\"";
    if (!n.parent.empty()) s += " parent=\"" + n.parent + "\"";
    if (!n.active) s += " active=false";
    s += "]\n" + n.body + "\n";
  }
  return s;
}

// The object name and the file name are separate because they can differ: "Great job" plays
// Great_job.ogg. The list must also hold a Sounds node to be the parent.
SceneNode sound(std::string name, const std::string& file) {
  return {std::move(name), "Sounds", "[component type=\"AudioSource\"]\nclip = res(\"sounds/" + file + ".ogg\")\n"};
}
// The count of five is what the double hit test relies on when it expects ten live particles.
SceneNode burst(std::string name) {
  return {std::move(name), "Effects", "[component type=\"ParticleSystem\"]\ncount = 5\n"};
}
// Takes the left list by value and appends to that copy, so neither operand changes and the left
// nodes stay first.
Nodes operator+(Nodes a, const Nodes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// An inactive decoy named like Rozo comes first: lookups must pass over it.
// Stage is moved and scaled so its children's world and local positions differ.
Nodes transformNodes() {
  return {
      {"Rozo", "", "position = (9, 9, 9)\n", false},
      {"Rozo", "",
       "position = (1, 2, 3)\nrotation = (10, 20, 30)\nscale = (1.5, 2, 2.5)\n"
       "[component type=\"SpriteRenderer\"]\nsortingOrder = 3\n"
       "[component type=\"BoxCollider2D\"]\n[component type=\"SpriteButton\"]\n"},
      {"Rurav", "",
       "[component type=\"SpriteRenderer\" enabled=false]\n[component type=\"BoxCollider2D\" enabled=false]\n"
       "[component type=\"SpriteButton\" enabled=false]\n"},
      {"Stage", "", "position = (0.5, -1, 0)\nscale = (2, 2, 2)\n"},
      {"Target", "Stage", "position = (1, 1, 0)\n"},
      {"Other", "Stage", "position = (-1, 0.5, 0)\n"},
  };
}
// Stage's offset plus its scale times the local position: x = 0.5 + 2 * 1 = 2.5 and y = -1 + 2 * 1
// = 1.
constexpr Vec3 kTargetWorld{2.5f, 1, 0};
// By the same sum, x = 0.5 + 2 * -1 = -1.5 and y = -1 + 2 * 0.5 = 0.
constexpr Vec3 kOtherWorld{-1.5f, 0, 0};

// Effects stands off the origin so that its children's world and local positions differ. A hit
// placed by local position would land 2 units off in x.
Nodes effectNodes() {
  return {{"Effects", "", "position = (-2, 0, 0)\n"}, burst("Hit_03"), burst("particles_set_1"),
          burst("particles_set_2"), burst("last_2 (1)")};
}

struct Praise {
  void (*member)();
  // Name of the scene object that holds the line, which is also what sounding() reports.
  const char* name;
  const char* file;
};
const Praise kPraise[] = {
    {&mavrel::amazing, "Amazing", "Amazing"},
    {&mavrel::amazing_u, "Amazing you did it", "Amazing_you_did_it"},
    {&mavrel::fantastic, "Fantastic", "Fantastic"},
    {&mavrel::good_job, "Great job", "Great_job"},
    {&mavrel::nice, "Nice work", "Nice_work"},
    {&mavrel::very_good, "Very good", "Very_good"},
    {&mavrel::outstanding, "Outstanding", "Outstanding"},
    {&mavrel::splendid, "Splendid", "Splendid"},
};

// The two effect sounds are spelled differently, particle_1 and particles_3, and the particle
// tests expect exactly these names.
Nodes soundNodes() {
  Nodes n{{"Sounds", "", ""}, sound("particle_1", "particle_1"), sound("particles_3", "particles_3")};
  for (const Praise& p : kPraise) n.push_back(sound(p.name, p.file));
  return n;
}

// Each string serves as object name and file name, so the spelling matters: hyphens and
// underscores mark different sounds, and Click-12 has a capital.
const std::vector<std::string> kClicks = {"click-1", "click-2", "click-3", "click-4",  "click-5",  "click-6",
                                          "click-7", "click-8", "click-9", "click-10", "click-11", "Click-12",
                                          "click_1", "click_2", "click_3", "click_4",  "click_5",  "click_6"};

Nodes clickNodes() {
  Nodes n{{"Sounds", "", ""}};
  for (const std::string& c : kClicks) n.push_back(sound(c, c));
  return n;
}

// An engine on one scene; the engine made last is the one the kit talks to.
struct Rig {
  // Keeps the load result for the test to assert, because a gtest ASSERT cannot be used in a
  // constructor. Member order matters here: dir has to exist before e is configured from it.
  explicit Rig(const Nodes& nodes) : e(testing_support::configIn(dir)) {
    loaded = e.loadSceneFromText(sceneText(nodes), "mavrel.scene", "Mavrel");
  }
  // Looks up by path, which also reaches inactive objects: at("Rozo") gives the decoy, while
  // Engine::require("Rozo") gives the active Rozo.
  Object& at(const std::string& path) {
    Object* o = e.findByPath(path);
    if (!o) throw MissingObjectError("fixture has no " + path);
    return *o;
  }
  // Uses findService and counts a missing tween service as zero, so a test can ask before anything
  // has been animated.
  size_t tweens() const {
    const auto* s = e.findService<HashTweens>();
    return s ? s->count() : 0;
  }

  TempDir dir;
  Engine e;
  bool loaded = false;
};

template <class C>
std::set<std::string> namesWhere(const Engine& e) {
  // A set merges equal names, so two playing objects with one name look like one. Tests that care
  // about duplicates have to count the objects themselves.
  std::set<std::string> out;
  walkActive(e, [&](Object& o) {
    if (auto* c = o.getComponent<C>(); c && c->isPlaying()) out.insert(o.name());
  });
  return out;
}
std::set<std::string> sounding(const Engine& e) { return namesWhere<AudioSource>(e); }
std::set<std::string> bursting(const Engine& e) { return namesWhere<ParticleSystem>(e); }

// ---- Both overloads from one call -----------------------------------------

// A member call written once with pick("Name") for each target, run either
// with the objects themselves or with their names.
struct Overloads {
  std::function<void(Engine&)> byObject;
  std::function<void(Engine&)> byName;
};
// Turns one generic lambda into two calls by changing what pick returns. With an Object& the
// compiler selects the object overload, with a std::string the name overload. The object form
// looks its target up when it is run, so the cases can be built before any engine exists; the name
// form ignores its argument and leaves the lookup to the kit.
template <class F>
Overloads both(F f) {
  // The explicit Object& return type is needed, since plain deduction would drop the reference and
  // try to return a copy.
  return {[f](Engine& e) { f([&e](const char* n) -> Object& { return e.require(n); }); },
          [f](Engine&) { f([](const char* n) { return std::string(n); }); }};
}
using Form = std::function<void(Engine&)> Overloads::*;
// Pointers to the two members of Overloads, so a loop can run the same case both ways with
// (call.*form)(engine).
const std::pair<const char*, Form> kForms[] = {{"object overload", &Overloads::byObject},
                                               {"name overload", &Overloads::byName}};

// ---- Transforms ------------------------------------------------------------

struct Pose {
  Vec3 pos, rot, scale;
};
// Position is compared in the world but scale is local, which is why move_to can be checked
// against a world position.
Pose poseOf(const Object& o) { return {o.position(), o.eulerAngles(), o.localScale()}; }
// Has to match the transform written for the active Rozo in transformNodes, because the expected
// poses are built from it.
const Pose kRozoStart{{1, 2, 3}, {10, 20, 30}, {1.5f, 2, 2.5f}};

void expectNear(Vec3 got, Vec3 want, const char* what, float tol = 2e-3f) {
  EXPECT_NEAR(got.x, want.x, tol) << what << ".x";
  EXPECT_NEAR(got.y, want.y, tol) << what << ".y";
  EXPECT_NEAR(got.z, want.z, tol) << what << ".z";
}
void expectPose(const Object& o, const Pose& want) {
  const Pose got = poseOf(o);
  expectNear(got.pos, want.pos, "position");
  expectNear(got.rot, want.rot, "rotation");
  expectNear(got.scale, want.scale, "scale");
}

// A quarter of this is 0.125 s, which binary floating point holds exactly, so stepping in quarters
// lands on the pass boundaries without drift.
constexpr float kT = 0.5f;
enum class Channel { Position, Rotation, Scale };
enum class Loop { None, Restart, PingPong };

// Returns a reference into the given pose, so the caller can overwrite one channel and leave the
// other two alone.
Vec3& channel(Pose& p, Channel c) { return c == Channel::Position ? p.pos : c == Channel::Rotation ? p.rot : p.scale; }

struct MotionCase {
  const char* name;
  Overloads call;
  Channel channel;
  Vec3 end;  // the whole channel at the end of a pass, untouched axes included
  float duration;
  Loop loop;
};
// Most members make one pass over kT; the swings restart every kT.
MotionCase once(const char* name, Overloads call, Channel channel, Vec3 end) {
  // The end value covers all three axes: move_x to 4 is written {4, 2, 3}, with y and z at their
  // starting values, so a change on a wrong axis fails.
  return {name, std::move(call), channel, end, kT, Loop::None};
}
MotionCase swing(const char* name, Overloads call, Vec3 end) {
  return {name, std::move(call), Channel::Rotation, end, kT, Loop::Restart};
}

class MavrelMotion : public ::testing::Test {
 protected:
  // Rozo starts at x = 1, so the points 3 and 5 are evenly spaced along its way. The path then
  // passes x = 3 at half time and fits the same straight-line check as the other motions.
  void SetUp() override { htween::registerPath("Runway", {{3, 2, 3}, {5, 2, 3}}); }
};

TEST_F(MavrelMotion, EachMemberChangesOnlyItsChannelAndAxesLinearlyWithItsLoop) {
  // The rotate_by rows derive both values from the number of turns at 700 degrees a second. Half a
  // turn is 180 degrees, so z goes from 30 to 210 in 180/700, about 0.26 s; two turns back is -720
  // degrees, so z ends at -690 after 720/700, about 1.03 s. Note that scale_x belongs to the
  // rotation channel and that pop_up and pop_Stop leave the z scale alone.
  const MotionCase cases[] = {
      once("move", both([](auto pick) { mavrel::move(pick("Rozo"), 4, 5, kT); }), Channel::Position, {4, 5, 3}),
      once("move_x", both([](auto pick) { mavrel::move_x(pick("Rozo"), 4, kT); }), Channel::Position, {4, 2, 3}),
      once("move_y", both([](auto pick) { mavrel::move_y(pick("Rozo"), 5, kT); }), Channel::Position, {1, 5, 3}),
      once("move_path", both([](auto pick) { mavrel::move_path(pick("Rozo"), "Runway", kT); }), Channel::Position,
           {5, 2, 3}),
      once("move_to", both([](auto pick) { mavrel::move_to(pick("Rozo"), pick("Target"), kT); }), Channel::Position,
           kTargetWorld),
      once("rotate", both([](auto pick) { mavrel::rotate(pick("Rozo"), 90, kT); }), Channel::Rotation, {10, 20, 90}),
      {"rotate_by half a turn", both([](auto pick) { mavrel::rotate_by(pick("Rozo"), 0.5f); }), Channel::Rotation,
       {10, 20, 210}, 180.0f / 700.0f, Loop::Restart},
      {"rotate_by two turns back", both([](auto pick) { mavrel::rotate_by(pick("Rozo"), -2); }), Channel::Rotation,
       {10, 20, -690}, 720.0f / 700.0f, Loop::Restart},
      once("scale", both([](auto pick) { mavrel::scale(pick("Rozo"), 3, 4, kT); }), Channel::Scale, {3, 4, 2.5f}),
      once("scale_x turns about x", both([](auto pick) { mavrel::scale_x(pick("Rozo"), 50, kT); }), Channel::Rotation,
           {50, 20, 30}),
      once("scale_y", both([](auto pick) { mavrel::scale_y(pick("Rozo"), 4, kT); }), Channel::Scale, {1.5f, 4, 2.5f}),
      swing("shake", both([](auto pick) { mavrel::shake(pick("Rozo"), 40, 60, kT); }), {40, 60, 30}),
      swing("shake_x", both([](auto pick) { mavrel::shake_x(pick("Rozo"), 40, kT); }), {40, 20, 30}),
      swing("shake_y", both([](auto pick) { mavrel::shake_y(pick("Rozo"), 60, kT); }), {10, 60, 30}),
      swing("shake_z", both([](auto pick) { mavrel::shake_z(pick("Rozo"), -30, kT); }), {10, 20, -30}),
      {"pop_up", both([](auto pick) { mavrel::pop_up(pick("Rozo")); }), Channel::Scale, {0.8f, 0.8f, 2.5f}, 0.5f,
       Loop::PingPong},
      {"pop_Stop", both([](auto pick) { mavrel::pop_Stop(pick("Rozo")); }), Channel::Scale, {1, 1, 2.5f}, 0.1f,
       Loop::None},
  };
  for (const MotionCase& c : cases) {
    for (const auto& [formName, form] : kForms) {
      SCOPED_TRACE(std::string(c.name) + ", " + formName);
      // A fresh engine for each case and overload keeps a looping tween from one run out of the
      // next.
      Rig rig(transformNodes());
      ASSERT_TRUE(rig.loaded);
      Object& rozo = rig.e.require("Rozo");
      (c.call.*form)(rig.e);
      // Moves only the tested channel from its start towards the end by u and expects the other
      // two unchanged. For move at u = 0.5 that is position (2.5, 3.5, 3) with the starting
      // rotation and scale.
      const auto expectAt = [&](float u) {
        Pose want = kRozoStart;
        channel(want, c.channel) = Vec3::lerp(channel(want, c.channel), c.end, u);
        expectPose(rozo, want);
      };
      const double dt = c.duration / 4.0;
      // Two quarter steps reach the middle of the first pass, where the loop kinds still agree. It
      // also tells linear motion from an easing that is off centre there.
      runFrames(rig.e, 2, dt);
      expectAt(0.5f);
      runFrames(rig.e, 3, dt);
      // Five quarter steps make 1.25 passes, where the loop kinds part. A single pass stays at its
      // end, a restart is a quarter in (shake_x at 10 + 30 * 0.25 = 17.5), and a ping-pong is a
      // quarter of the way back (pop_up's x scale at 1.5 - 0.7 * 0.75 = 0.975).
      expectAt(c.loop == Loop::None ? 1.0f : c.loop == Loop::Restart ? 0.25f : 0.75f);
      // A finished tween has to leave the service, while a looping one is still counted.
      EXPECT_EQ(rig.tweens(), c.loop == Loop::None ? 0u : 1u);
      // Fetched by path to get the inactive object, which the name overloads must not have moved.
      Object& decoy = rig.at("Rozo");
      ASSERT_FALSE(decoy.activeSelf());
      expectPose(decoy, {{9, 9, 9}, {}, {1, 1, 1}});
    }
  }
}

TEST_F(MavrelMotion, OneRequestPerOperationDifferentReplacesIdenticalIsDropped) {
  struct Case {
    const char* name;
    std::function<void()> second;  // half-way through move_x to 5 over 0.5 s from x = 1
    Vec3 twoFramesLater;
    Vec3 finalPos;
    float finalRotZ;
  };
  // All four start from x = 3 with 0.25 s left. An identical request that restarted would read x =
  // 4 two frames later, not 5. The move to 7 starts afresh from 3, so it is at 5 after two frames
  // and needs two more. The move_y row climbs from 2 to 6, passing 4, while x stays at 3.
  const Case cases[] = {
      {"identical move_x: dropped, ends on time", [] { mavrel::move_x("Rozo", 5, kT); }, {5, 2, 3}, {5, 2, 3}, 30},
      {"move_x elsewhere: replaces", [] { mavrel::move_x("Rozo", 7, kT); }, {5, 2, 3}, {7, 2, 3}, 30},
      {"move_y: replaces, x stays where it got", [] { mavrel::move_y("Rozo", 6, kT); }, {3, 4, 3}, {3, 6, 3}, 30},
      {"rotate: another operation, both run", [] { mavrel::rotate("Rozo", 90, kT); }, {5, 2, 3}, {5, 2, 3}, 90},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig(transformNodes());
    ASSERT_TRUE(rig.loaded);
    Object& rozo = rig.e.require("Rozo");
    // The first request goes by object and the second by name, so both overloads have to be
    // recognised as aimed at the same target.
    mavrel::move_x(rozo, 5, kT);
    runFrames(rig.e, 2, kT / 4);
    expectNear(rozo.position(), {3, 2, 3}, "half-way");
    c.second();
    runFrames(rig.e, 2, kT / 4);
    expectNear(rozo.position(), c.twoFramesLater, "two frames later");
    // Another full second, longer than the longest remaining motion, so nothing may still be
    // running afterwards.
    runFrames(rig.e, 8, kT / 4);
    expectNear(rozo.position(), c.finalPos, "at the end");
    EXPECT_NEAR(rozo.eulerAngles().z, c.finalRotZ, 1e-3);
    EXPECT_EQ(rig.tweens(), 0u);
  }
}

TEST_F(MavrelMotion, PopStopEndsThePulseAtFullSizeWithinATenthOfASecond) {
  for (const auto& [formName, form] : kForms) {
    SCOPED_TRACE(formName);
    const Overloads up = both([](auto pick) { mavrel::pop_up(pick("Rurav")); });
    const Overloads stop = both([](auto pick) { mavrel::pop_Stop(pick("Rurav")); });
    Rig rig(transformNodes());
    ASSERT_TRUE(rig.loaded);
    Object& rurav = rig.e.require("Rurav");
    (up.*form)(rig.e);
    runFrames(rig.e, 12, 0.025);  // 0.3 s into the shrinking half
    // Twelve frames of 0.025 s are 0.3 s, or 0.6 of the 0.5 s shrink from 1 to 0.8, so the scale
    // is 1 - 0.2 * 0.6 = 0.88.
    expectNear(rurav.localScale(), {0.88f, 0.88f, 1}, "pulsing");
    (stop.*form)(rig.e);
    runFrames(rig.e, 2, 0.025);
    // The way back covers 0.12 in 0.1 s, so after 0.05 s the scale is 0.88 + 0.06 = 0.94.
    expectNear(rurav.localScale(), {0.94f, 0.94f, 1}, "half-way back");
    runFrames(rig.e, 2, 0.025);
    expectNear(rurav.localScale(), {1, 1, 1}, "after 0.1 s");
    // Forty frames last one second, a whole pulse down and up. A pulse that was still alive would
    // show in that time, hence the exact comparison on each frame.
    for (int i = 0; i < 40; ++i) {
      rig.e.frame(0.025);
      ASSERT_EQ(rurav.localScale(), (Vec3{1, 1, 1})) << "frame " << i << " after the stop";
    }
    EXPECT_EQ(rig.tweens(), 0u);
  }
}

TEST_F(MavrelMotion, PopStopAtFullSizeChangesNothing) {
  Rig rig(transformNodes());
  ASSERT_TRUE(rig.loaded);
  Object& rurav = rig.e.require("Rurav");
  const Pose before = poseOf(rurav);
  mavrel::pop_Stop("Rurav");
  // Runs 0.3 s, well past the 0.1 s return, and compares exactly on each frame so that even a
  // brief twitch is caught.
  for (int i = 0; i < 30; ++i) {
    rig.e.frame(0.01);
    ASSERT_EQ(rurav.localScale(), before.scale) << "frame " << i;
    ASSERT_EQ(rurav.position(), before.pos) << "frame " << i;
    ASSERT_EQ(rurav.eulerAngles(), before.rot) << "frame " << i;
  }
  EXPECT_EQ(rig.tweens(), 0u);
}

TEST_F(MavrelMotion, MoveToReadsItsDestinationOnceAtTheCall) {
  for (const auto& [formName, form] : kForms) {
    SCOPED_TRACE(formName);
    const Overloads go = both([](auto pick) { mavrel::move_to(pick("Rozo"), pick("Target"), 1.0f); });
    Rig rig(transformNodes());
    ASSERT_TRUE(rig.loaded);
    Object& rozo = rig.e.require("Rozo");
    Object& target = rig.at("Stage/Target");
    (go.*form)(rig.e);
    runFrames(rig.e, 2, 0.25);
    // The destination walks away mid-way; its parent moves too.
    target.setLocalPosition({-3, 4, 1});
    // Target now stands at 2 + 2 * -3 = -4 in x, far from where it was. Following it, or reading
    // its position again, would pull Rozo away from the expected end.
    rig.at("Stage").setLocalPosition({2, 2, 2});
    runFrames(rig.e, 6, 0.25);
    expectNear(rozo.position(), kTargetWorld, "where the target was");
    // Confirms that the target really moved away; otherwise the check above would prove nothing.
    EXPECT_GT((rozo.position() - target.position()).length(), 1.0f);
  }
}

TEST_F(MavrelMotion, ShakeZSwingsUntilADifferentRotateToRequest) {
  struct Case {
    const char* name;
    std::function<void()> then;  // five frames in, at z = 10
    bool keepsSwinging;
    // Read only for cases that stop; the swinging ones carry a 0 that is never compared.
    float settlesAtZ;  // when it stops
  };
  // The five frames before the second request end at z = 10, the value that freezes when a request
  // for another axis takes over. Only the first row drives z itself, from 10 to 90. Where the
  // swing goes on, frame 6 has to read 20, as if nothing had been asked.
  const Case cases[] = {
      {"rotate replaces it", [] { mavrel::rotate("Rurav", 90, 0.25f); }, false, 90},
      {"scale_x is a rotate-to too: z freezes", [] { mavrel::scale_x("Rurav", 20, 0.25f); }, false, 10},
      {"shake_x replaces it: z freezes", [] { mavrel::shake_x("Rurav", 20, 0.25f); }, false, 10},
      {"identical shake_z: dropped, same phase", [] { mavrel::shake_z("Rurav", 40, kT); }, true, 0},
      {"scale is another operation", [] { mavrel::scale("Rurav", 2, 2, 0.25f); }, true, 0},
  };
  const double dt = kT / 4;
  // Four frames make one swing from 0 towards 40: frames 1 to 5 read 10, 20, 30, 0, 10. The modulo
  // puts the restart on the fourth frame, so 40 itself is never seen.
  const auto swingAt = [](int frame) { return 40.0f * static_cast<float>(frame % 4) / 4.0f; };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig(transformNodes());
    ASSERT_TRUE(rig.loaded);
    Object& rurav = rig.e.require("Rurav");
    mavrel::shake_z(rurav, 40, kT);
    for (int k = 1; k <= 5; ++k) {
      rig.e.frame(dt);
      ASSERT_NEAR(rurav.eulerAngles().z, swingAt(k), 1e-3) << "frame " << k;
    }
    c.then();
    std::vector<float> zs;
    // These 19 frames leave time for a 0.25 s replacement, which takes two, and still give eight
    // settled frames to examine.
    for (int k = 6; k <= 24; ++k) {
      rig.e.frame(dt);
      zs.push_back(rurav.eulerAngles().z);
      if (c.keepsSwinging) {
        EXPECT_NEAR(zs.back(), swingAt(k), 1e-3) << "frame " << k;
      }
    }
    if (c.keepsSwinging) continue;
    // Stopped: the last second stands still.
    EXPECT_TRUE(std::all_of(zs.end() - 8, zs.end(), [&](float z) { return z == zs.back(); }));
    EXPECT_NEAR(zs.back(), c.settlesAtZ, 1e-3);
  }
}

// ---- call_out_fun --------------------------------------------------------

// Holds a routine and starts it on its first frame, as a scene script would.
class CallOutHost : public Component {
  PLAT_COMPONENT(CallOutHost)
 public:
  // Has to be set before the host's first frame, since start() moves it out and nothing puts it
  // back.
  Routine routine;

 protected:
  void start() override { startRoutine(std::move(routine)); }
};

PLAT_REGISTER(CallOutHost);

TEST(MavrelCallOut, WaitsUntilStartedThenDropsInHoldsAndRisesBackByThreeSeconds) {
  Rig rig(transformNodes());
  ASSERT_TRUE(rig.loaded);
  Object& rozo = rig.e.require("Rozo");
  // Making the routine must not touch the object. The thirty frames that follow would reveal a
  // tween started at the call.
  Routine r = mavrel::call_out_fun(rozo);
  runFrames(rig.e, 30);
  expectPose(rozo, kRozoStart);
  EXPECT_EQ(rig.tweens(), 0u);

  // Assigning after addComponent is in time because start() waits for the next frame.
  rig.e.require("Rurav").addComponent<CallOutHost>().routine = std::move(r);
  rig.e.frame(1.0 / 60);  // the host starts it here
  const auto expectY = [&](float y, const char* when) {
    SCOPED_TRACE(when);
    expectNear(rozo.position(), {1, y, 3}, "position");
    expectNear(rozo.eulerAngles(), kRozoStart.rot, "rotation");
  };
  // Takes the midpoint from the library's own spring curve, since a spring is not half-way at half
  // time. The fall from 2 to 1 and the rise from 1 to 4 both use it.
  const float half = easeValue(Ease::Spring, 0.5f);
  runSeconds(rig.e, 0.5);
  expectY(2 + (1 - 2) * half, "0.5 s: springing down");
  runSeconds(rig.e, 0.5);
  expectY(1, "1 s: down");
  runSeconds(rig.e, 0.9);
  // The fall ends at 1 s and the rise starts at 2 s, so this reading falls just before the hold is
  // over.
  expectY(1, "1.9 s: still waiting");
  runSeconds(rig.e, 0.6);
  expectY(1 + (4 - 1) * half, "2.5 s: springing up");
  runSeconds(rig.e, 0.5);
  expectY(4, "3 s: up");
  EXPECT_EQ(rig.tweens(), 0u);
  runSeconds(rig.e, 1.0);
  expectY(4, "4 s: stays");
}

TEST(MavrelCallOut, TargetGoneBeforeTheStartIsAMissingObjectNotACrash) {
  Rig rig(transformNodes());
  ASSERT_TRUE(rig.loaded);
  Routine r = mavrel::call_out_fun(rig.at("Stage/Other"));
  rig.e.destroy(&rig.at("Stage/Other"));
  // Lets a frame pass so that the destroyed object is really gone, which the next line confirms,
  // before the routine starts.
  rig.e.frame(1.0 / 60);
  ASSERT_EQ(rig.e.findByPath("Stage/Other"), nullptr);

  log::Capture cap;
  rig.e.require("Rurav").addComponent<CallOutHost>().routine = std::move(r);
  runFrames(rig.e, 3);
  const auto errors = cap.errors();
  // Exactly one message is expected over three frames, so the failure must end the routine and not
  // be reported again each frame.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("destroyed"), std::string::npos) << errors[0];
  EXPECT_EQ(rig.tweens(), 0u);
}

// ---- Switches ------------------------------------------------------------

struct Switches {
  bool collider, button, sprite;
  int order;
  friend bool operator==(const Switches&, const Switches&) = default;
  // Lets gtest print readable values when a comparison fails.
  friend std::ostream& operator<<(std::ostream& os, const Switches& s) {
    return os << "{collider " << s.collider << ", button " << s.button << ", sprite " << s.sprite << ", order "
              << s.order << "}";
  }
};
// Needs an object with all three components; in these scenes that means the active Rozo or Rurav.
Switches switchesOf(const Object& o) {
  return {o.require<BoxCollider2D>().enabled(), o.require<SpriteButton>().enabled(),
          o.require<SpriteRenderer>().enabled(), o.require<SpriteRenderer>().sortingOrder()};
}

TEST(MavrelSwitches, EachSwitchSetsItsComponentAndNothingElse) {
  struct Case {
    const char* name;
    Overloads call;
    const char* target;
    Switches after;  // Rozo starts {on, on, on, 3}, Rurav {off, off, off, 0}
  };
  // Off calls aim at Rozo, where everything starts on, and on calls mostly at Rurav, where
  // everything starts off, so there is a change to see. Calling col_on on Rozo checks that it sets
  // the state and does not toggle it.
  const Case cases[] = {
      {"col_off", both([](auto pick) { mavrel::col_off(pick("Rozo")); }), "Rozo", {false, true, true, 3}},
      {"col_on", both([](auto pick) { mavrel::col_on(pick("Rurav")); }), "Rurav", {true, false, false, 0}},
      {"col_on when on", both([](auto pick) { mavrel::col_on(pick("Rozo")); }), "Rozo", {true, true, true, 3}},
      {"but_off", both([](auto pick) { mavrel::but_off(pick("Rozo")); }), "Rozo", {true, false, true, 3}},
      {"but_on", both([](auto pick) { mavrel::but_on(pick("Rurav")); }), "Rurav", {false, true, false, 0}},
      {"sprite_off", both([](auto pick) { mavrel::sprite_off(pick("Rozo")); }), "Rozo", {true, true, false, 3}},
      {"sprite_on", both([](auto pick) { mavrel::sprite_on(pick("Rurav")); }), "Rurav", {false, false, true, 0}},
      {"layer", both([](auto pick) { mavrel::layer(pick("Rozo"), 7); }), "Rozo", {true, true, true, 7}},
      {"layer below zero", both([](auto pick) { mavrel::layer(pick("Rurav"), -2); }), "Rurav",
       {false, false, false, -2}},
  };
  for (const Case& c : cases) {
    for (const auto& [formName, form] : kForms) {
      SCOPED_TRACE(std::string(c.name) + ", " + formName);
      Rig rig(transformNodes());
      ASSERT_TRUE(rig.loaded);
      // The object not aimed at is recorded before the call and compared after, which catches a
      // switch applied to the wrong one.
      Object& other = rig.e.require(std::string_view(c.target) == "Rozo" ? "Rurav" : "Rozo");
      const Switches otherBefore = switchesOf(other);
      (c.call.*form)(rig.e);
      EXPECT_EQ(switchesOf(rig.e.require(c.target)), c.after);
      EXPECT_EQ(switchesOf(other), otherBefore);
    }
  }
}

// ---- Sounds and particles ------------------------------------------------

TEST(MavrelFeedback, ParticleMembersPlayTheirSoundAndBursts) {
  struct Case {
    const char* name;
    void (*member)();
    std::set<std::string> sounds, bursts;
  };
  // All three members fire "last_2 (1)". The second and third share one sound, so only the burst
  // of particles_set_2 tells them apart.
  const Case cases[] = {
      {"particles_1", &mavrel::particles_1, {"particle_1"}, {"particles_set_1", "last_2 (1)"}},
      {"particles_2", &mavrel::particles_2, {"particles_3"}, {"particles_set_2", "last_2 (1)"}},
      {"particles_3", &mavrel::particles_3, {"particles_3"}, {"last_2 (1)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig(effectNodes() + soundNodes());
    ASSERT_TRUE(rig.loaded);
    c.member();
    // Read straight after the call with no frame in between, so a short clip or burst cannot have
    // ended yet.
    EXPECT_EQ(sounding(rig.e), c.sounds);
    EXPECT_EQ(bursting(rig.e), c.bursts);
  }
}

TEST(MavrelFeedback, PraisePlaysItsRecordedLine) {
  Rig rig(soundNodes());
  ASSERT_TRUE(rig.loaded);
  for (const Praise& p : kPraise) {
    SCOPED_TRACE(p.name);
    p.member();
    EXPECT_EQ(sounding(rig.e), std::set<std::string>{p.name});
    // Stopped by hand because no time passes in the loop; otherwise this line would still be in
    // the next set.
    rig.e.require(p.name).require<AudioSource>().stop();
  }
}

TEST(MavrelFeedback, ClickDrawsEveryOneOfTheEighteenEvenly) {
  Rig rig(clickNodes());
  ASSERT_TRUE(rig.loaded);
  constexpr int kPerName = 200;
  // Eighteen names at 200 each make 3600 draws.
  const int draws = kPerName * static_cast<int>(kClicks.size());
  std::map<std::string, int> seen;
  for (int i = 0; i < draws; ++i) {
    mavrel::click();
    const auto playing = sounding(rig.e);
    // One name per draw is required, so the tally adds up to the number of draws, as the statistic
    // below assumes.
    ASSERT_EQ(playing.size(), 1u) << "draw " << i;
    ++seen[*playing.begin()];
    rig.e.require(*playing.begin()).require<AudioSource>().stop();
  }
  double chi2 = 0;
  for (const std::string& name : kClicks) {
    // Indexing the map adds a zero entry for a name that was never drawn. The size check after the
    // loop can therefore fail only when a name outside the list was heard.
    EXPECT_GT(seen[name], 0) << name << " never came up";
    // Deviation from the expected 200: a name drawn 220 times adds 20 * 20 / 200 = 2 to the sum.
    const double d = seen[name] - kPerName;
    chi2 += d * d / kPerName;
  }
  EXPECT_EQ(seen.size(), kClicks.size());
  // 17 degrees of freedom: a fair draw stays under 40.8 but once in a thousand runs.
  EXPECT_LT(chi2, 40.8);
}

TEST(MavrelFeedback, HitTwiceMovesTheOneHitToTheSecondTarget) {
  for (const auto& [formName, form] : kForms) {
    SCOPED_TRACE(formName);
    const Overloads hits = both([](auto pick) {
      mavrel::hit(pick("Target"));
      mavrel::hit(pick("Other"));
    });
    Rig rig(transformNodes() + effectNodes());
    ASSERT_TRUE(rig.loaded);
    (hits.*form)(rig.e);
    int hitCount = 0;
    // Counts objects one by one, since the name set used by bursting() would merge a second Hit_03
    // with the first.
    walkActive(rig.e, [&](Object& o) { hitCount += o.name() == "Hit_03"; });
    EXPECT_EQ(hitCount, 1);
    Object& hit = rig.e.require("Hit_03");
    // In world terms Hit_03 has to sit on Other, although its own parent is offset by -2 in x.
    expectNear(hit.position(), kOtherWorld, "Hit_03 in the world");
    // No frame has run, so the first five particles are still alive and the second burst has to
    // add to them, not replace them.
    EXPECT_EQ(hit.require<ParticleSystem>().aliveCount(), 10u);  // two bursts of five
    EXPECT_EQ(bursting(rig.e), std::set<std::string>{"Hit_03"});
  }
}

// A missing object or component throws where it is needed; what came before stays done.
TEST(MavrelFeedback, MissingObjectThrowsAtItsStepAfterTheEarlierOnes) {
  // These helpers return an edit applied to the node list before the scene text is built, so the
  // object is missing from the start. They affect each node with the given name.
  const auto omit = [](const char* name) {
    return [name](Nodes& n) { std::erase_if(n, [&](const SceneNode& s) { return s.name == name; }); };
  };
  const auto deactivate = [](const char* name) {
    return [name](Nodes& n) {
      for (auto& s : n)
        if (s.name == name) s.active = false;
    };
  };
  // Clearing the body leaves an object that can be found by name but has no component, a different
  // failure from a missing object.
  const auto strip = [](const char* name) {
    return [name](Nodes& n) {
      for (auto& s : n)
        if (s.name == name) s.body.clear();
    };
  };
  struct Case {
    const char* name;
    std::function<void(Nodes&)> edit;
    std::function<void()> call;
    // Shows the order of the steps: sound, then the member's own set, then "last_2 (1)". Losing
    // that last one in particles_2 therefore leaves both the sound and particles_set_2 playing.
    std::set<std::string> sounds, bursts;  // played before the throw
  };
  const Case cases[] = {
      {"particles_1 without particles_set_1", omit("particles_set_1"), &mavrel::particles_1, {"particle_1"}, {}},
      {"particles_1 with particles_set_1 inactive", deactivate("particles_set_1"), &mavrel::particles_1,
       {"particle_1"}, {}},
      {"particles_1 with particles_set_1 lacking particles", strip("particles_set_1"), &mavrel::particles_1,
       {"particle_1"}, {}},
      {"particles_2 without last_2 (1)", omit("last_2 (1)"), &mavrel::particles_2, {"particles_3"},
       {"particles_set_2"}},
      {"particles_3 without its sound", omit("particles_3"), &mavrel::particles_3, {}, {}},
      {"a praise line missing", omit("Fantastic"), &mavrel::fantastic, {}, {}},
      {"hit without Hit_03", omit("Hit_03"), [] { mavrel::hit("Target"); }, {}, {}},
      {"hit on nobody", [](Nodes&) {}, [] { mavrel::hit("Nobody"); }, {}, {}},
      {"col_on without a collider", [](Nodes&) {}, [] { mavrel::col_on("Target"); }, {}, {}},
      {"move_to towards nobody", [](Nodes&) {}, [] { mavrel::move_to("Rozo", "Nobody", 1); }, {}, {}},
      {"shake_z on an inactive object", deactivate("Rurav"), [] { mavrel::shake_z("Rurav", 10, 1); }, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Begins with the full set of nodes in every case, so the throw can only come from the edit or
    // from the target named in the call.
    Nodes nodes = transformNodes() + effectNodes() + soundNodes();
    c.edit(nodes);
    Rig rig(nodes);
    // The edited scene still has to load; the absence must surface at the call and not here.
    ASSERT_TRUE(rig.loaded);
    EXPECT_THROW(c.call(), MissingObjectError);
    EXPECT_EQ(sounding(rig.e), c.sounds);
    EXPECT_EQ(bursting(rig.e), c.bursts);
    // A motion that cannot find its objects must not leave a tween behind.
    EXPECT_EQ(rig.tweens(), 0u);
    // Skipped when the case removed Hit_03. Elsewhere it has to be at its local origin, so a hit
    // on nobody fails before moving it.
    if (const Object* hit = rig.e.find("Hit_03")) expectNear(hit->localPosition(), {}, "Hit_03 untouched");
  }
}

}  // namespace
