/*
 * Parses the command line and hands over to runApp; bad options return 2, while help and version
 * print to stdout and return 0.
 */
#include <cstdio>

#include "platform/app/app.h"

int main(int argc, char** argv) {
  std::string error;
  auto options = plat::parseOptions(argc, argv, error);
  if (!options) {
    std::fprintf(stderr, "pomplet: %s\n%sTry 'pomplet --help' for more.\n", error.c_str(), plat::usageText());
    return 2;
  }
  if (options->help) {
    std::fputs(plat::helpText().c_str(), stdout);
    return 0;
  }
  if (options->version) {
    std::fputs(plat::versionText().c_str(), stdout);
    return 0;
  }
  return plat::runApp(*options);
}
