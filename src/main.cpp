#include <cstdio>

#include "platform/app.h"

int main(int argc, char** argv) {
  std::string error;
  auto options = plat::parseOptions(argc, argv, error);
  if (!options) {
    std::fprintf(stderr, "pomplet: %s\n%s", error.c_str(), plat::usageText());
    return 2;
  }
  if (options->help) {
    std::fputs(plat::usageText(), stdout);
    return 0;
  }
  return plat::runApp(*options);
}
