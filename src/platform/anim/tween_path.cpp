/*
 * Offers the path to the engine's HashTweens service while the component is enabled, and collects
 * the nodes' world positions anew at every points call.
 */
#include "platform/anim/tween_path.h"

#include "platform/anim/hash_tween.h"
#include "platform/core/engine.h"

namespace plat {

PLAT_REGISTER(TweenPath);

std::vector<Vec3> TweenPath::points() const {
  std::vector<Vec3> out;
  out.reserve(nodes_.size());
  for (const auto& n : nodes_) out.push_back(n->position());
  return out;
}

void TweenPath::onEnable() { engine().service<HashTweens>().addScenePath(*this); }

void TweenPath::onDisable() {
  if (auto* s = engine().findService<HashTweens>()) s->removeScenePath(*this);
}

}  // namespace plat
