#pragma once
// A tween: glides its object to a point, then grows it a little when it
// arrives (the completion action).
#include "platform/base/math.h"
#include "platform/core/component.h"

class Glider : public plat::Component {
  PLAT_COMPONENT(Glider)
 public:
  PLAT_FIELD(plat::Vec3, to);
  PLAT_FIELD(float, seconds) = 1.0f;

  bool arrived() const { return arrived_; }

 protected:
  void start() override;

 private:
  bool arrived_ = false;
};
