#pragma once
// Where a saved file becomes safe from the process ending. A desktop's file
// is, once saveFile has synced and renamed it; the browser keeps its files
// in memory and copies them to IndexedDB, which this waits for.
#include <string>

namespace plat {

// False, with what failed in `why`, when the files could not be stored.
bool storeDurably(std::string* why);

}  // namespace plat
