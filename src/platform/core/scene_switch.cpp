/*
 * Loads scenes and replaces the running one. A requested load only stores a name in pendingScene_;
 * the reading happens in loadSceneNow, which hands the text to loadSceneFromText. That method
 * parses, expands and builds the new objects first, and only then unloads the old scene, so a
 * refused scene changes nothing. The build list maps indices to names, and the scene-loaded
 * handlers run last, once the new objects are active.
 */
#include "platform/core/engine.h"

// Scene switching: the build list, loads by name or index, and the
// scene-loaded callbacks.
#include <algorithm>

#include "platform/base/memory.h"
#include "platform/base/read_file.h"
#include "platform/core/scene_builder.h"
#include "platform/scene/scene_file.h"
#include "platform/scene/scene_instances.h"

namespace plat {

// A name's build index is its position among the accepted lines, so comments, blank lines and
// dropped names take no index.
void Engine::readBuildList() {
  const std::filesystem::path file = config_.scenesDir / "build_list.txt";
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return;  // no scenes listed
  std::string why;
  const std::optional<std::string> text = readFile(file, &why);
  if (!text) {
    log::error("The build list " + file.string() + " cannot be read: " + why);
    return;
  }
  int lineNo = 0;
  size_t pos = 0;
  while (pos < text->size()) {
    // A last line without a newline makes find return npos; the clamp turns that into the text's
    // end, and pos then passes it and ends the loop.
    const size_t nl = std::min(text->find('\n', pos), text->size());
    std::string line = text->substr(pos, nl - pos);
    pos = nl + 1;
    ++lineNo;
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    // A scene is a file in the scenes folder: a name that is not one is dropped.
    if (!pathUnder(config_.scenesDir, line)) {
      log::error(file.string() + ":" + std::to_string(lineNo) + ": \"" + line +
                 "\" is not a scene name; line ignored");
      continue;
    }
    buildList_.push_back(line);
  }
}

void Engine::loadScene(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= sceneCount()) {
    log::error("Scene with build index " + std::to_string(buildIndex) + " is not in the build list");
    return;
  }
  loadScene(buildList_[static_cast<size_t>(buildIndex)]);
}

// A second request before the pending one is taken up replaces it.
void Engine::loadScene(std::string_view name) {
  pendingScene_ = std::string(name);
}

// Gives -1 for a scene loaded from outside the list; a name listed twice reports its first index.
int Engine::activeSceneIndex() const {
  auto it = std::find(buildList_.begin(), buildList_.end(), sceneName_);
  return it == buildList_.end() ? -1 : static_cast<int>(it - buildList_.begin());
}

bool Engine::loadSceneNow(std::string_view name) {
  const auto file = pathUnder(config_.scenesDir, std::string(name) + ".scene");
  if (!file) {
    log::error("Scene \"" + std::string(name) + "\" could not be loaded: not a scene name");
    return false;
  }
  std::string why;
  const std::optional<std::string> text = readFile(*file, &why);
  if (!text) {
    log::error("Scene \"" + std::string(name) + "\" could not be loaded: cannot read " + file->string() + ": " + why);
    return false;
  }
  return loadSceneFromText(*text, file->string(), std::string(name));
}

bool Engine::loadSceneFromText(std::string_view text, const std::string& fileLabel, const std::string& sceneName) {
  auto desc = std::make_unique<SceneDesc>();
  std::vector<std::unique_ptr<Object>> built;
  try {
    *desc = parseScene(text, fileLabel);
    expandInstances(*desc, config_.scenesDir);
    built = SceneBuilder(*this, *desc).buildScene();
  } catch (const SceneError& e) {
    log::error(std::string("Scene refused: ") + e.what());
    return false;
  }

  // Services hear of the unloading while the old objects still exist; the flush comes only after
  // each root that does not survive has been marked.
  for (Service* s : serviceOrder_) s->sceneUnloading();
  for (auto& root : roots_)
    if (!root->survivesLoads()) destroy(root.get());
  flushDestroyed();
  // The old scene's objects and the pictures only they held are gone.
  returnFreedMemory();

  currentDesc_ = std::move(desc);
  sceneName_ = sceneName;
  std::vector<Object*> fresh;
  for (auto& r : built) fresh.push_back(&adopt(std::move(r), nullptr));
  for (Object* root : fresh) {
    // Walks with an explicit stack. Children are pushed last to first, so a root with children A
    // and B pops A and its whole subtree before B, enlisting components in scene order.
    std::vector<Object*> stack{root};
    while (!stack.empty()) {
      Object* o = stack.back();
      stack.pop_back();
      for (auto& c : o->components()) enlist(*c);
      for (auto it = o->children().rbegin(); it != o->children().rend(); ++it) stack.push_back(it->get());
    }
  }
  // Activation waits until every new component is enlisted. A root can be destroyed while an
  // earlier one is activated, hence the check.
  for (Object* root : fresh)
    if (!root->destroyed() && root->activeSelf()) root->propagateActive(true, LifecycleKey());
  // Iterates over a copy, so a handler may subscribe or unsubscribe without upsetting the loop;
  // one removed meanwhile is still called this time.
  auto callbacks = sceneLoaded_;
  for (auto& [id, cb] : callbacks) {
    try {
      cb(sceneName_);
    } catch (const std::exception& e) {
      log::error(std::string("Exception in a scene-loaded handler: ") + e.what());
    }
  }
  return true;
}

int Engine::onSceneLoaded(std::function<void(const std::string&)> callback) {
  sceneLoaded_.emplace_back(nextSubscription_, std::move(callback));
  return nextSubscription_++;
}

void Engine::removeSceneLoaded(int id) {
  std::erase_if(sceneLoaded_, [id](const auto& p) { return p.first == id; });
}

}  // namespace plat
