#include "shell/SplashQuelby.h"

#include "platform/core/engine.h"

PLAT_REGISTER(SplashQuelby);

void SplashQuelby::start() { invoke("LoadMain", kWait); }

// Build index 1 is the main menu.
void SplashQuelby::LoadMain() { engine().loadScene(1); }
