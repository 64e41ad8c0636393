// A settings file of any content: read, changed and read again. A broken
// file is kept aside, refused values come back unchanged, nothing is lost.
#include <cstdlib>
#include <string>

#include "fuzz_support.h"
#include "platform/base/read_file.h"
#include "platform/base/save_file.h"
#include "platform/services/stored_settings.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_support::quiet();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fuzz_support::Folder dir;
  const auto file = dir.path / "settings.json";
  const std::string text(reinterpret_cast<const char*>(data), size);
  plat::saveFile(file, text);
  plat::StoredSettings first(file);
  const bool keptAside = std::filesystem::exists(dir.path / "settings.json.corrupt");
  // A kept file is the very bytes it was.
  if (keptAside && plat::readFile(dir.path / "settings.json.corrupt") != text) std::abort();
  first.setInt("fuzz_key", 7);
  plat::StoredSettings second(file);
  if (second.getInt("fuzz_key") != 7) std::abort();
  if (std::filesystem::exists(dir.path / "settings.json.corrupt-1")) std::abort();
  return 0;
}
