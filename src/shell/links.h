#pragma once
// The two pages the menu and the settings panel link to.
#include "platform/core/engine.h"

namespace shell_links {

// The store page prefix followed directly by the application identifier.
void openStorePage(plat::Engine& engine);
void openPrivacyPolicy(plat::Engine& engine);

}  // namespace shell_links
