#pragma once
// Proof of being the scene builder. The calls that set up an object before it
// goes live take one; only the builder can make it, so nothing else reaches
// past the lifecycle that way.
namespace plat {

class SceneBuilder;

class BuildKey {
  friend class SceneBuilder;
  BuildKey() = default;
};

}  // namespace plat
