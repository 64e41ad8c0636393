#pragma once
// A tiny game folder (one scene, one sprite, one button) and a way to run the
// pomplet binary on it.
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "render_fixture.h"

namespace testing_support {

inline void writeTinyGame(const TempDir& dir) {
  dir.write("game/scenes/build_list.txt", "Start\n");
  dir.write("game/assets/red.svg", flatSvg("#ff0000"));
  dir.write("game/scenes/Start.scene", std::string(kCameraNode) +
                                           "[node name=\"Rozo\"]\n[component type=\"SpriteRenderer\"]\n"
                                           "sprite = res(\"red.svg\")\n"
                                           "[node name=\"Canvas\"]\n[component type=\"Canvas\"]\n"
                                           "[node name=\"Play Button\" parent=\"Canvas\"]\n"
                                           "[component type=\"RectTransform\"]\nanchoredPosition = (0, -300)\n"
                                           "sizeDelta = (240, 100)\n[component type=\"Image\"]\ncolor = \"#40c040\"\n"
                                           "[component type=\"Button\"]\n");
}

inline std::string readFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Runs the game on the tiny game with a script; `env` goes before the command
// (e.g. "DISPLAY=:5" or "-u DISPLAY"). Returns the exit status, or -1 after a
// failure when the game did not finish in time.
inline int runGame(const TempDir& dir, const std::string& script, const std::string& env,
                   const std::string& extraArgs = "--headless") {
  dir.write("play.txt", script);
  const std::string cmd = "env " + env + " SDL_AUDIODRIVER=dummy POMPLET_ROOT=" + (dir.path() / "game").string() +
                          " " + POMPLET_BINARY + " " + extraArgs + " --seed 1 --data-dir " +
                          (dir.path() / "data").string() + " --log " + (dir.path() / "log.txt").string() +
                          " --script " + (dir.path() / "play.txt").string() + " 2>" +
                          (dir.path() / "stderr.txt").string();
  return runCommand(cmd);
}

}  // namespace testing_support
