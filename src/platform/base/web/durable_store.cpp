#include "platform/base/durable_store.h"

#include <emscripten.h>

namespace plat {

namespace {
// The page mounts the data folder on IndexedDB (index.html); a write is
// stored once the copy to it has finished. 0 running, 1 stored, 2 failed.
EM_JS(void, startStoring, (), {
  Module.pompletStore = {state: 0, error: ""};
  FS.syncfs(false, (e) => {
    Module.pompletStore.state = e ? 2 : 1;
    Module.pompletStore.error = e ? String(e.message || e) : "";
  });
});
EM_JS(int, storingState, (), { return Module.pompletStore.state; });
EM_JS(char*, storingError, (), { return stringToNewUTF8(Module.pompletStore.error); });
}  // namespace

bool storeDurably(std::string* why) {
  startStoring();
  while (storingState() == 0) emscripten_sleep(1);
  if (storingState() == 1) return true;
  if (why) {
    char* e = storingError();
    *why = std::string("not stored in the browser's storage: ") + e;
    free(e);
  }
  return false;
}

}  // namespace plat
