#pragma once
// The window's events into the engine: presses, drags and the back key to
// the input, the window's own keys to the window, focus and the window
// going and coming back (the app leaving the foreground) to the ad network,
// and a window whose pixels were lost to the frame service.
#include "platform/app/sdl/window.h"
#include "platform/core/engine.h"
#include "platform/play/recorder.h"

namespace plat {

// Takes every event queued; false once the window is closed. Without
// `acceptInput` (scripted play) only the window's own keys are taken. With a
// recorder, what the game takes is recorded as it is given, in design pixels.
bool pumpEvents(Engine& engine, WindowRenderer& window, bool acceptInput, Recorder* recorder = nullptr);

}  // namespace plat
