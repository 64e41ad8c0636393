#pragma once
// Pointer and key input. A press goes to the topmost UI object under the
// pointer that takes presses (a control, or a graphic that catches them and
// so shields what lies below); when no UI object is there, to the topmost
// world control that takes it. Input drives controls only through the
// Pressable interface, and it alone chooses the UI's selected control: the
// UI control a press went down on.
#include <functional>
#include <vector>

#include "platform/base/handle.h"
#include "platform/base/math.h"
#include "platform/core/engine.h"

namespace plat {

class BackPanel;
class Pressable;

enum class Key { Escape };

class Input : public Service {
 public:
  explicit Input(Engine& engine) : engine_(engine) {}

  // Keys pressed between frames count as down during the next frame.
  void keyDown(Key key);
  // Sees every back key first (a full-screen window of the system's own,
  // such as an advertisement); true keeps it from the game.
  void setBackKeyCatcher(std::function<bool()> catcher) { backCatcher_ = std::move(catcher); }
  // The back key (Escape) went down this frame and no open panel took it.
  bool backKeyDown() const { return backDown_; }
  void beforeUpdate() override;

  // The open panels (BackPanel calls these), the last opened on top: the
  // back key goes to the top one, before any game code sees it.
  void panelOpened(BackPanel& panel);
  void panelClosed(const BackPanel& panel);
  // The panel the back key would close; nullptr when none is open.
  BackPanel* topPanel();

  // Pointer events in design pixels (720x1280, y down from the top-left).
  void pointerDown(Vec2 point);
  void pointerMove(Vec2 point);
  void pointerUp(Vec2 point);
  bool pointerHeld() const { return held_; }
  // A tap: down and up at the point. Returns the object of the control it
  // pressed, nullptr when it pressed none.
  Object* pressAt(Vec2 point);
  // Something of the system's own took the screen: the press under way ends
  // without a click, as a phone cancels the touch.
  void cancelPress();

  // A tap on a control from code or a script, where no pointer is: what a
  // press and release over it do. False when it takes no presses now.
  bool click(Component& control);
  // The first control of the object; nullptr when it has none.
  static Component* controlOf(const Object& obj);
  static bool inWorld(const Component& control);

  // What a press at the point would reach.
  struct Target {
    Ref<Component> control;  // a Pressable
    bool onScreen = false;   // found among the UI's rectangles
    bool blocked = false;    // a UI object caught it without a usable control
    Object* object() const;
  };
  Target targetAt(Vec2 point) const;

  void sceneUnloading() override;

 private:
  // The one writer of the UI's selected control.
  void select(Object& obj);

  Engine& engine_;
  bool pendingBack_ = false;
  bool backDown_ = false;
  bool held_ = false;
  Target pressed_;
  std::function<bool()> backCatcher_;
  std::vector<Ref<BackPanel>> panels_;
};

}  // namespace plat
