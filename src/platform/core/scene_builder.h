#pragma once
// Turns a parsed scene into objects and components. Everything is checked
// before anything goes live: a faulty scene throws SceneError and leaves the
// running scene untouched.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/value_codec.h"
#include "platform/scene/scene_file.h"

namespace plat {

class Engine;
class Object;

class SceneBuilder : public LoadContext {
 public:
  SceneBuilder(Engine& engine, const SceneDesc& desc) : engine_(engine), desc_(desc) {}

  // The scene's roots, templates left out.
  std::vector<std::unique_ptr<Object>> buildScene();
  // A fresh copy of the template with this root name.
  std::unique_ptr<Object> buildTemplate(const std::string& name);

  Engine& engine() override { return engine_; }
  Object* resolveObject(std::string_view path) override;

 private:
  std::vector<std::unique_ptr<Object>> build(const std::string* templateName);
  // "file:line: ", the start of an error line.
  static std::string at(const std::string& file, int line);

  Engine& engine_;
  const SceneDesc& desc_;
  std::unordered_map<std::string, Object*> byPath_;
  bool resolveInLiveScene_ = false;
};

}  // namespace plat
