/*
 * Reduces overlapping window events to single changes: Hidden right after Minimized finds visible_
 * already false and reports nothing.
 */
#include "platform/app/window_visibility.h"

namespace plat {

std::optional<bool> WindowVisibility::note(WindowChange change) {
  const bool gone = change == WindowChange::Hidden || change == WindowChange::Minimized;
  if (gone == !visible_) return std::nullopt;
  visible_ = !gone;
  return visible_;
}

}  // namespace plat
