#pragma once
// One-call shortcuts for scene scripts: moves, rotations, scales, swings,
// pulses and paths (each one hash-tween request with fixed easing and loop),
// component switches, particle bursts and recorded feedback sounds, found by
// scene-object name. Every member that acts on a target comes in two forms:
// the target's name, or the object itself. A missing object or component
// throws plat::MissingObjectError at the step that needs it; steps already
// taken stay done.
#include <string>

#include "platform/core/object.h"
#include "platform/core/routine.h"

namespace mavrel_namespace {

class mavrel {
 public:
  mavrel() = default;

  static void move(const std::string& str, float val_1, float val_2, float t);
  static void move(plat::Object& str, float val_1, float val_2, float t);
  static void move_x(const std::string& str, float val, float t);
  static void move_x(plat::Object& str, float val, float t);
  static void move_y(const std::string& str, float val, float t);
  static void move_y(plat::Object& str, float val, float t);
  static void rotate(const std::string& str, float val, float t);
  static void rotate(plat::Object& str, float val, float t);
  static void rotate_by(const std::string& str, float val);
  static void rotate_by(plat::Object& str, float val);
  static void scale(const std::string& str, float val_1, float val_2, float t);
  static void scale(plat::Object& str, float val_1, float val_2, float t);
  // Rotates about x: the kit has always done so under this name.
  static void scale_x(const std::string& str, float val, float t);
  static void scale_x(plat::Object& str, float val, float t);
  static void scale_y(const std::string& str, float val, float t);
  static void scale_y(plat::Object& str, float val, float t);
  static void shake(const std::string& str, float val_1, float val_2, float t);
  static void shake(plat::Object& str, float val_1, float val_2, float t);
  static void shake_x(const std::string& str, float val, float t);
  static void shake_x(plat::Object& str, float val, float t);
  static void shake_y(const std::string& str, float val, float t);
  static void shake_y(plat::Object& str, float val, float t);
  static void shake_z(const std::string& str, float val, float t);
  static void shake_z(plat::Object& str, float val, float t);
  static void pop_up(const std::string& str);
  static void pop_up(plat::Object& str);
  static void pop_Stop(const std::string& str);
  static void pop_Stop(plat::Object& str);
  static void move_path(const std::string& obj, const std::string& path_name, float t);
  static void move_path(plat::Object& obj, const std::string& path_name, float t);
  static void move_to(const std::string& ob, const std::string& ob2, float t);
  static void move_to(plat::Object& ob, plat::Object& ob2, float t);

  static void col_on(const std::string& str);
  static void col_on(plat::Object& str);
  static void col_off(const std::string& str);
  static void col_off(plat::Object& str);
  static void but_on(const std::string& str);
  static void but_on(plat::Object& str);
  static void but_off(const std::string& str);
  static void but_off(plat::Object& str);
  static void sprite_on(const std::string& str);
  static void sprite_on(plat::Object& str);
  static void sprite_off(const std::string& str);
  static void sprite_off(plat::Object& str);
  static void layer(const std::string& str, int n);
  static void layer(plat::Object& str, int n);

  static void particles_1();
  static void particles_2();
  static void particles_3();
  static void hit(const std::string& ob);
  static void hit(plat::Object& ob);
  static void amazing();
  static void amazing_u();
  static void fantastic();
  static void good_job();
  static void nice();
  static void very_good();
  static void outstanding();
  static void splendid();
  static void click();

  // Not started: the caller starts it on a component of its own.
  static plat::Routine call_out_fun(plat::Object& obj);
};

}  // namespace mavrel_namespace
