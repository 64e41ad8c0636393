/*
 * Joins the store page prefix to the application identifier that the device service reports, and
 * has that service open either page by its address.
 */
#include "shell/links.h"

#include <string>

#include "config/BuildSettings.h"
#include "platform/services/device.h"

namespace shell_links {

void openStorePage(plat::Engine& engine) {
  auto& device = engine.service<plat::Device>();
  device.openUrl(std::string(build_settings::kStorePagePrefix) + device.appIdentifier());
}

void openPrivacyPolicy(plat::Engine& engine) { engine.service<plat::Device>().openUrl(build_settings::kPrivacyPolicyUrl); }

}  // namespace shell_links
