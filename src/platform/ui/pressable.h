#pragma once
// What a pointer can press. Input finds the pressable under the pointer and
// drives it; how a control looks and what it fires is the control's own
// business, so a new kind of control needs no change to Input.
#include "platform/base/math.h"

namespace plat {

class Pressable {
 public:
  virtual ~Pressable() = default;
  // Whether a press reaches it now. On screen one that does not still
  // covers what lies below it.
  virtual bool takesRay() const = 0;
  // The pointer went down on it.
  virtual void onPress() = 0;
  // Where the pointer is while it stays down (design pixels, y down); also
  // sent once right after onPress().
  virtual void onDrag(Vec2 point) { (void)point; }
  // The pointer came up; `over` tells whether it was still on this control.
  virtual void onRelease(bool over) = 0;
};

// A pressable in the world finds its own hits; on screen the UI's
// rectangles decide. World controls never become the selected control.
class WorldPressable : public Pressable {
 public:
  // Whether the world point lies on it, and its drawing order there (the
  // highest wins, the later in scene order on ties).
  virtual bool hitWorld(Vec2 world, int& order) const = 0;
};

}  // namespace plat
