/*
 * Runs ready-made effects on scene objects: move, rotate and scale tweens, component switches,
 * particle bursts and sounds. Most effects come in two forms: the one taking an Object does the
 * work, and the one taking a name looks the object up and forwards to it. Tweens are described by
 * a hash of named settings, mostly completed by one helper, and handed to the tween library.
 * Sounds and particles are reached through scene objects with fixed names, so those objects have
 * to be in the scene when the effect is called.
 */
#include "feedback/mavrel.h"

#include <array>

#include "platform/anim/hash_tween.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/render/particles.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/sprite_button.h"

namespace mavrel_namespace {

using plat::Object;
using plat::htween::Hash;
namespace htween = plat::htween;

namespace {

// The lookup is made anew on each call, in the engine current at that moment; no reference is held
// between calls.
Object& named(const std::string& name) { return plat::Engine::current().require(name); }

void playSound(const std::string& name) { named(name).require<plat::AudioSource>().play(); }
void playParticles(const std::string& name) { named(name).require<plat::ParticleSystem>().play(); }

// Works on its own copy of the hash and adds the settings the tweens share, so callers name only
// the axes they change. move_x(str, 3, 2) ends up with x 3, time 2, linear easing and loop type
// "none".
Hash timed(Hash h, float t, const char* loop) {
  h.emplace("time", t);
  h.emplace("easetype", "linear");
  h.emplace("looptype", loop);
  return h;
}

}  // namespace

void mavrel::move(Object& str, float val_1, float val_2, float t) {
  htween::moveTo(str, timed({{"x", val_1}, {"y", val_2}}, t, "none"));
}
void mavrel::move_x(Object& str, float val, float t) { htween::moveTo(str, timed({{"x", val}}, t, "none")); }
void mavrel::move_y(Object& str, float val, float t) { htween::moveTo(str, timed({{"y", val}}, t, "none")); }
void mavrel::rotate(Object& str, float val, float t) { htween::rotateTo(str, timed({{"z", val}}, t, "none")); }
// Built without the shared helper because it gives a speed in place of a duration. With loop type
// "loop" it has no end of its own.
void mavrel::rotate_by(Object& str, float val) {
  htween::rotateBy(str, {{"z", val}, {"speed", 700.0f}, {"easetype", "linear"}, {"looptype", "loop"}});
}
void mavrel::scale(Object& str, float val_1, float val_2, float t) {
  htween::scaleTo(str, timed({{"x", val_1}, {"y", val_2}}, t, "none"));
}
void mavrel::scale_x(Object& str, float val, float t) { htween::rotateTo(str, timed({{"x", val}}, t, "none")); }
void mavrel::scale_y(Object& str, float val, float t) { htween::scaleTo(str, timed({{"y", val}}, t, "none")); }
// A rotation with loop type "loop": t is the length of one pass, not of the whole effect, which
// goes on repeating.
void mavrel::shake(Object& str, float val_1, float val_2, float t) {
  htween::rotateTo(str, timed({{"x", val_1}, {"y", val_2}}, t, "loop"));
}
void mavrel::shake_x(Object& str, float val, float t) { htween::rotateTo(str, timed({{"x", val}}, t, "loop")); }
void mavrel::shake_y(Object& str, float val, float t) { htween::rotateTo(str, timed({{"y", val}}, t, "loop")); }
void mavrel::shake_z(Object& str, float val, float t) { htween::rotateTo(str, timed({{"z", val}}, t, "loop")); }
// Swings between the object's present scale and 0.8 on x and y, half a second each way, without an
// end of its own.
void mavrel::pop_up(Object& str) { htween::scaleTo(str, timed({{"x", 0.8f}, {"y", 0.8f}}, 0.5f, "pingpong")); }
// Goes to scale 1 in a tenth of a second, not to the scale held before pop_up; an object that
// began at 1.5 ends at 1.
void mavrel::pop_Stop(Object& str) { htween::scaleTo(str, timed({{"x", 1.0f}, {"y", 1.0f}}, 0.1f, "none")); }
void mavrel::move_path(Object& obj, const std::string& path_name, float t) {
  htween::moveTo(obj, timed({{"path", path_name}}, t, "none"));
}
// The target's position is read at the call, so the tween heads for where ob2 was then.
void mavrel::move_to(Object& ob, Object& ob2, float t) {
  htween::moveTo(ob, timed({{"position", ob2.position()}}, t, "none"));
}

void mavrel::move(const std::string& str, float val_1, float val_2, float t) { move(named(str), val_1, val_2, t); }
void mavrel::move_x(const std::string& str, float val, float t) { move_x(named(str), val, t); }
void mavrel::move_y(const std::string& str, float val, float t) { move_y(named(str), val, t); }
void mavrel::rotate(const std::string& str, float val, float t) { rotate(named(str), val, t); }
void mavrel::rotate_by(const std::string& str, float val) { rotate_by(named(str), val); }
void mavrel::scale(const std::string& str, float val_1, float val_2, float t) { scale(named(str), val_1, val_2, t); }
void mavrel::scale_x(const std::string& str, float val, float t) { scale_x(named(str), val, t); }
void mavrel::scale_y(const std::string& str, float val, float t) { scale_y(named(str), val, t); }
void mavrel::shake(const std::string& str, float val_1, float val_2, float t) { shake(named(str), val_1, val_2, t); }
void mavrel::shake_x(const std::string& str, float val, float t) { shake_x(named(str), val, t); }
void mavrel::shake_y(const std::string& str, float val, float t) { shake_y(named(str), val, t); }
void mavrel::shake_z(const std::string& str, float val, float t) { shake_z(named(str), val, t); }
void mavrel::pop_up(const std::string& str) { pop_up(named(str)); }
void mavrel::pop_Stop(const std::string& str) { pop_Stop(named(str)); }
void mavrel::move_path(const std::string& obj, const std::string& path_name, float t) {
  move_path(named(obj), path_name, t);
}
void mavrel::move_to(const std::string& ob, const std::string& ob2, float t) {
  // The mover is looked up first: with both missing, it is the one reported.
  Object& target = named(ob);
  // C++ leaves the order of evaluating arguments open, so two lookups inside one call could run
  // either way round; the local above fixes it.
  move_to(target, named(ob2), t);
}

// The switches from here on touch one component and leave the object itself active. That component
// has to be present, since it is required and not merely looked for.
void mavrel::col_on(Object& str) { str.require<plat::BoxCollider2D>().setEnabled(true); }
void mavrel::col_off(Object& str) { str.require<plat::BoxCollider2D>().setEnabled(false); }
void mavrel::but_on(Object& str) { str.require<plat::SpriteButton>().setEnabled(true); }
void mavrel::but_off(Object& str) { str.require<plat::SpriteButton>().setEnabled(false); }
void mavrel::sprite_on(Object& str) { str.require<plat::SpriteRenderer>().setEnabled(true); }
void mavrel::sprite_off(Object& str) { str.require<plat::SpriteRenderer>().setEnabled(false); }
void mavrel::layer(Object& str, int n) { str.require<plat::SpriteRenderer>().setSortingOrder(n); }
void mavrel::col_on(const std::string& str) { col_on(named(str)); }
void mavrel::col_off(const std::string& str) { col_off(named(str)); }
void mavrel::but_on(const std::string& str) { but_on(named(str)); }
void mavrel::but_off(const std::string& str) { but_off(named(str)); }
void mavrel::sprite_on(const std::string& str) { sprite_on(named(str)); }
void mavrel::sprite_off(const std::string& str) { sprite_off(named(str)); }
void mavrel::layer(const std::string& str, int n) { layer(named(str), n); }

// The particle methods share the "last_2 (1)" system. The space and the bracketed number are part
// of the object's name and must match the scene exactly.
void mavrel::particles_1() {
  playSound("particle_1");
  playParticles("particles_set_1");
  playParticles("last_2 (1)");
}
void mavrel::particles_2() {
  playSound("particles_3");
  playParticles("particles_set_2");
  playParticles("last_2 (1)");
}
void mavrel::particles_3() {
  playSound("particles_3");
  playParticles("last_2 (1)");
}

// One "Hit_03" system serves every hit. It is moved before it plays, so that the burst starts at
// ob and not at the place of the previous hit.
void mavrel::hit(Object& ob) {
  named("Hit_03").setPosition(ob.position());
  playParticles("Hit_03");
}
void mavrel::hit(const std::string& ob) { hit(named(ob)); }

// The texts are names of scene objects that carry an audio source, not of clips, and can differ
// from the method's name: good_job plays "Great job".
void mavrel::amazing() { playSound("Amazing"); }
void mavrel::amazing_u() { playSound("Amazing you did it"); }
void mavrel::fantastic() { playSound("Fantastic"); }
void mavrel::good_job() { playSound("Great job"); }
void mavrel::nice() { playSound("Nice work"); }
void mavrel::very_good() { playSound("Very good"); }
void mavrel::outstanding() { playSound("Outstanding"); }
void mavrel::splendid() { playSound("Splendid"); }

void mavrel::click() {
  // Object names again, so the hyphens, the underscores and the one capital C have to stay as they
  // are.
  static constexpr std::array<const char*, 18> kClicks = {
      "click-1", "click-2", "click-3",  "click-4",  "click-5",  "click-6",  "click-7", "click-8", "click-9",
      "click-10", "click-11", "Click-12", "click_1", "click_2", "click_3", "click_4", "click_5", "click_6"};
  // Counts on an upper bound that is left out: draws run from 1 to 18 and become indices 0 to 17.
  // A draw of 1 gives "click-1", 13 gives "click_1" and 18 gives "click_6". A longer list needs
  // both the array size and the 19 raised.
  const int draw = plat::Engine::current().random().range(1, 19);
  playSound(kClicks[static_cast<size_t>(draw - 1)]);
}

namespace {
// Takes the target by Ref: the routine may start after the object is gone.
plat::Routine callOut(plat::Ref<Object> target) {
  // The wait counts from the start of this one-second move, so the object rests at y 1 for about a
  // second before it leaves for y 4, and the whole call-out takes about three.
  htween::moveTo(*target, {{"y", 1.0f}, {"time", 1.0f}, {"easetype", "spring"}, {"looptype", "none"}});
  co_await plat::wait(2.0);
  htween::moveTo(*target, {{"y", 4.0f}, {"time", 1.0f}, {"easetype", "spring"}, {"looptype", "none"}});
}
}  // namespace

// The coroutine is a separate function because a coroutine keeps its parameters as they are
// declared: an Object& would stay a bare reference across the wait, whereas the Ref is held by
// value.
plat::Routine mavrel::call_out_fun(Object& obj) { return callOut(plat::Ref<Object>(&obj)); }

}  // namespace mavrel_namespace
