#pragma once
// Lists that own their elements: children, components, the scene's roots.
#include <algorithm>
#include <memory>
#include <vector>

namespace plat {

// Takes `item` out of the list and hands its ownership back; nullptr when it
// is not there.
template <class T>
std::unique_ptr<T> takeOut(std::vector<std::unique_ptr<T>>& list, const T* item) {
  auto it = std::find_if(list.begin(), list.end(), [item](const auto& p) { return p.get() == item; });
  if (it == list.end()) return nullptr;
  std::unique_ptr<T> taken = std::move(*it);
  list.erase(it);
  return taken;
}

}  // namespace plat
