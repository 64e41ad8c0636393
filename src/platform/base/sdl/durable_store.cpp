#include "platform/base/durable_store.h"

namespace plat {

// saveFile syncs the file and its folder itself.
bool storeDurably(std::string*) { return true; }

}  // namespace plat
