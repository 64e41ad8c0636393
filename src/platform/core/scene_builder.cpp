/*
 * Turns a scene description into a tree of objects that is not yet part of the running scene,
 * either the whole scene without its templates or a copy of one template. Building takes two
 * passes: the first creates objects and components and links children to parents, the second sets
 * the component fields. The path map filled in the first pass serves both parent lookup and the
 * object references that fields resolve. Problems with the description surface as SceneError,
 * which aborts the build.
 */
#include "platform/core/scene_builder.h"

#include "platform/core/engine.h"

namespace plat {

namespace {
bool underPath(const std::string& path, const std::string& root) {
  // The slash check stops mere prefixes: "Menu/Item" is under "Menu", but "MenuBar" is not,
  // because its character at index 4 is 'B'.
  return path == root || (path.size() > root.size() && path.compare(0, root.size(), root) == 0 &&
                          path[root.size()] == '/');
}
std::string nodePath(const NodeDesc& n) { return n.parent.empty() ? n.name : n.parent + "/" + n.name; }
}  // namespace

std::string SceneBuilder::at(const std::string& file, int line) { return file + ":" + std::to_string(line) + ": "; }

std::vector<std::unique_ptr<Object>> SceneBuilder::buildScene() { return build(nullptr); }

std::unique_ptr<Object> SceneBuilder::buildTemplate(const std::string& name) {
  // Set before building, since references are resolved while fields are being set.
  resolveInLiveScene_ = true;
  auto roots = build(&name);
  if (roots.empty()) throw SceneError(desc_.file + ": no template named \"" + name + "\"");
  return std::move(roots.front());
}

Object* SceneBuilder::resolveObject(std::string_view path) {
  auto it = byPath_.find(std::string(path));
  // Objects of this build take precedence, so a reference inside a template reaches its own copy
  // before a live object with the same path.
  if (it != byPath_.end()) return it->second;
  return resolveInLiveScene_ ? engine_.findByPath(path) : nullptr;
}

std::vector<std::unique_ptr<Object>> SceneBuilder::build(const std::string* templateName) {
  std::vector<std::unique_ptr<Object>> roots;
  std::vector<std::string> templates;
  for (const NodeDesc& n : desc_.nodes)
    if (n.isTemplate) {
      if (!n.parent.empty()) throw SceneError(at(*n.file, n.line) + n.name + ": only root nodes can be templates");
      templates.push_back(n.name);
    }
  auto inTemplate = [&](const std::string& path) {
    for (const auto& t : templates)
      if (underPath(path, t)) return true;
    return false;
  };

  struct Made {
    const NodeDesc* node;
    std::string path;
    Object* obj;
  };
  std::vector<Made> made;
  for (const NodeDesc& n : desc_.nodes) {
    std::string path = nodePath(n);
    // A template build keeps that template's subtree; a scene build leaves out the subtrees of all
    // templates.
    if (templateName ? !underPath(path, *templateName) : inTemplate(path)) continue;
    if (!n.instance.empty()) throw SceneError(at(*n.file, n.line) + path + ": instance was not expanded");
    auto obj = std::make_unique<Object>(engine_, n.name);
    obj->buildActive(n.active, BuildKey());
    obj->setLocalPosition(n.position);
    obj->setLocalEulerAngles(n.rotation);
    obj->setLocalScale(n.scale);
    for (const ComponentDesc& cd : n.components) {
      // An override creates nothing; its fields are applied in the second pass.
      if (cd.isOverride) continue;
      const TypeInfo* type = registry::find(cd.type);
      if (!type) throw SceneError(at(*cd.file, cd.line) + path + ": unknown component " + cd.type);
      obj->buildComponent(type->create(), cd.enabled, BuildKey());
    }
    Object* raw = obj.get();
    if (n.parent.empty()) {
      roots.push_back(std::move(obj));
    } else {
      auto parent = byPath_.find(n.parent);
      // Parents are looked up among objects already made, so a parent must be listed before its
      // children.
      if (parent == byPath_.end()) throw SceneError(at(*n.file, n.line) + path + ": parent \"" + n.parent + "\" not found");
      parent->second->buildChild(std::move(obj), BuildKey());
    }
    byPath_.emplace(path, raw);  // the first of equal paths wins
    made.push_back({&n, std::move(path), raw});
  }

  // Fields wait until all objects exist, so one can refer to an object listed later.
  for (const Made& m : made) {
    const auto& components = m.obj->components();
    // Counts the non-override entries handled so far, which matches the order in which the first
    // pass added components. For entries X, override X, Y: X takes index 0, the override searches
    // index 0 alone, and Y takes index 1. An override therefore has to follow the component it
    // changes.
    size_t built = 0;
    for (const ComponentDesc& cd : m.node->components) {
      // An override sets more fields of the first component of its type.
      Component* target = nullptr;
      if (cd.isOverride) {
        for (size_t i = 0; i < built && !target; ++i)
          if (components[i]->type().name == cd.type) target = components[i].get();
        if (!target) throw SceneError(at(*cd.file, cd.line) + m.path + ": no " + cd.type + " to override");
      } else {
        target = components[built++].get();
      }
      Component& c = *target;
      for (const auto& field : cd.fields) {
        // Plain references: clang 14 cannot capture structured bindings.
        const auto& key = field.first;
        const auto& value = field.second;
        // Only a refusal needs the place spelled out.
        auto where = [&] { return at(*cd.file, value.line) + m.path + ": " + cd.type + "." + key; };
        const FieldInfo* f = c.type().field(key);
        if (!f) throw SceneError(where() + ": unknown field");
        try {
          f->set(c, value, *this);
        } catch (const std::exception& e) {
          // Rewraps whatever the setter throws, such as a decoding or range error, with the file,
          // line, object path and field name.
          throw SceneError(where() + ": " + e.what());
        }
      }
    }
  }
  return roots;
}

}  // namespace plat
