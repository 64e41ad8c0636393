#pragma once
// Pointer and key input. A press goes to the topmost UI object under the
// pointer that takes presses (a control, or a graphic that catches them and
// so shields what lies below); when no UI object is there, to the topmost
// world control that takes it. Input drives controls only through the
// Pressable interface, and it alone chooses the UI's selected control: the
// UI control a press went down on.
//
// On a desktop the mouse also rests on things: the control under a resting
// pointer is hovered. The keyboard moves a focus through the UI controls a
// press could reach now (an open panel's, not those it covers): Tab and
// Shift+Tab in drawing order, the arrows to the nearest one that way (on a
// slider left and right move its value), Enter or Space press it.
#include <functional>
#include <optional>
#include <vector>

#include "platform/base/handle.h"
#include "platform/base/math.h"
#include "platform/core/engine.h"

namespace plat {

class BackPanel;
class Pressable;

enum class Key { Escape, Tab, BackTab, Enter, Space, Left, Right, Up, Down };

class Input : public Service {
 public:
  explicit Input(Engine& engine) : engine_(engine) {}

  // The back key pressed between frames counts as down during the next
  // frame; the others move the focus or press at once, as a tap does.
  void keyDown(Key key);
  // Sees every back key first (a full-screen window of the system's own,
  // such as an advertisement); true keeps it from the game.
  void setBackKeyCatcher(std::function<bool()> catcher) { backCatcher_ = std::move(catcher); }
  // The back key (Escape) went down this frame and no open panel took it.
  bool backKeyDown() const { return backDown_; }
  void beforeUpdate() override;
  // Follows the pointer and the focus to what the frame moved.
  void afterUpdate() override;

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
  // Where a mouse pointer rests, in design pixels; nullopt when there is
  // none (it left the window, a touch screen, headless play). Once there is
  // one, a drag moves it too; a press and a release come where it already is.
  void pointerAt(std::optional<Vec2> point);
  // The control under the resting pointer while no press is held; nullptr
  // when there is none.
  Component* hoveredControl() const { return hovered_.tryGet(); }
  // The control the keyboard reached, while its ring shows.
  Component* focusedControl() const;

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
  // A press at the centre of the control would reach it.
  bool reachable(const Component& control) const;
  void moveFocus(Key key);
  void showFocus(Component* control);
  // Active and taking presses, reachable or covered.
  static bool takesPresses(const Component& control);
  // Once the panel over them has closed, the control the keyboard left
  // behind it takes the focus again; nullptr while none can.
  Component* uncover();
  void hover();

  Engine& engine_;
  bool pendingBack_ = false;
  bool backDown_ = false;
  bool held_ = false;
  Target pressed_;
  std::function<bool()> backCatcher_;
  std::vector<Ref<BackPanel>> panels_;
  std::optional<Vec2> pointer_;
  Ref<Component> hovered_;
  Ref<Component> focused_;  // shown while keyboardUsed_
  std::vector<Ref<Component>> behind_;  // focused before a panel covered them, the last on top
  bool keyboardUsed_ = false;
};

}  // namespace plat
