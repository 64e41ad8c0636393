#pragma once
// Puts instanced scene files in place, so the builder sees one flat scene.
#include <filesystem>

#include "platform/scene/scene_file.h"

namespace plat {

// Replaces every [instance] of the scene (and of the files it instances) with
// the instanced file's nodes, their parents and references moved under the
// instance, and turns "/" paths into plain paths of the scene. Throws
// SceneError naming the file and line of a fault.
void expandInstances(SceneDesc& desc, const std::filesystem::path& scenesDir);

}  // namespace plat
