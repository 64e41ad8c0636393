#pragma once
// Scene files: plain text a person can read and diff.
//
//   # a comment
//   [node name="Rozo" parent="Characters" active=true]
//   position = (1, 1.2, 0)
//   scale = (0.8, 0.8, 0.8)
//
//   [component type="SpriteRenderer"]
//   sprite = res("art/rozo/body.svg")
//   sortingOrder = 3
//
// A [node] block makes an object under `parent` (a path from the scene's
// roots); the [component] blocks after it add components to it. Field values
// are numbers, true/false, "text", (x, y, z), [lists], {records = ...},
// null, node("path"), comp("path", "Type"), res("asset path") and, for control
// wiring, call("path", "Type.Method"[, argument]). A root node with
// template=true is not built; code copies it with Engine::instantiate.
//
//   [instance scene="generated/rozo_layers.scene" name="Art" parent="Characters/Rozo"]
//   scale = (0.8, 0.8, 1)
//
// An [instance] block puts the one root of another scene file (named from the
// scenes folder) here, with its subtree; name, active, position, rotation and
// scale, where given, replace the root's own. [component] blocks after it add
// components to that root, and [component type="T" override=true] sets fields
// of the root's component of type T. Paths inside a file name its own objects;
// a path that starts with "/" names an object from the roots of the scene
// being loaded, which is how an instanced file wires to its surroundings.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/base/math.h"
#include "platform/base/value.h"

namespace plat {

// The name of the file a block was read from, for error lines; one copy
// for all the blocks of a file.
using SourceFile = std::shared_ptr<const std::string>;

struct ComponentDesc {
  SourceFile file;
  std::string type;
  bool enabled = true;
  bool isOverride = false;  // sets fields of an instanced root's component
  int line = 0;
  std::vector<std::pair<std::string, Value>> fields;
};

struct NodeDesc {
  SourceFile file;
  std::string name;  // empty on an instance that keeps the root's name
  std::string parent;  // path, empty for a root
  bool active = true;
  bool isTemplate = false;
  Vec3 position{};
  Vec3 rotation{};
  Vec3 scale{1, 1, 1};
  int line = 0;
  std::vector<ComponentDesc> components;
  // An [instance] block: the scene file it instances and which of the
  // properties above were given.
  std::string instance;
  bool hasActive = false, hasPosition = false, hasRotation = false, hasScale = false;
};

struct SceneDesc {
  std::string file;
  std::vector<NodeDesc> nodes;
};

// Reading failed: the error line names the file, the line and what is wrong.
class SceneError : public std::exception {
 public:
  explicit SceneError(std::string msg) : msg_(std::move(msg)) {}
  const char* what() const noexcept override { return msg_.c_str(); }

 private:
  std::string msg_;
};

SceneDesc parseScene(std::string_view text, const std::string& file);

}  // namespace plat
