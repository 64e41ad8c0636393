#pragma once
// How advertising reports an outcome: one text argument, nothing returned.
// Any callback may be absent, and an absent one is not called.
#include <functional>
#include <string>

using StringCallback = std::function<void(const std::string&)>;

inline void callIfPresent(const StringCallback& callback, const std::string& text) {
  if (callback) callback(text);
}
