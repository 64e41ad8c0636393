#pragma once
// Whether the window is on the screen, from the window system's own events.
// A phone's app leaves the foreground and comes back; a desktop window does
// that when it is minimised or hidden and then restored, which is not the
// same as keyboard focus moving between windows. The window system tells of
// it in several events (a restore may come as shown, exposed and restored
// together), so only the first of each change counts.
#include <optional>

namespace plat {

enum class WindowChange { Shown, Hidden, Minimized, Maximized, Restored, Exposed };

class WindowVisibility {
 public:
  // True when the window has just come back, false when it has just gone;
  // nothing when the event changes neither. The window starts on screen, so
  // the events of its first showing are no return.
  std::optional<bool> note(WindowChange change);
  bool visible() const { return visible_; }

 private:
  bool visible_ = true;
};

}  // namespace plat
