/*
 * Replaces each instance block by the nodes of the file it names, leaving one flat list. expand()
 * and place() call each other, one round for each nested file, with a stack of file names to stop
 * loops. Paths are rewritten on the way back up, level by level, from the file's own root to the
 * place of the instance. Those with a leading "/" pass through untouched and lose the slash at the
 * very end, in expandInstances().
 */
#include "platform/scene/scene_instances.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/base/read_file.h"

namespace plat {

namespace {

// Deeper than any real scene; stops a chain of files that never ends.
constexpr size_t kMaxDepth = 16;

std::string at(const std::string& file, int line) { return file + ":" + std::to_string(line) + ": "; }

bool startsWith(const std::string& s, const std::string& prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

// Calls f on the path of every node(...), comp(...) and call(...) inside v.
template <class F>
void forEachPath(Value& v, F& f) {
  // Only the first argument is a path; the loops below still search all arguments, so a node(...)
  // passed to a call(...) is found as well.
  if (v.kind == Value::Kind::Call && (v.s == "node" || v.s == "comp" || v.s == "call") && !v.items.empty() &&
      v.items[0].kind == Value::Kind::String)
    f(v.items[0].s, v.line);
  for (Value& item : v.items) forEachPath(item, f);
  for (auto& field : v.fields) forEachPath(field.second, f);
}

template <class F>
void forEachPath(NodeDesc& n, F&& f) {
  for (ComponentDesc& c : n.components)
    for (auto& field : c.fields) forEachPath(field.second, f);
}

class Expander {
 public:
  explicit Expander(const std::filesystem::path& dir) : dir_(dir) {}

  // The nodes of desc with every instance in place; paths stay in the file's
  // own terms, "/" paths as written.
  std::vector<NodeDesc> expand(std::vector<NodeDesc> nodes) {
    std::vector<NodeDesc> out;
    out.reserve(nodes.size());
    for (NodeDesc& n : nodes) {
      // An instance's nodes go in exactly where its block stood, which keeps the file's order.
      if (n.instance.empty()) out.push_back(std::move(n));
      else place(n, out);
    }
    return out;
  }

 private:
  void place(NodeDesc& inst, std::vector<NodeDesc>& out) {
    const std::string where = at(*inst.file, inst.line) + "instance of \"" + printable(inst.instance) + "\": ";
    // Compares names as written; the depth limit below ends a loop whose names differ in spelling.
    if (std::find(stack_.begin(), stack_.end(), inst.instance) != stack_.end())
      throw SceneError(where + "the file instances itself");
    if (stack_.size() >= kMaxDepth) throw SceneError(where + "instances nest too deep");
    // Nested files are also named from the scenes folder, not from the file that holds the block.
    const auto under = pathUnder(dir_, inst.instance);
    if (!under) throw SceneError(where + "not a path inside the scenes folder");
    const std::filesystem::path& file = *under;
    std::string why;
    const std::optional<std::string> text = readFile(file, &why);
    if (!text) throw SceneError(where + "cannot read " + file.string() + ": " + why);
    stack_.push_back(inst.instance);
    std::vector<NodeDesc> sub = expand(parseScene(*text, file.string()).nodes);
    stack_.pop_back();

    const auto roots = std::count_if(sub.begin(), sub.end(), [](const NodeDesc& n) { return n.parent.empty(); });
    // Nested instances are already flat here. An empty file has no roots, so the first test stops
    // it before front() is reached.
    if (roots != 1 || !sub.front().parent.empty())
      throw SceneError(where + "an instanced file has one root node, first");
    if (sub.front().isTemplate) throw SceneError(where + "the root of an instanced file cannot be a template");

    const std::string oldRoot = sub.front().name;
    const std::string newName = inst.name.empty() ? oldRoot : inst.name;
    // With root "Art", parent "Characters/Rozo" and name "Body", the path "Art/Arm" becomes
    // "Characters/Rozo/Body/Arm". Matching on "Art/" leaves a name such as "Artist" alone.
    const std::string newRoot = inst.parent.empty() ? newName : inst.parent + "/" + newName;
    auto move = [&](const std::string& file, int line, std::string& path) {
      if (startsWith(path, "/")) return;
      if (path == oldRoot || startsWith(path, oldRoot + "/")) {
        path = newRoot + path.substr(oldRoot.size());
        return;
      }
      throw SceneError(at(file, line) + "\"" + path +
                       "\" is not in this file; a path from the roots of the scene starts with \"/\"");
    };

    for (size_t i = 0; i < sub.size(); ++i) {
      NodeDesc& n = sub[i];
      // Must run before the instance's own components join the root below: their paths are in the
      // outer file's terms, and move() would refuse or wrongly rewrite them.
      forEachPath(n, [&](std::string& path, int line) { move(*n.file, line, path); });
      if (i == 0) {
        n.name = newName;
        n.parent = inst.parent;
        n.isTemplate = inst.isTemplate;
        if (inst.hasActive) n.active = inst.active;
        if (inst.hasPosition) n.position = inst.position;
        if (inst.hasRotation) n.rotation = inst.rotation;
        if (inst.hasScale) n.scale = inst.scale;
        for (ComponentDesc& c : inst.components) {
          // Components added earlier in this loop count too, so an override may follow a plain
          // component of its type in the same block. The override is appended as an entry of its
          // own, not merged here.
          const bool found = std::any_of(n.components.begin(), n.components.end(),
                                         [&](const ComponentDesc& own) { return !own.isOverride && own.type == c.type; });
          if (c.isOverride && !found)
            throw SceneError(at(*inst.file, c.line) + "the root of \"" + inst.instance + "\" has no " + c.type +
                             " to override");
          n.components.push_back(std::move(c));
        }
      } else {
        move(*n.file, n.line, n.parent);
      }
      out.push_back(std::move(n));
    }
  }

  const std::filesystem::path& dir_;
  std::vector<std::string> stack_;  // files being read, to catch one that instances itself
};

}  // namespace

void expandInstances(SceneDesc& desc, const std::filesystem::path& scenesDir) {
  const bool any = std::any_of(desc.nodes.begin(), desc.nodes.end(), [](const NodeDesc& n) { return !n.instance.empty(); });
  if (any) desc.nodes = Expander(scenesDir).expand(std::move(desc.nodes));
  // Runs once, after all levels are in place, and for scenes without instances too. Dropped any
  // earlier, the slash could no longer tell move() to leave the path alone.
  for (NodeDesc& n : desc.nodes)
    forEachPath(n, [](std::string& path, int) {
      if (startsWith(path, "/")) path.erase(0, 1);
    });
}

}  // namespace plat
