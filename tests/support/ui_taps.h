#pragma once
// Where a player's finger lands on a control: its centre, in design pixels
// (from the top left, as presses are given).
#include <optional>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/ui/ui.h"

namespace testing_support {

// nullopt when the control is not on a canvas.
inline std::optional<plat::Vec2> designCentre(plat::Engine& engine, plat::Object& control) {
  const auto hit = engine.service<plat::Ui>().locate(control, {0, 0});
  if (!hit) return std::nullopt;
  const plat::Vec2 mid = (hit->box.min + hit->box.max) * 0.5f;
  const plat::Vec3 c = hit->box.toCanvas.transformPoint({mid.x, mid.y, 0});
  return plat::Vec2{c.x, 1280 - c.y};
}

}  // namespace testing_support
