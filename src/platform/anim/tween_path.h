#pragma once
// A named path laid out in a scene: its nodes are objects, read where they
// stand when a request uses the path.
//   [component type="TweenPath"]
//   pathName = "BirdLoop"
//   nodes = [node("Paths/P1"), node("Paths/P2"), node("Paths/P3")]
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace plat {

class TweenPath : public Component {
  PLAT_COMPONENT(TweenPath)
 public:
  const std::string& pathName() const { return pathName_; }
  bool empty() const { return nodes_.empty(); }

  // World positions; a destroyed node is a MissingObjectError.
  std::vector<Vec3> points() const;

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  PLAT_FIELD(std::string, pathName_);
  PLAT_FIELD(std::vector<Ref<Object>>, nodes_);
};

}  // namespace plat
