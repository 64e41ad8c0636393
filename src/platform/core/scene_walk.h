#pragma once
// Visits the objects active in the hierarchy in scene order (parents before
// children, siblings in order): the order ties in drawing are broken by.
#include "platform/core/engine.h"
#include "platform/core/object.h"

namespace plat {

template <class F>
void walkActive(Object& obj, F&& visit) {
  if (obj.destroyed() || !obj.activeSelf()) return;
  visit(obj);
  for (size_t i = 0; i < obj.childCount(); ++i) walkActive(*obj.child(i), visit);
}

template <class F>
void walkActive(const Engine& engine, F&& visit) {
  for (const auto& root : engine.roots())
    if (root->inScene()) walkActive(*root, visit);
}

}  // namespace plat
